#pragma once
// Kind tests against classes that other libraries register later (text,
// tables, pictures). The container must treat such objects correctly before
// and after those classes exist, so it asks by name along the base chain.

#include "component/model/archive_error.h"
#include "component/model/runtime_class.h"

#include <cstring>

namespace lanmo {

inline bool IsKindOfName(const CSerializable& obj, const char* className)
{
    for (const RuntimeClass* c = &obj.GetRuntimeClass(); c; c = c->base)
        if (std::strcmp(c->name, className) == 0)
            return true;
    return false;
}

// The stored object must be of the named kind (null passes).
inline void RequireKind(const CSerializable* obj, const char* className)
{
    if (obj && !IsKindOfName(*obj, className))
        throw ArchiveError(ArchiveError::Cause::BadClass,
                           std::string("object of class ") + obj->GetRuntimeClass().name + " where " + className
                               + " is required");
}

} // namespace lanmo
