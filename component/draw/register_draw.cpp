/*
 * Registers each runtime class of component/draw, after first registering the model classes. It
 * finishes by installing the text-frame XML reader.
 */
#include "component/draw/register_draw.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/data_rectangle.h"
#include "component/draw/dibmap.h"
#include "component/draw/draw_rect.h"
#include "component/draw/filled_obj.h"
#include "component/draw/frame_image.h"
#include "component/draw/group_obj.h"
#include "component/draw/image.h"
#include "component/draw/line.h"
#include "component/draw/meta_file.h"
#include "component/draw/ole_item.h"
#include "component/draw/ole_obj.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/page_head_foot.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"
#include "component/draw/rotate_char.h"
#include "component/draw/rotate_row.h"
#include "component/draw/text_frame.h"
#include "component/draw/wmf_frame.h"
#include "component/model/register_model.h"

namespace lanmo {

void RegisterDrawClasses()
{
    // Model registration runs before any draw class is added.
    RegisterModelClasses();
    // Seventeen classes are registered here, each through its StaticClass descriptor and in list
    // order; the text-frame family follows in a second pass.
    for (const RuntimeClass* c :
         {&CFilledObj::StaticClass(), &CLine::StaticClass(), &CArrowLine::StaticClass(), &CPolyLine::StaticClass(),
          &CDrawRect::StaticClass(), &CRectangle::StaticClass(), &CDataRectangle::StaticClass(),
          &CCircle::StaticClass(), &COutCirPoly::StaticClass(), &CGroupObj::StaticClass(), &CImage::StaticClass(),
          &CFrameImage::StaticClass(), &CDibmap::StaticClass(), &CWMFFrame::StaticClass(),
          &CMetaFile::StaticClass(), &COleObj::StaticClass(), &COleItem::StaticClass()})
        RegisterClass(*c);
    // Text boxes and what is built on them.
    for (const RuntimeClass* c : {&CTextFrame::StaticClass(), &CPageHeadFoot::StaticClass(),
                                  &CSingleRowText::StaticClass(), &CRotateRow::StaticClass(),
                                  &CRotateChar::StaticClass()})
        RegisterClass(*c);
    // The text-frame XML reader is installed only after every class above is registered.
    RegisterTextFrameXmlReader();
}

} // namespace lanmo
