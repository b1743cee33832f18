/*
 * Reads and writes a binary archive of numbers, counted strings and object graphs. When storing,
 * bytes go through a fixed buffer to a device or are appended to a growing byte array; when
 * loading, they come from a device, a byte array or a caller's buffer. Storing gives each new
 * class and object the next index and keeps it in an open-addressed map keyed by address, so an
 * object met again is written as a back-reference. Loading rebuilds the same numbering in an entry
 * table whose low bits carry flags; the archive owns each object it creates until ReadOwnedObject
 * hands it out, and the destructor deletes the rest. RecordScope saves and restores the nesting
 * depth and the stored schema around each nested record.
 */
#include "component/model/archive.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace lanmo {

namespace {

using Cause = ArchiveError::Cause;

// ReadTag decodes a tag word this way: zero is a null object, 0x7FFF means a 32-bit index follows,
// 0xFFFF starts a new class record, a word with the top bit set refers to a class, and any other
// word is an object index.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kBigTag = 0x7FFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kNewClassTag = 0xFFFF;
// This bit is set inside a 32-bit index to mark it as a class reference rather than an object
// reference.
constexpr uint32_t kBigClassTag = 0x80000000u;

// A length byte of 0xFF means a word follows: 0xFFFE switches the string to UTF-16, 0xFFFF means a
// 32-bit length follows, and any other value is the length itself.
constexpr uint8_t kStringEscape = 0xFF;
constexpr uint16_t kUnicodeMarker = 0xFFFE;
constexpr uint16_t kLongStringMarker = 0xFFFF;
// A count word of 0xFFFF means the real count follows as 32 bits, so every count from 0xFFFF
// upward takes six bytes.
constexpr uint16_t kLongCountMarker = 0xFFFF;

// Restores the reader's per-record state when a nested record ends, also by
// an exception.
struct RecordScope {
    int& depth;
    int& schema;
    bool& asked;
    int savedSchema;
    bool savedAsked;
    // The constructor increases the depth, makes this record's stored schema current and clears
    // the asked flag, so GetObjectSchema answers once per record; the destructor restores the
    // outer record's values.
    RecordScope(int& d, int& s, bool& a, int newSchema)
        : depth(d), schema(s), asked(a), savedSchema(s), savedAsked(a)
    {
        ++depth;
        schema = newSchema;
        asked = false;
    }
    ~RecordScope()
    {
        --depth;
        schema = savedSchema;
        asked = savedAsked;
    }
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;
};

} // namespace

// Entries keep flags in the low bits of object addresses.
static_assert(alignof(CSerializable) >= 8, "objects need three free low address bits");

// --- Storing map ----------------------------------------------------------------

std::size_t CArchive::StoreMap::SlotOf(const void* key) const
{
    // Objects allocated one after another are stored one after another, so
    // nearby addresses go to nearby slots and the table is walked almost in
    // order rather than missing the cache on every object. The higher bits
    // are folded in so that addresses a multiple of the table's span apart
    // do not pile up on one slot.
    const uint64_t x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) >> 4;
    // The shift by 4 drops low bits that aligned addresses share. With 64 slots, bits_ is 6, so
    // the key is folded with itself shifted by 6 and by 12 before the mask is applied.
    return static_cast<std::size_t>(x ^ (x >> bits_) ^ (x >> (2 * bits_))) & mask_;
}

// Uses linear probing: the search runs from the home slot and stops at the matching key or at the
// first empty slot. A null key marks an empty slot.
const uint32_t* CArchive::StoreMap::Find(const void* key) const
{
    if (!slots_)
        return nullptr;
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.key == key)
            return &slot.index;
        if (!slot.key)
            return nullptr;
    }
}

// The table is created with 64 slots, or doubled, whenever NeedsGrowth reports the load would be
// too high. Existing keys are not checked, so callers insert a key only after Find misses.
void CArchive::StoreMap::Insert(const void* key, uint32_t index)
{
    if (!slots_ || NeedsGrowth(size_ + 1, mask_ + 1))
        Rehash(slots_ ? 2 * (mask_ + 1) : 64);
    std::size_t i = SlotOf(key);
    while (slots_[i].key)
        i = (i + 1) & mask_;
    slots_[i] = Slot{key, index};
    ++size_;
}

// Doubles from the current count (or from 64) until the size plus `more` no longer needs growth.
// It rehashes only if the count changed or there is no table yet.
void CArchive::StoreMap::Reserve(std::size_t more)
{
    const std::size_t want = size_ + more;
    std::size_t count = slots_ ? mask_ + 1 : 64;
    while (NeedsGrowth(want, count))
        count *= 2;
    if (!slots_ || count != mask_ + 1)
        Rehash(count);
}

// newCount must be a power of two, because mask_ and bits_ are derived from it. Each occupied old
// slot is reinserted by probing from its new home slot.
void CArchive::StoreMap::Rehash(std::size_t newCount)
{
    const std::size_t oldCount = slots_ ? mask_ + 1 : 0;
    std::unique_ptr<Slot[]> old = std::move(slots_);
    slots_ = std::make_unique<Slot[]>(newCount);
    mask_ = newCount - 1;
    bits_ = std::countr_zero(newCount);
    for (std::size_t j = 0; j < oldCount; ++j) {
        if (!old[j].key)
            continue;
        std::size_t i = SlotOf(old[j].key);
        while (slots_[i].key)
            i = (i + 1) & mask_;
        slots_[i] = old[j];
    }
}

// --- Archive ---------------------------------------------------------------------

CArchive::CArchive(Mode mode, QIODevice& device) : mode_(mode), device_(&device)
{
    // When storing to a device, writes fill this buffer and are flushed when it is full. When
    // loading, [cur_, end_) is the unread window in the buffer, and deviceRemaining_ counts device
    // bytes not read yet, so oversized lengths can be rejected before reading.
    own_ = std::make_unique<unsigned char[]>(kBufferSize);
    if (IsStoring()) {
        out_ = own_.get();
        outEnd_ = out_ + kBufferSize;
    } else {
        cur_ = end_ = own_.get();
        // A sequential device reports the bytes available now; any other device reports the bytes
        // between its position and its end. A negative result counts as zero.
        const qint64 left = device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
        deviceRemaining_ = left > 0 ? static_cast<uint64_t>(left) : 0;
    }
}

CArchive::CArchive(Mode mode, QByteArray& memory) : mode_(mode)
{
    if (IsStoring()) {
        // The first write grows the memory.
        storeMemory_ = &memory;
        flushedSize_ = memory.size();
    } else {
        // The array is read in place with no device. Refill therefore throws, and reading past the
        // end fails with end of file. The array must stay unchanged while the archive reads it.
        cur_ = reinterpret_cast<const unsigned char*>(memory.constData());
        end_ = cur_ + memory.size();
    }
}

// Reads in place from a caller's buffer, which must outlive the archive.
CArchive::CArchive(const void* data, std::size_t size) : mode_(Mode::Load)
{
    cur_ = static_cast<const unsigned char*>(data);
    end_ = cur_ + size;
}

CArchive::~CArchive()
{
    // Bytes not flushed never reach the memory.
    if (memoryGrown_)
        storeMemory_->resize(flushedSize_);
    // Objects that no reader took over, newest first.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // kHeld is cleared before deletion so that the entry no longer claims the object.
        if (*it & kHeld) {
            *it &= ~kHeld;
            delete ObjectOf(*it);
        }
    }
}

// --- Raw bytes ---------------------------------------------------------------

void CArchive::FlushBuffer()
{
    // A short write throws WriteFailed with the device's error text; the buffer position is reset
    // only after a full write.
    const std::size_t n = static_cast<std::size_t>(out_ - own_.get());
    if (n == 0)
        return;
    if (device_->write(reinterpret_cast<const char*>(own_.get()), static_cast<qint64>(n)) != static_cast<qint64>(n))
        throw ArchiveError(Cause::WriteFailed, device_->errorString().toStdString());
    out_ = own_.get();
}

void CArchive::GrowMemory(std::size_t n)
{
    // Appends after whatever the memory holds now, as a first write or one
    // after Flush finds it.
    const qsizetype used = memoryGrown_ ? out_ - reinterpret_cast<unsigned char*>(storeMemory_->data())
                                        : storeMemory_->size();
    // Records where the real data ends, so the destructor or Flush trims away the spare space
    // added below.
    if (!memoryGrown_)
        flushedSize_ = used;
    const uint64_t want = static_cast<uint64_t>(used) + n;
    // Grows by at least the used size, or by kBufferSize while the array is small, so repeated
    // appends do not resize on every write.
    const uint64_t doubled = static_cast<uint64_t>(used) + std::max<uint64_t>(used, kBufferSize);
    const uint64_t size = std::max(want, doubled);
    // Sizes above half the largest qsizetype throw length_error instead of resizing.
    if (size > static_cast<uint64_t>(std::numeric_limits<qsizetype>::max() / 2))
        throw std::length_error("archive too large for memory");
    storeMemory_->resize(static_cast<qsizetype>(size));
    memoryGrown_ = true;
    unsigned char* base = reinterpret_cast<unsigned char*>(storeMemory_->data());
    // Writing resumes right after the data already present, not at the end of the enlarged array.
    out_ = base + used;
    outEnd_ = base + size;
}

void CArchive::MakeRoom(std::size_t n)
{
    // MakeRoom is used when fewer than n bytes are free for a number. A memory target grows; a
    // device buffer is flushed.
    if (!IsStoring())
        throw std::logic_error("writing to a loading archive");
    if (storeMemory_)
        GrowMemory(n);
    else
        FlushBuffer();  // empties the buffer, which holds far more than one number
}

void CArchive::Flush()
{
    if (!IsStoring())
        return;
    if (!storeMemory_) {
        FlushBuffer();
        return;
    }
    if (!memoryGrown_)
        return;
    // The array is trimmed to the bytes written and the write pointers are dropped, so the next
    // write goes through GrowMemory and appends after the trimmed end.
    flushedSize_ = out_ - reinterpret_cast<unsigned char*>(storeMemory_->data());
    storeMemory_->resize(flushedSize_);
    memoryGrown_ = false;
    out_ = outEnd_ = nullptr;
}

void CArchive::PutRaw(const void* data, std::size_t size)
{
    if (size == 0)
        return;
    // This path is reached only when storing, because storeMemory_ is set only in storing mode.
    if (storeMemory_) {
        if (static_cast<std::size_t>(outEnd_ - out_) < size)
            GrowMemory(size);
        std::memcpy(out_, data, size);
        out_ += size;
        return;
    }
    if (!IsStoring())
        throw std::logic_error("writing to a loading archive");
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // A block larger than the free space is copied in pieces, and the buffer is flushed each time
    // it fills.
    while (size > 0) {
        if (out_ == outEnd_)
            FlushBuffer();
        const std::size_t n = std::min(size, static_cast<std::size_t>(outEnd_ - out_));
        std::memcpy(out_, p, n);
        out_ += n;
        p += n;
        size -= n;
    }
}

uint64_t CArchive::RemainingBytes() const
{
    // This is the bytes in the window plus the device bytes not read yet. Length checks compare
    // against it before anything is allocated.
    return static_cast<uint64_t>(end_ - cur_) + deviceRemaining_;
}

void CArchive::ThrowEndOfFile(uint64_t need) const
{
    throw ArchiveError(Cause::EndOfFile, "need " + std::to_string(need) + " bytes, " +
                                             std::to_string(RemainingBytes()) + " left");
}

void CArchive::RequireBytes(uint64_t n) const
{
    if (n > RemainingBytes())
        ThrowEndOfFile(n);
}

void CArchive::Refill(std::size_t need)
{
    // Keeps unread bytes at the front so that `need` contiguous bytes follow.
    const std::size_t kept = static_cast<std::size_t>(end_ - cur_);
    // Fails at once when there is no device (memory loading), when `need` is larger than the
    // buffer, or when the window and the device together cannot supply it.
    if (!device_ || need > kBufferSize || static_cast<uint64_t>(need) > kept + deviceRemaining_)
        ThrowEndOfFile(need);
    std::memmove(own_.get(), cur_, kept);
    const std::size_t want =
        static_cast<std::size_t>(std::min<uint64_t>(kBufferSize - kept, deviceRemaining_));
    const qint64 got = device_->read(reinterpret_cast<char*>(own_.get() + kept), static_cast<qint64>(want));
    // A read of zero bytes or an error ends the stream. The kept bytes stay in the window before
    // the exception, so state is consistent for the destructor.
    if (got <= 0) {
        deviceRemaining_ = 0;
        cur_ = own_.get();
        end_ = cur_ + kept;
        ThrowEndOfFile(need);
    }
    deviceRemaining_ -= static_cast<uint64_t>(got);
    cur_ = own_.get();
    end_ = cur_ + kept + static_cast<std::size_t>(got);
    // After a short read, Refill is called again until `need` bytes are contiguous or the device
    // runs out.
    if (static_cast<std::size_t>(end_ - cur_) < need)
        Refill(need);
}

void CArchive::GetRaw(void* data, std::size_t size)
{
    unsigned char* p = static_cast<unsigned char*>(data);
    // Copies across refills, so a request larger than the buffer still completes.
    while (size > 0) {
        if (cur_ == end_)
            Refill(1);
        const std::size_t n = std::min(size, static_cast<std::size_t>(end_ - cur_));
        std::memcpy(p, cur_, n);
        cur_ += n;
        p += n;
        size -= n;
    }
}

// --- Numbers -------------------------------------------------------------

void CArchive::WriteRect(const Rect& r)
{
    WriteInt32(r.left);
    WriteInt32(r.top);
    WriteInt32(r.right);
    WriteInt32(r.bottom);
}

Rect CArchive::ReadRect()
{
    Rect r;
    r.left = ReadInt32();
    r.top = ReadInt32();
    r.right = ReadInt32();
    r.bottom = ReadInt32();
    return r;
}

void CArchive::ReadBytes(void* data, std::size_t size)
{
    // The whole size is checked first, so an impossible length throws end of file before any bytes
    // are consumed.
    RequireBytes(size);
    GetRaw(data, size);
}

// --- Strings and counts --------------------------------------------------------

void CArchive::WriteString(std::string_view bytes)
{
    // The archive writes only narrow strings. A 300-byte string is written as 0xFF, the word 300,
    // then its bytes; a string of 70,000 bytes is written as 0xFF, 0xFFFF, the 32-bit length, then
    // its bytes.
    const std::size_t n = bytes.size();
    if (n <= 254) {
        WriteByte(static_cast<uint8_t>(n));
    } else if (n <= 0xFFFD) {
        // The two-byte form stops at 0xFFFD because the words 0xFFFE and 0xFFFF after the escape
        // byte mean UTF-16 and a 32-bit length.
        WriteByte(kStringEscape);
        WriteWord(static_cast<uint16_t>(n));
    } else {
        if (n > 0xFFFFFFFFu)
            throw std::length_error("string too long for an archive");
        WriteByte(kStringEscape);
        WriteWord(kLongStringMarker);
        WriteUInt32(static_cast<uint32_t>(n));
    }
    PutRaw(bytes.data(), n);
}

GbkString CArchive::ReadString()
{
    bool unicode = false;
    // After 0xFF 0xFFFE, a UTF-16 string gives its character count in the same length encoding,
    // but the marker may not appear a second time.
    uint64_t n = ReadByte();
    if (n == kStringEscape) {
        uint16_t w = ReadWord();
        if (w == kUnicodeMarker) {
            unicode = true;
            // The character count follows in the same encoding.
            n = ReadByte();
            if (n == kStringEscape) {
                w = ReadWord();
                if (w == kUnicodeMarker)
                    throw ArchiveError(Cause::Malformed, "UTF-16 marker repeated in a string length");
                n = w == kLongStringMarker ? ReadUInt32() : w;
            }
        } else {
            n = w == kLongStringMarker ? ReadUInt32() : w;
        }
    }
    if (!unicode) {
        RequireBytes(n);
        // When all n bytes are already in the window, they are taken straight from it; otherwise
        // they are copied across refills.
        if (static_cast<uint64_t>(end_ - cur_) >= n) {
            const char* p = reinterpret_cast<const char*>(cur_);
            cur_ += n;
            return GbkString(p, static_cast<std::size_t>(n));
        }
        std::string bytes(static_cast<std::size_t>(n), '\0');
        GetRaw(bytes.data(), bytes.size());
        return GbkString(std::move(bytes));
    }
    // Two bytes per character are checked before n characters are allocated, so a huge count fails
    // without allocating.
    RequireBytes(2 * n);
    std::u16string chars(static_cast<std::size_t>(n), u'\0');
    for (char16_t& c : chars)
        c = static_cast<char16_t>(ReadWord());
    return GbkString::FromUtf16(chars);
}

void CArchive::WriteCount(uint32_t count)
{
    // The word 10 is written for a count of 10. A count of 0xFFFF or more is written as 0xFFFF
    // followed by the 32-bit count.
    if (count < kLongCountMarker) {
        WriteWord(static_cast<uint16_t>(count));
    } else {
        WriteWord(kLongCountMarker);
        WriteUInt32(count);
    }
}

uint32_t CArchive::ReadCount(std::size_t minBytesPerItem)
{
    uint32_t n = ReadWord();
    if (n == kLongCountMarker)
        n = ReadUInt32();
    // The caller's minimum item size rejects counts that cannot fit: a count of 1,000 with 4 bytes
    // per item needs 4,000 bytes left.
    RequireBytes(static_cast<uint64_t>(n) * minBytesPerItem);
    return n;
}

uint32_t CArchive::CheckedCount(std::size_t size) const
{
    // Sizes that do not fit in 32 bits throw length_error before the count is written.
    if (size > 0xFFFFFFFFu)
        throw std::length_error("collection too large for an archive");
    return static_cast<uint32_t>(size);
}

// --- Objects: writing --------------------------------------------------------------

uint32_t CArchive::NextIndex()
{
    // Classes and objects share one numbering, in stream order. Once kMaxIndex is used up,
    // BadIndex is thrown.
    if (nextIndex_ > kMaxIndex)
        throw ArchiveError(Cause::BadIndex, "more than " + std::to_string(kMaxIndex) + " classes and objects");
    return nextIndex_++;
}

void CArchive::StartIndexAtForTesting(uint32_t index)
{
    // Both counters move together, so indices below `index` are taken as never read.
    firstIndex_ = index;
    nextIndex_ = index;
}

void CArchive::WriteClassTag(const RuntimeClass& cls)
{
    // The class written last is checked before the map, which saves a lookup during runs of
    // objects of one class.
    const uint32_t* known = &cls == lastClass_ ? &lastClassIndex_ : storeMap_.Find(&cls);
    if (known) {
        const uint32_t index = *known;
        lastClass_ = &cls;
        lastClassIndex_ = index;
        // Index 5 is written as the word 0x8005. Index 40000 is written as 0x7FFF followed by
        // 0x80009C40.
        if (index < kBigTag) {
            WriteWord(static_cast<uint16_t>(kClassTag | index));
        } else {
            WriteWord(kBigTag);
            WriteUInt32(kBigClassTag | index);
        }
        return;
    }
    // A new class is written as 0xFFFF, its schema, its name length as a word and its name bytes.
    // It is numbered in the same order the reader numbers it.
    const std::size_t nameLength = std::strlen(cls.name);
    WriteWord(kNewClassTag);
    WriteWord(cls.schema);
    WriteWord(static_cast<uint16_t>(nameLength));
    PutRaw(cls.name, nameLength);
    const uint32_t index = NextIndex();
    storeMap_.Insert(&cls, index);
    lastClass_ = &cls;
    lastClassIndex_ = index;
}

void CArchive::WriteObject(const CSerializable* obj)
{
    if (!IsStoring())
        throw std::logic_error("WriteObject on a loading archive");
    if (!obj) {
        WriteWord(kNullTag);
        return;
    }
    // An object already written is sent as its index only, so an object referenced twice is stored
    // once.
    if (const uint32_t* known = storeMap_.Find(obj)) {
        const uint32_t index = *known;
        if (index < kBigTag) {
            WriteWord(static_cast<uint16_t>(index));
        } else {
            WriteWord(kBigTag);
            WriteUInt32(index);
        }
        return;
    }
    const RuntimeClass& cls = obj->GetRuntimeClass();
    if (!cls.IsSerializable())
        throw std::logic_error(std::string("class ") + cls.name + " cannot be stored");
    WriteClassTag(cls);
    // The object is numbered after its class and before Serialize, as the reader does. References
    // back to it from its own members are therefore written as indices.
    storeMap_.Insert(obj, NextIndex());
    // Serialize is one operation for both directions; storing does not change
    // the object.
    const_cast<CSerializable*>(obj)->Serialize(*this);
}

// --- Objects: reading ----------------------------------------------------------

void CArchive::AddEntry(Entry e)
{
    if (entries_.size() == entries_.capacity()) {
        // Most of a document is object records: make room for as many as
        // the remaining bytes can hold at a typical size, so that a large
        // document does not copy the table over and over; never less than
        // the usual doubling.
        const uint64_t guess = entries_.size() + RemainingBytes() / kTypicalRecordBytes + 16;
        // Capped at kMaxEntryReserve so that a long remaining stream cannot force a huge
        // reservation.
        const std::size_t capped = static_cast<std::size_t>(std::min<uint64_t>(guess, kMaxEntryReserve));
        entries_.reserve(std::max(2 * entries_.size(), capped));
    }
    entries_.push_back(e);
}

CArchive::Tag CArchive::ReadTag()
{
    const uint16_t w = ReadWord();
    if (w == kNullTag)
        return {Tag::Null, 0};
    if (w == kNewClassTag)
        return {Tag::NewClass, 0};
    if (w == kBigTag) {
        const uint32_t big = ReadUInt32();
        if (big & kBigClassTag)
            return {Tag::ClassRef, big & ~kBigClassTag};
        return {Tag::ObjectRef, big};
    }
    // 0x8005 is read as class index 5, and 0x0005 as object index 5.
    if (w & kClassTag)
        return {Tag::ClassRef, static_cast<uint32_t>(w & ~kClassTag)};
    return {Tag::ObjectRef, w};
}

const RuntimeClass& CArchive::ReadClassRecord()
{
    const uint16_t schema = ReadWord();
    const uint16_t length = ReadWord();
    // The length is checked before the name is read into the fixed stack buffer.
    if (length > kMaxClassNameLength)
        throw ArchiveError(Cause::BadClass, "class name of " + std::to_string(length) + " bytes");
    char name[kMaxClassNameLength];
    ReadBytes(name, length);
    const std::string_view nameView(name, length);
    const RuntimeClass* cls = FindRuntimeClass(nameView);
    if (!cls)
        throw ArchiveError(Cause::BadClass, "unknown class \"" + std::string(nameView) + "\"");
    // A schema that differs from the registered one is accepted only for a versionable class,
    // whose Serialize can read it through GetObjectSchema.
    if (schema != cls->schema && !cls->versionable)
        throw ArchiveError(Cause::BadSchema, std::string(cls->name) + " stored with schema " +
                                                 std::to_string(schema) + ", expected " +
                                                 std::to_string(cls->schema));
    // The class takes an index here so that the numbering stays in step with the writer's.
    const uint32_t index = NextIndex();
    (void)index;
    classes_.push_back(ClassEntry{cls, schema});
    // The entry holds the class's position in classes_, shifted above the flag bits, with
    // kClassEntry set.
    AddEntry((static_cast<Entry>(classes_.size() - 1) << kClassShift) | kClassEntry);
    return *cls;
}

uint32_t CArchive::ReadObjectEntry(const RuntimeClass* required)
{
    if (!IsLoading())
        throw std::logic_error("ReadObject on a storing archive");
    const Tag tag = ReadTag();
    const RuntimeClass* cls = nullptr;
    int storedSchema = -1;
    switch (tag.kind) {
    case Tag::Null:
        return 0;
    case Tag::ObjectRef: {
        // A reference must name an index already handed out; indices from the future or from
        // before firstIndex_ are rejected.
        if (tag.index < firstIndex_ || tag.index >= nextIndex_)
            throw ArchiveError(Cause::BadIndex, "object index " + std::to_string(tag.index) + " not read yet");
        const Entry e = EntryAt(tag.index);
        if (e & kClassEntry)
            throw ArchiveError(Cause::BadIndex, "index " + std::to_string(tag.index) + " is a class, not an object");
        const CSerializable* obj = ObjectOf(e);
        // References are checked with IsKindOf on the object that was actually read.
        if (required && !obj->IsKindOf(*required))
            throw ArchiveError(Cause::BadClass, std::string(obj->GetRuntimeClass().name) + " where " +
                                                    required->name + " is required");
        return tag.index;
    }
    case Tag::ClassRef: {
        if (tag.index < firstIndex_ || tag.index >= nextIndex_)
            throw ArchiveError(Cause::BadIndex, "class index " + std::to_string(tag.index) + " not read yet");
        const Entry e = EntryAt(tag.index);
        if (!(e & kClassEntry))
            throw ArchiveError(Cause::BadIndex, "index " + std::to_string(tag.index) + " is an object, not a class");
        const ClassEntry& c = classes_[static_cast<std::size_t>(e >> kClassShift)];
        cls = c.cls;
        storedSchema = c.storedSchema;
        break;
    }
    case Tag::NewClass:
        cls = &ReadClassRecord();
        storedSchema = classes_.back().storedSchema;
        break;
    }

    if (required && !cls->IsDerivedFrom(*required))
        throw ArchiveError(Cause::BadClass, std::string(cls->name) + " where " + required->name + " is required");
    // Both checks run before CreateObject, so an abstract or unrelated class is never
    // instantiated.
    if (cls->IsAbstract())
        throw ArchiveError(Cause::BadClass, std::string("abstract class ") + cls->name + " stored");
    if (depth_ >= kMaxDepth)
        throw ArchiveError(Cause::TooDeep, "more than " + std::to_string(kMaxDepth) + " nested objects");

    // The object's index is taken before Serialize runs, matching the writer, so back-references
    // to it from inside its own record resolve.
    const uint32_t index = NextIndex();
    std::unique_ptr<CSerializable> created = cls->CreateObject();
    CSerializable* obj = created.get();
    // From here the entry owns the object (and the destructor frees it if
    // reading fails).
    AddEntry(reinterpret_cast<Entry>(obj) | kHeld | kReading);
    created.release();
    {
        // For Serialize, the record's stored schema is made current; the caller's state is
        // restored even if Serialize throws.
        RecordScope scope(depth_, storedSchema_, schemaAsked_, storedSchema);
        obj->Serialize(*this);
    }
    // kReading marks an object whose Serialize is still running; clearing it lets ReadOwnedObject
    // hand the object out.
    EntryAt(index) &= ~kReading;
    return index;
}

std::unique_ptr<CSerializable> CArchive::ReadOwnedObject(const RuntimeClass* required)
{
    const uint32_t index = ReadObjectEntry(required);
    if (index == 0)
        return nullptr;
    Entry& e = EntryAt(index);
    CSerializable* obj = ObjectOf(e);
    // Each object can be taken by one owner only. A claim on an object still being read, or on one
    // already taken, is rejected, so ownership forms a tree.
    if (e & kReading)
        throw ArchiveError(Cause::Malformed, std::string(obj->GetRuntimeClass().name) +
                                                 " claimed as a child of its own descendant");
    if (!(e & kHeld))
        throw ArchiveError(Cause::Malformed, std::string(obj->GetRuntimeClass().name) +
                                                 " claimed by a second owner");
    // Clearing kHeld passes ownership to the caller, and the destructor skips the object.
    // ReadReferenceObject can still return the same pointer.
    e &= ~kHeld;
    return std::unique_ptr<CSerializable>(obj);
}

CSerializable* CArchive::ReadReferenceObject(const RuntimeClass* required)
{
    const uint32_t index = ReadObjectEntry(required);
    // The pointer belongs to the archive or to the object's owner, so the caller must not delete
    // it.
    return index == 0 ? nullptr : ObjectOf(EntryAt(index));
}

void CArchive::ThrowClassMismatch(const CSerializable* obj)
{
    throw ArchiveError(Cause::BadClass,
                       std::string(obj->GetRuntimeClass().name) + " is registered with a base it does not derive from");
}

// --- Schema -----------------------------------------------------------------

int CArchive::GetObjectSchema()
{
    // The stored schema is returned once per record. A second call, a storing archive or a
    // negative stored schema gives -1.
    if (!IsLoading() || storedSchema_ < 0 || schemaAsked_)
        return -1;
    schemaAsked_ = true;
    return storedSchema_;
}

int CArchive::StoredSchema() const
{
    // Unlike GetObjectSchema, this can be read any number of times and does not mark the schema as
    // asked.
    return IsLoading() ? storedSchema_ : -1;
}

} // namespace lanmo
