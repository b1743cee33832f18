#pragma once
// Runtime class records and the class registry.
//
// Every class that is stored in a document derives from CSerializable and has
// one RuntimeClass record: name, schema number, versionable flag, base class
// and factory. The archive finds the record by the exact, case-sensitive name
// stored in a file and creates the object through the factory.
//
// Registration is explicit: each library has one function that registers its
// classes (RegisterModelClasses here), and RegisterAllClasses calls them all
// at start-up. Static initialisers are not used for this, because objects in
// a static library that nothing references are dropped by the linker.
//
//   // line.h                              // line.cpp
//   class CLine : public CBasicObj {        LANMO_IMPLEMENT_CLASS(CLine, CBasicObj, 2001)
//       LANMO_DECLARE_CLASS(CLine)
//   public: ...                             void RegisterDrawClasses() {
//   };                                          RegisterClass(CLine::StaticClass()); ...
//                                           }

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lanmo {

class CArchive;
class CSerializable;

struct RuntimeClass {
    // A record with this schema cannot be written (not a stored class).
    static constexpr uint16_t kNoSchema = 0xFFFF;

    const char* name;          // ASCII, at most 63 bytes
    uint16_t schema;           // the number the writer stores
    bool versionable;          // accepts any stored schema and hands it to Serialize
    const RuntimeClass* base;  // nullptr only for CSerializable
    std::unique_ptr<CSerializable> (*factory)(); // nullptr for abstract classes

    // "Of kind": this class or any class on its base chain is `other`.
    bool IsDerivedFrom(const RuntimeClass& other) const;
    bool IsAbstract() const { return factory == nullptr; }
    bool IsSerializable() const { return schema != kNoSchema; }
    // An empty object of this class; nullptr for abstract classes.
    std::unique_ptr<CSerializable> CreateObject() const;
};

// Root of every stored class.
class CSerializable {
public:
    CSerializable() = default;
    CSerializable(const CSerializable&) = default;
    CSerializable& operator=(const CSerializable&) = default;
    virtual ~CSerializable();

    static const RuntimeClass& StaticClass();
    virtual const RuntimeClass& GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const RuntimeClass& cls) const { return GetRuntimeClass().IsDerivedFrom(cls); }
};

// Registers a class record under its name. Registering the same record again
// does nothing; a different record under a name already taken is a
// programming error (std::logic_error).
void RegisterClass(const RuntimeClass& cls);
// The record registered under exactly this name, or nullptr.
const RuntimeClass* FindRuntimeClass(std::string_view name);
// Every registered record, in registration order.
std::vector<const RuntimeClass*> RegisteredClasses();

} // namespace lanmo

// Inside the class body (leaves the access at public).
#define LANMO_DECLARE_CLASS(cls)                                      \
public:                                                               \
    static const ::lanmo::RuntimeClass& StaticClass();                \
    const ::lanmo::RuntimeClass& GetRuntimeClass() const override;

#define LANMO_IMPLEMENT_CLASS_RECORD_(cls, basecls, schemaNo, versionable, factoryFn) \
    const ::lanmo::RuntimeClass& cls::StaticClass()                                  \
    {                                                                                \
        static const ::lanmo::RuntimeClass record{#cls, static_cast<uint16_t>(schemaNo), \
                                                  versionable, &basecls::StaticClass(), \
                                                  factoryFn};                        \
        return record;                                                               \
    }                                                                                \
    const ::lanmo::RuntimeClass& cls::GetRuntimeClass() const { return StaticClass(); }

// In the .cpp: a creatable, versionable stored class.
#define LANMO_IMPLEMENT_CLASS(cls, basecls, schemaNo)                                  \
    LANMO_IMPLEMENT_CLASS_RECORD_(                                                     \
        cls, basecls, schemaNo, true,                                                  \
        []() -> std::unique_ptr<::lanmo::CSerializable> { return std::make_unique<cls>(); })

// A creatable class whose stored schema must equal its own (e.g. undo data).
#define LANMO_IMPLEMENT_CLASS_FIXED_SCHEMA(cls, basecls, schemaNo)                     \
    LANMO_IMPLEMENT_CLASS_RECORD_(                                                     \
        cls, basecls, schemaNo, false,                                                 \
        []() -> std::unique_ptr<::lanmo::CSerializable> { return std::make_unique<cls>(); })

// An abstract class: has a record (for "of kind" tests) but no factory.
#define LANMO_IMPLEMENT_ABSTRACT_CLASS(cls, basecls, schemaNo)                         \
    LANMO_IMPLEMENT_CLASS_RECORD_(cls, basecls, schemaNo, true, nullptr)
