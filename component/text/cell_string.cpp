/*
 * Implements CellString's single heap block: a Block header holding size and capacity, followed
 * directly by the bytes, allocated with malloc and released with free. Sizes are capped at the
 * largest uint32_t so they fit the header. No terminating zero is stored after the bytes.
 */
#include "component/text/cell_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace lanmo {

namespace {

constexpr std::size_t kMaxSize = std::numeric_limits<uint32_t>::max();

} // namespace

CellString::Block* CellString::Allocate(std::size_t capacity)
{
    // Checking before the cast stops capacity from wrapping in the 32-bit field.
    if (capacity > kMaxSize)
        throw std::length_error("run text too long");
    void* p = std::malloc(sizeof(Block) + capacity);
    if (!p)
        throw std::bad_alloc();
    auto* b = static_cast<Block*>(p);
    b->size = 0;
    b->capacity = static_cast<uint32_t>(capacity);
    return b;
}

CellString::~CellString()
{
    std::free(block_);
}

CellString& CellString::operator=(const CellString& other)
{
    if (this != &other)
        assign(other.view());
    return *this;
}

CellString& CellString::operator=(CellString&& other) noexcept
{
    if (this != &other) {
        // The old block is freed, and the other string is left empty, owning nothing.
        std::free(block_);
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

void CellString::Reserve(std::size_t needed)
{
    if (needed <= capacity())
        return;
    if (needed > kMaxSize)
        throw std::length_error("run text too long");
    // Growth is at least half again: a capacity of 20 that needs 21 becomes 30, and one that needs
    // 40 becomes 40.
    const std::size_t grown = std::min<std::size_t>(kMaxSize, std::max(needed, capacity() + capacity() / 2));
    Block* b = Allocate(grown);
    if (block_) {
        std::memcpy(Chars(b), Chars(block_), block_->size);
        b->size = block_->size;
        std::free(block_);
    }
    block_ = b;
}

void CellString::assign(std::string_view text)
{
    if (text.empty()) {
        clear();
        return;
    }
    // The text may live inside this string: copy into a fresh block first.
    Block* b = Allocate(text.size());
    std::memcpy(Chars(b), text.data(), text.size());
    b->size = static_cast<uint32_t>(text.size());
    std::free(block_);
    block_ = b;
}

void CellString::insert(std::size_t pos, std::string_view text)
{
    if (text.empty())
        return;
    const std::size_t n = size();
    pos = std::min(pos, n);
    // Text that points into this string's own bytes would be moved or freed by Reserve and
    // memmove.
    if (block_ && text.data() >= Chars(block_) && text.data() < Chars(block_) + n) {
        // Inserting a piece of itself: work from a copy.
        const std::string copy(text);
        insert(pos, copy);
        return;
    }
    Reserve(n + text.size());
    char* c = Chars(block_);
    // The tail is shifted right before the new bytes are copied in.
    std::memmove(c + pos + text.size(), c + pos, n - pos);
    std::memcpy(c + pos, text.data(), text.size());
    block_->size = static_cast<uint32_t>(n + text.size());
}

void CellString::erase(std::size_t pos, std::size_t count)
{
    const std::size_t n = size();
    if (pos >= n || count == 0)
        return;
    // count is clamped, so erase(3, 100) on 10 bytes removes 7.
    count = std::min(count, n - pos);
    char* c = Chars(block_);
    std::memmove(c + pos, c + pos + count, n - pos - count);
    block_->size = static_cast<uint32_t>(n - count);
}

void CellString::truncate(std::size_t count)
{
    // Only the size shrinks; the capacity stays for later appends.
    if (count < size())
        block_->size = static_cast<uint32_t>(count);
}

void CellString::clear()
{
    std::free(block_);
    block_ = nullptr;
}

void CellString::shrink_to_fit()
{
    if (!block_ || block_->capacity == block_->size)
        return;
    // An empty block is freed rather than reallocated at zero size.
    if (block_->size == 0) {
        clear();
        return;
    }
    Block* b = Allocate(block_->size);
    std::memcpy(Chars(b), Chars(block_), block_->size);
    b->size = block_->size;
    std::free(block_);
    block_ = b;
}

} // namespace lanmo
