/*
 * Registers the table's runtime classes with the model after the draw and text classes they build
 * on, then installs the page join hook and the table's JSON form and XML reader.
 */
#include "component/table/register_table.h"

#include "component/model/runtime_class.h"
#include "component/model/table_page.h"
#include "component/table/cell_attrib.h"
#include "component/table/expression.h"
#include "component/table/table_frame.h"
#include "component/table/table_json.h"
#include "component/table/table_xml.h"
#include "component/draw/register_draw.h"
#include "component/text/register_text.h"

namespace lanmo {

void RegisterTableClasses()
{
    // The draw and text classes go first because CTableCell derives from CTextObj and a cell's
    // children are basic objects.
    RegisterDrawClasses();
    RegisterTextClasses();
    for (const RuntimeClass* c : {&CTableRC::StaticClass(), &CTableCell::StaticClass(), &CTableFrame::StaticClass()})
        RegisterClass(*c);
    RegisterClass(CExpression::StaticClass());
    for (const RuntimeClass* c : CellAttribClasses())
        RegisterClass(*c);
    SetPageJoinHook(&NumberJoiningTable);
    RegisterTableJson();
    RegisterTableXmlReader();
}

} // namespace lanmo
