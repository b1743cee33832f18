#pragma once
// The document as JSON, for the lanmo tool and for tests. Each page-object
// class adds its own fields through a hook registered for its runtime class;
// the hooks of the base chain run from the base down.

#include "component/model/basic_obj.h"
#include "component/model/tamsel_data.h"

#include <QJsonObject>

namespace lanmo {

using ObjectJsonHook = void (*)(const CBasicObj& obj, QJsonObject& out);

// Registers the hook of one class (a second call replaces it).
void RegisterObjectJson(const RuntimeClass& cls, ObjectJsonHook hook);

QJsonObject ObjectToJson(const CBasicObj& obj);
// Passwords are never included: only whether they are set.
QJsonObject DocumentToJson(const CTamselData& doc);

} // namespace lanmo
