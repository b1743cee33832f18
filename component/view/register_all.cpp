#include "component/view/register_all.h"

#include "component/draw/register_draw.h"
#include "component/model/container_classes.h"
#include "component/text/register_text.h"
#include "component/text/text_xml.h"
#include "component/view/shape_property_sheet.h"

namespace lanmo {

void RegisterAllClasses()
{
    RegisterContainerClasses();
    RegisterDrawClasses();
    RegisterTextClasses();
    RegisterTextXmlReaders();
}

void InstallComponentDialogs()
{
    InstallShapePropertySheet();
}

} // namespace lanmo
