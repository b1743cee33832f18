/*
 * Implements class records and a registry, a function-local static that maps each record's name to
 * the record and keeps a list in registration order. CSerializable's own record has no schema, no
 * base and no factory, so it ends every base chain and cannot be created. Lookup takes the exact
 * name. Registering the same record again is ignored; a different record under a taken name
 * throws.
 */
#include "component/model/runtime_class.h"

#include "component/model/archive.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace lanmo {

bool RuntimeClass::IsDerivedFrom(const RuntimeClass& other) const
{
    // Walks up the base chain from this record and stops after CSerializable, whose base is null.
    for (const RuntimeClass* c = this; c; c = c->base) {
        if (c == &other)
            return true;
    }
    return false;
}

std::unique_ptr<CSerializable> RuntimeClass::CreateObject() const
{
    return factory ? factory() : nullptr;
}

CSerializable::~CSerializable() = default;

const RuntimeClass& CSerializable::StaticClass()
{
    static const RuntimeClass record{"CSerializable", RuntimeClass::kNoSchema, false, nullptr, nullptr};
    return record;
}

const RuntimeClass& CSerializable::GetRuntimeClass() const { return StaticClass(); }

void CSerializable::Serialize(CArchive&) {}

namespace {

struct Registry {
    std::unordered_map<std::string, const RuntimeClass*> byName;
    std::vector<const RuntimeClass*> inOrder;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

void RegisterClass(const RuntimeClass& cls)
{
    Registry& reg = TheRegistry();
    // emplace leaves an existing entry untouched, so the order list grows only on a first
    // registration.
    auto [it, inserted] = reg.byName.emplace(cls.name, &cls);
    if (inserted) {
        reg.inOrder.push_back(&cls);
        return;
    }
    if (it->second != &cls)
        throw std::logic_error(std::string("two runtime classes named ") + cls.name);
}

const RuntimeClass* FindRuntimeClass(std::string_view name)
{
    const Registry& reg = TheRegistry();
    auto it = reg.byName.find(std::string(name));
    return it == reg.byName.end() ? nullptr : it->second;
}

std::vector<const RuntimeClass*> RegisteredClasses() { return TheRegistry().inOrder; }

} // namespace lanmo
