#pragma once
// Shared pieces of the document container tests: a stand-in view, a small
// page-object class, a private profile and a byte builder for crafted files.

#include "component/model/archive.h"
#include "component/model/basic_obj.h"
#include "component/model/container_classes.h"
#include "component/model/object_view.h"
#include "platform/profile.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <string>

namespace lanmo::test {

// A page object with one field of its own, to see that the page keeps any
// registered class.
class CDocTestShape : public CBasicObj {
    LANMO_DECLARE_CLASS(CDocTestShape)
public:
    void Serialize(CArchive& ar) override
    {
        CBasicObj::Serialize(ar);
        if (ar.IsStoring())
            ar.WriteInt32(m_tag);
        else
            m_tag = ar.ReadInt32();
    }
    int32_t m_tag = 0;
};

inline void RegisterTestClasses()
{
    RegisterContainerClasses();
    RegisterClass(CDocTestShape::StaticClass());
}

class TestView : public ObjectView {
public:
    int Zoom() const override { return 100; }
    int Dpi() const override { return 254; }
    void InvalidateDeviceRect(const Rect&) override { ++invalidations; }
    bool ShowsSelection() const override { return false; }
    bool IsSelected(const CBasicObj&) const override { return false; }
    DocProtection Protection() const override { return protection; }
    void MarkModified() override { ++modifiedMarks; }
    void ReflowPageText(CTablePage&) override { ++reflows; }

    DocProtection protection = DocProtection::None;
    int invalidations = 0;
    int modifiedMarks = 0;
    int reflows = 0;
};

// Points the profile at a file of its own for the test's lifetime.
class ScopedProfile {
public:
    ScopedProfile()
    {
        old_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
    }
    ~ScopedProfile() { Profile::Instance().SetPath(old_); }

private:
    QTemporaryDir dir_;
    std::string old_;
};

// Little-endian bytes for crafted files.
class Bytes {
public:
    Bytes& u8(uint8_t v) { data_.append(static_cast<char>(v)); return *this; }
    Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& str(const std::string& s) { u8(static_cast<uint8_t>(s.size())); data_.append(s.data(), static_cast<int>(s.size())); return *this; }
    Bytes& raw(const QByteArray& b) { data_.append(b); return *this; }
    Bytes& classRecord(uint16_t schema, const std::string& name)
    {
        u16(0xFFFF).u16(schema).u16(static_cast<uint16_t>(name.size()));
        data_.append(name.data(), static_cast<int>(name.size()));
        return *this;
    }
    Bytes& zeros(int n) { data_.append(QByteArray(n, '\0')); return *this; }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

} // namespace lanmo::test
