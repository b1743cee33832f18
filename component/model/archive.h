#pragma once
// The archive: one binary object stream for documents, the clipboard and
// undo. Little-endian numbers, counted strings, object records with class
// records and back-references, object arrays and lists.
//
// Writing: IsStoring(); Serialize writes its base class's fields first, then
// its own, always in the newest form:
//     void CLine::Serialize(CArchive& ar) {
//         CBasicObj::Serialize(ar);
//         if (ar.IsStoring()) { ar.WriteInt32(m_width); ar.WriteObject(m_caption.get()); }
//         else {
//             const int schema = ar.StoredSchema();   // concrete class's stored number
//             m_width = ar.ReadInt32();
//             if (schema >= 2001) m_caption = ar.ReadOwned<CTextObj>();
//         }
//     }
//
// Reading objects: ReadOwned<T>() for an object the reader will own (a child,
// an element of an owned array); ReadReference<T>() for a non-owning pointer
// (parent, page) to an object read before or being read now. An object read
// only by reference is kept, and freed, by the archive. Objects handed out
// must stay alive while the archive reads on: a later back-reference names
// them.
//
// Every count and length read is checked against the bytes that remain
// before anything is allocated; malformed input raises ArchiveError.

#include "component/model/archive_error.h"
#include "component/model/runtime_class.h"
#include "platform/gbk.h"
#include "platform/geometry.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class QIODevice;

namespace lanmo {

class CArchive {
public:
    enum class Mode { Store, Load };

    static constexpr std::size_t kBufferSize = 4096;
    // Entries (classes and objects) an archive may number.
    static constexpr uint32_t kMaxIndex = 0x3FFFFFFE;
    // Object records nested inside each other while reading.
    static constexpr int kMaxDepth = 2000;
    static constexpr std::size_t kMaxClassNameLength = 63;

    // Over a file or any other open device (QFile, QBuffer).
    CArchive(Mode mode, QIODevice& device);
    // Over memory: storing appends to `memory` (what Flush hands over; the
    // memory must not be touched by others until then); loading reads it (it
    // must stay alive and unchanged while the archive lives).
    CArchive(Mode mode, QByteArray& memory);
    // Loading from a block of bytes that stays alive while the archive lives.
    CArchive(const void* data, std::size_t size);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return mode_ == Mode::Store; }
    bool IsLoading() const { return mode_ == Mode::Load; }

    // Storing: hands the buffered bytes to the device or memory. Must be
    // called when storing is done; the destructor does not write.
    void Flush();
    // Loading: bytes left to read.
    uint64_t RemainingBytes() const;

    // Keeps `object` alive as long as the archive. Objects are recognised by
    // their address while an archive lives, so a temporary that was written
    // (or read, and may be referred to again) must not be freed before the
    // archive is: its memory could come back for another object.
    template <class T> void KeepAlive(std::unique_ptr<T> object)
    {
        if (object)
            kept_.emplace_back(std::move(object));
    }
    // Raises EndOfFile unless at least `n` bytes remain.
    void RequireBytes(uint64_t n) const;

    // Numbers (little-endian). Inline: every field of every object passes
    // through them, and the buffer test is all they need most of the time.
    void WriteByte(uint8_t v)
    {
        if (out_ == outEnd_)
            MakeRoom(1);
        *out_++ = v;
    }
    void WriteWord(uint16_t v)
    {
        if (outEnd_ - out_ < 2)
            MakeRoom(2);
        out_[0] = static_cast<unsigned char>(v);
        out_[1] = static_cast<unsigned char>(v >> 8);
        out_ += 2;
    }
    void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
    void WriteUInt32(uint32_t v)
    {
        if (outEnd_ - out_ < 4)
            MakeRoom(4);
        out_[0] = static_cast<unsigned char>(v);
        out_[1] = static_cast<unsigned char>(v >> 8);
        out_[2] = static_cast<unsigned char>(v >> 16);
        out_[3] = static_cast<unsigned char>(v >> 24);
        out_ += 4;
    }
    void WriteRect(const Rect& r);
    void WriteBytes(const void* data, std::size_t size) { PutRaw(data, size); }
    uint8_t ReadByte()
    {
        if (cur_ == end_)
            Refill(1);
        return *cur_++;
    }
    uint16_t ReadWord()
    {
        if (end_ - cur_ < 2)
            Refill(2);
        const uint16_t v = static_cast<uint16_t>(cur_[0] | (cur_[1] << 8));
        cur_ += 2;
        return v;
    }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadUInt32()
    {
        if (end_ - cur_ < 4)
            Refill(4);
        const uint32_t v = static_cast<uint32_t>(cur_[0]) | (static_cast<uint32_t>(cur_[1]) << 8) |
                           (static_cast<uint32_t>(cur_[2]) << 16) | (static_cast<uint32_t>(cur_[3]) << 24);
        cur_ += 4;
        return v;
    }
    Rect ReadRect();
    void ReadBytes(void* data, std::size_t size);

    // Counted strings in the document's code page (GBK). Reading also takes
    // the UTF-16 form (0xFF 0xFFFE) and converts it.
    void WriteString(std::string_view bytes);
    void WriteString(const GbkString& s) { WriteString(std::string_view(s.bytes())); }
    GbkString ReadString();

    // Collection counts. ReadCount checks that `minBytesPerItem` times the
    // count is still available (pass 0 for items that may be empty).
    void WriteCount(uint32_t count);
    uint32_t ReadCount(std::size_t minBytesPerItem);

    // Object records.
    void WriteObject(const CSerializable* obj);
    // `required` may be nullptr (any class). Raises BadClass when the stored
    // object is not of that kind.
    std::unique_ptr<CSerializable> ReadOwnedObject(const RuntimeClass* required);
    CSerializable* ReadReferenceObject(const RuntimeClass* required);

    template <class T> std::unique_ptr<T> ReadOwned()
    {
        std::unique_ptr<CSerializable> obj = ReadOwnedObject(&T::StaticClass());
        if (!obj)
            return nullptr;
        T* typed = CheckedCast<T>(obj.get());
        obj.release();
        return std::unique_ptr<T>(typed);
    }
    template <class T> T* ReadReference()
    {
        CSerializable* obj = ReadReferenceObject(&T::StaticClass());
        return obj ? CheckedCast<T>(obj) : nullptr;
    }

    // Object arrays and lists (the same bytes): the count, then each element
    // as an object reference. Owned collections may hold null elements when
    // the file does.
    template <class T> void WriteObjectArray(const std::vector<std::unique_ptr<T>>& items)
    {
        WriteCount(CheckedCount(items.size()));
        storeMap_.Reserve(items.size());
        for (const auto& item : items)
            WriteObject(item.get());
    }
    template <class T> void WriteObjectList(const std::vector<T*>& items)
    {
        WriteCount(CheckedCount(items.size()));
        storeMap_.Reserve(items.size());
        for (const T* item : items)
            WriteObject(item);
    }
    template <class T> std::vector<std::unique_ptr<T>> ReadOwnedArray()
    {
        const uint32_t n = ReadCount(2);
        std::vector<std::unique_ptr<T>> items;
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i)
            items.push_back(ReadOwned<T>());
        return items;
    }
    template <class T> std::vector<T*> ReadReferenceList()
    {
        const uint32_t n = ReadCount(2);
        std::vector<T*> items;
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i)
            items.push_back(ReadReference<T>());
        return items;
    }

    // The stored schema of the object being read, once: the first call while
    // reading one object record returns it, later calls for the same record
    // return -1. -1 outside a record and when storing.
    int GetObjectSchema();
    // Lets tests reach the index limit without writing a billion entries:
    // the next class or object takes `index`.
    void StartIndexAtForTesting(uint32_t index);
    // The stored schema of the concrete class of the object being read, as
    // often as asked (base-class readers use this). -1 outside a record.
    int StoredSchema() const;

private:
    // Loading: one word per index. For an object, its address with kHeld
    // (the archive still owns it) and kReading (its Serialize is running) in
    // the low bits, which objects' alignment leaves free; for a class record,
    // its position in classes_ shifted up, with kClassEntry. A document holds
    // millions of objects, so the table stays one word each.
    using Entry = uintptr_t;
    static constexpr Entry kHeld = 1;
    static constexpr Entry kReading = 2;
    static constexpr Entry kClassEntry = 4;
    static constexpr Entry kFlagBits = 7;
    static constexpr int kClassShift = 3;
    struct ClassEntry {
        const RuntimeClass* cls;
        int storedSchema;
    };
    static CSerializable* ObjectOf(Entry e) { return reinterpret_cast<CSerializable*>(e & ~kFlagBits); }
    // Growing the entry table: a page object's record takes at least this
    // many bytes (its base fields alone); a guess from the remaining bytes
    // reserves at most kMaxEntryReserve entries at once.
    static constexpr uint64_t kTypicalRecordBytes = 24;
    static constexpr std::size_t kMaxEntryReserve = std::size_t{1} << 22;

    // Storing: object or class record -> index, open addressing with linear
    // probing. Keys are never removed; a null key marks a free slot.
    class StoreMap {
    public:
        // The index stored for `key`, or nullptr.
        const uint32_t* Find(const void* key) const;
        void Insert(const void* key, uint32_t index);
        // Room for `more` keys without growing on the way.
        void Reserve(std::size_t more);

    private:
        struct Slot {
            const void* key;
            uint32_t index;
        };
        std::size_t SlotOf(const void* key) const;
        // At most 70% full, so that probes stay short.
        static bool NeedsGrowth(std::size_t keys, std::size_t slotCount) { return keys * 10 > slotCount * 7; }
        void Rehash(std::size_t newCount);

        std::unique_ptr<Slot[]> slots_;
        std::size_t mask_ = 0;  // slot count - 1; 0 while empty
        std::size_t size_ = 0;
        int bits_ = 0;          // log2 of the slot count
    };
    struct Tag {
        enum Kind { Null, NewClass, ClassRef, ObjectRef } kind;
        uint32_t index;
    };

    void PutRaw(const void* data, std::size_t size);
    void GetRaw(void* data, std::size_t size);
    void FlushBuffer();
    // Storing: makes room for at least `n` more bytes after out_.
    void MakeRoom(std::size_t n);
    void GrowMemory(std::size_t n);
    void Refill(std::size_t need);
    [[noreturn]] void ThrowEndOfFile(uint64_t need) const;
    uint32_t CheckedCount(std::size_t size) const;
    uint32_t NextIndex();
    void WriteClassTag(const RuntimeClass& cls);
    Tag ReadTag();
    Entry& EntryAt(uint32_t index) { return entries_[index - firstIndex_]; }
    void AddEntry(Entry e);
    const RuntimeClass& ReadClassRecord();
    // Reads one reference; returns the entry index (0 for no object).
    uint32_t ReadObjectEntry(const RuntimeClass* required);
    template <class T> static T* CheckedCast(CSerializable* obj)
    {
        T* typed = dynamic_cast<T*>(obj);
        if (!typed)
            ThrowClassMismatch(obj);
        return typed;
    }
    [[noreturn]] static void ThrowClassMismatch(const CSerializable* obj);

    Mode mode_;
    QIODevice* device_ = nullptr;
    QByteArray* storeMemory_ = nullptr;

    // Buffer: for device archives `own_`; for memory loading the whole block.
    // Storing to memory writes straight into the memory's own bytes: it is
    // grown ahead of out_ and cut back to what was written by Flush.
    std::unique_ptr<unsigned char[]> own_;
    const unsigned char* cur_ = nullptr;  // loading: next byte
    const unsigned char* end_ = nullptr;  // loading: end of buffered bytes
    unsigned char* out_ = nullptr;        // storing: next free byte
    unsigned char* outEnd_ = nullptr;
    uint64_t deviceRemaining_ = 0;        // loading: bytes not yet buffered
    qsizetype flushedSize_ = 0;           // storing to memory: its size after the last Flush
    bool memoryGrown_ = false;            // storing to memory: grown past flushedSize_

    StoreMap storeMap_;
    // Storing: the class of the previous object and its index, since objects
    // of one class usually come together.
    const RuntimeClass* lastClass_ = nullptr;
    uint32_t lastClassIndex_ = 0;
    // Loading: index -> entry; entries_[i] has index firstIndex_ + i.
    std::vector<Entry> entries_;
    std::vector<ClassEntry> classes_;
    uint32_t firstIndex_ = 1;
    uint32_t nextIndex_ = 1;

    int depth_ = 0;
    int storedSchema_ = -1;
    bool schemaAsked_ = false;
    std::vector<std::shared_ptr<void>> kept_;
};

} // namespace lanmo
