/*
 * Adds the CBasicObj record to the class registry; repeat calls change nothing.
 */
#include "component/model/register_model.h"

#include "component/model/basic_obj.h"

namespace lanmo {

void RegisterModelClasses()
{
    RegisterClass(CBasicObj::StaticClass());
}

} // namespace lanmo
