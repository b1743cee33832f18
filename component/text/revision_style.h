#pragma once
// The colours in which each reviser's marks are drawn, read from the
// document's revision style text:
//
//   <EmendStyle>
//     <Emender Name="张三"><InsertColor>16711680</InsertColor><DeleteColor>255</DeleteColor></Emender>
//   </EmendStyle>
//
// The author is named by the Emender element's "Name" attribute or, failing
// that, by a "Name" child element. Colours are 0x00BBGGRR values, decimal or
// with a "0x" prefix. An author without an entry, and a colour that is
// missing or unreadable, give red (255).

#include "platform/gbk.h"

#include <cstdint>
#include <map>

namespace lanmo {

class RevisionStyle {
public:
    static constexpr uint32_t kDefaultColor = 255;

    RevisionStyle() = default;
    // Reads the style text; text that is not well-formed XML keeps the
    // entries read before the fault (none when it fails at once).
    static RevisionStyle Parse(const GbkString& text);

    uint32_t InsertColor(const GbkString& author) const;
    uint32_t DeleteColor(const GbkString& author) const;
    // The colour for a revision of `kind` (CEmend::kDeletion or kInsertion).
    uint32_t ColorFor(const GbkString& author, int kind) const;
    bool empty() const { return authors_.empty(); }

private:
    struct Colors {
        uint32_t insert = kDefaultColor;
        uint32_t remove = kDefaultColor;
    };
    std::map<GbkString, Colors> authors_;
};

} // namespace lanmo
