/*
 * Registers the runtime class record of each text component type listed below by calling
 * RegisterClass on it.
 */
#include "component/text/register_text.h"

#include "component/text/attribute.h"
#include "component/text/emend_info.h"
#include "component/text/text_obj.h"

namespace lanmo {

void RegisterTextClasses()
{
    // Registration follows the order of this list, and a text class is registered only once its
    // StaticClass is added here.
    for (const RuntimeClass* cls : {
             &CTextObj::StaticClass(), &CTextRow::StaticClass(), &CSentence::StaticClass(),
             &CAttribute::StaticClass(), &CAttrib_String::StaticClass(), &CAttrib_Int::StaticClass(),
             &CAttrib_Color::StaticClass(), &CAttrib_ToNxtRow::StaticClass(),
             &CAttrib_HyperLink::StaticClass(), &CAttrib_FollowObj::StaticClass(),
             &CAttrib_Emend::StaticClass(), &CEmendInfo::StaticClass(), &CEmend::StaticClass()})
        RegisterClass(*cls);
}

} // namespace lanmo
