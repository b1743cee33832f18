/*
 * Registers the shared model classes first, then the work form, table page and document
 * information classes.
 */
#include "component/model/container_classes.h"

#include "component/model/doc_info.h"
#include "component/model/register_model.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"

namespace lanmo {

void RegisterContainerClasses()
{
    RegisterModelClasses();
    RegisterClass(CWorkForm::StaticClass());
    RegisterClass(CTablePage::StaticClass());
    RegisterClass(CDocInfo::StaticClass());
}

} // namespace lanmo
