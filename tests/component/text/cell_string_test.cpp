// CellString: the run text behind one pointer. Edits keep every byte in
// place, a piece of the string itself can be inserted, and an empty string
// owns no memory.

#include "component/text/cell_string.h"

#include <gtest/gtest.h>

#include <string>

namespace lanmo {
namespace {

// Checks CellString against std::string as a reference model. Each edit case runs on both,
// starting from the same eight bytes with embedded nulls, and both contents and sizes must match.
// Where std::string would throw for a position past the end, CellString clamps instead, so those
// cases give the std::string side the clamped equivalent or no edit at all. Further tests grow a
// string by a thousand appends, shrink its capacity to its size, check that copies are independent
// and a moved-from string is empty, and check that an empty or emptied string keeps zero capacity.
TEST(CellString, EditsMatchStdString)
{
    struct Case {
        const char* what;
        void (*edit)(CellString&);
        void (*expected)(std::string&);
    };
    const Case cases[] = {
        {"insert at front", [](CellString& s) { s.insert(0, "xy"); }, [](std::string& s) { s.insert(0, "xy"); }},
        {"insert inside", [](CellString& s) { s.insert(3, "xy"); }, [](std::string& s) { s.insert(3, "xy"); }},
        {"insert past the end", [](CellString& s) { s.insert(99, "xy"); }, [](std::string& s) { s.append("xy"); }},
        {"append", [](CellString& s) { s.append("ef"); }, [](std::string& s) { s.append("ef"); }},
        {"erase inside", [](CellString& s) { s.erase(2, 3); }, [](std::string& s) { s.erase(2, 3); }},
        {"erase past the end", [](CellString& s) { s.erase(4, 99); }, [](std::string& s) { s.erase(4); }},
        {"erase from the end", [](CellString& s) { s.erase(8, 2); }, [](std::string&) {}},
        {"truncate", [](CellString& s) { s.truncate(2); }, [](std::string& s) { s.resize(2); }},
        {"truncate longer", [](CellString& s) { s.truncate(20); }, [](std::string&) {}},
        {"assign", [](CellString& s) { s.assign("ab"); }, [](std::string& s) { s = "ab"; }},
        {"insert itself", [](CellString& s) { s.insert(2, s.view().substr(4, 4)); },
         [](std::string& s) { s.insert(2, s.substr(4, 4)); }},
        {"assign a piece of itself", [](CellString& s) { s.assign(s.view().substr(2, 4)); },
         [](std::string& s) { s = s.substr(2, 4); }},
    };
    for (const Case& c : cases) {
        // The bytes contain nulls, so the length 8 must be passed; a plain C-string constructor
        // would stop at the first null.
        CellString s(std::string_view("a\0b\0c\0d\0", 8));
        std::string expected("a\0b\0c\0d\0", 8);
        // In the self-referring cases, the source view points into the same bytes the edit
        // changes. An edit that overwrote or released them before reading would therefore produce
        // wrong bytes.
        c.edit(s);
        c.expected(expected);
        EXPECT_EQ(std::string(s.view()), expected) << c.what;
        EXPECT_EQ(s.size(), expected.size()) << c.what;
    }
}

TEST(CellString, GrowsByAppendingAndGivesBackTheRest)
{
    CellString s;
    std::string expected;
    // Each pass appends a two-byte cell, a letter and a null, so 1000 appends make 2000 bytes and
    // force repeated growth.
    for (int i = 0; i < 1000; ++i) {
        const char cell[2] = {static_cast<char>('a' + i % 26), '\0'};
        s.append(std::string_view(cell, 2));
        expected.append(cell, 2);
    }
    EXPECT_EQ(s, expected);
    EXPECT_GE(s.capacity(), s.size());
    // shrink_to_fit must bring capacity down to exactly the size while keeping the contents.
    s.shrink_to_fit();
    EXPECT_EQ(s.capacity(), s.size());
    EXPECT_EQ(s, expected);
}

TEST(CellString, CopiesAreIndependentAndEmptyOwnsNothing)
{
    CellString a(std::string_view("ab"));
    CellString b = a;
    b.append("cd");
    EXPECT_EQ(a, std::string_view("ab"));
    EXPECT_EQ(b, std::string_view("abcd"));

    CellString c = std::move(b);
    EXPECT_EQ(c, std::string_view("abcd"));
    EXPECT_TRUE(b.empty());   // NOLINT(bugprone-use-after-move): moved-from is empty

    CellString empty;
    EXPECT_EQ(empty.capacity(), 0u);
    EXPECT_EQ(empty.view(), std::string_view());
    // Erasing all four bytes and then shrinking gives the memory back, so the capacity drops to
    // zero.
    c.erase(0, 4);
    c.shrink_to_fit();
    EXPECT_EQ(c.capacity(), 0u);
    c.assign("");
    EXPECT_TRUE(c.empty());
}

} // namespace
} // namespace lanmo
