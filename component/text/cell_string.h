#pragma once
// CellString: the text of one run, held behind a single pointer.
//
// A document holds tens of thousands of runs, most of them a few dozen bytes
// long. std::string costs 32 bytes in the run on top of its heap block;
// this string costs 8, with its length and capacity at the head of the one
// block it allocates. An empty string allocates nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lanmo {

class CellString {
public:
    CellString() = default;
    explicit CellString(std::string_view text) { assign(text); }
    CellString(const CellString& other) { assign(other.view()); }
    CellString& operator=(const CellString& other);
    CellString(CellString&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    CellString& operator=(CellString&& other) noexcept;
    ~CellString();

    std::size_t size() const { return block_ ? block_->size : 0; }
    std::size_t capacity() const { return block_ ? block_->capacity : 0; }
    bool empty() const { return size() == 0; }
    const char* data() const { return block_ ? Chars(block_) : ""; }
    char operator[](std::size_t i) const { return Chars(block_)[i]; }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    void assign(std::string_view text);
    void append(std::string_view text) { insert(size(), text); }
    // Inserts at `pos` (clamped to the end).
    void insert(std::size_t pos, std::string_view text);
    // Removes up to `count` bytes from `pos`.
    void erase(std::size_t pos, std::size_t count);
    // Keeps the first `count` bytes (no-op when the string is shorter).
    void truncate(std::size_t count);
    void clear();
    // Gives back spare capacity left by appending.
    void shrink_to_fit();

    friend bool operator==(const CellString& a, const CellString& b) { return a.view() == b.view(); }
    friend bool operator==(const CellString& a, std::string_view b) { return a.view() == b; }

private:
    struct Block {
        uint32_t size;
        uint32_t capacity;
    };
    static char* Chars(Block* b) { return reinterpret_cast<char*>(b + 1); }
    static const char* Chars(const Block* b) { return reinterpret_cast<const char*>(b + 1); }
    static Block* Allocate(std::size_t capacity);
    // Makes room for `needed` bytes, growing geometrically.
    void Reserve(std::size_t needed);

    Block* block_ = nullptr;
};

} // namespace lanmo
