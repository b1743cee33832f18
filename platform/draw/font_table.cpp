/*
 * Maps the font face names that documents store to the font families installed here, and builds
 * the fonts used to draw text. The face table and the installed family names are converted to
 * QString once, on first use, and kept in one static list. InstalledFamily, KnownFaceNames and
 * MakeFont all read that list, so adding a row to kFaces changes lookup, the choosable names and
 * the fonts drawn, all at once.
 */
#include "platform/draw/font_table.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace lanmo {

namespace {

constexpr const char* kSerifCjk = "Noto Serif CJK SC";
constexpr const char* kSansCjk = "Noto Sans CJK SC";
constexpr const char* kKai = "AR PL UKai CN";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kMono = "Liberation Mono";

struct FaceEntry {
    const char* face;     // UTF-8, compared without case for Latin names
    const char* family;
};

// Serif song faces read as Noto Serif, the gothic faces as Noto Sans; the
// fangsong faces have no installed equivalent and fall to the serif.
constexpr std::array kFaces{
    FaceEntry{"宋体", kSerifCjk},         FaceEntry{"新宋体", kSerifCjk},
    FaceEntry{"SimSun", kSerifCjk},       FaceEntry{"NSimSun", kSerifCjk},
    FaceEntry{"仿宋", kSerifCjk},         FaceEntry{"仿宋_GB2312", kSerifCjk},
    FaceEntry{"FangSong", kSerifCjk},     FaceEntry{"FangSong_GB2312", kSerifCjk},
    FaceEntry{"华文宋体", kSerifCjk},     FaceEntry{"STSong", kSerifCjk},
    FaceEntry{"黑体", kSansCjk},          FaceEntry{"SimHei", kSansCjk},
    FaceEntry{"微软雅黑", kSansCjk},      FaceEntry{"Microsoft YaHei", kSansCjk},
    FaceEntry{"幼圆", kSansCjk},          FaceEntry{"隶书", kSansCjk},
    FaceEntry{"楷体", kKai},              FaceEntry{"楷体_GB2312", kKai},
    FaceEntry{"KaiTi", kKai},             FaceEntry{"KaiTi_GB2312", kKai},
    FaceEntry{"华文楷体", kKai},          FaceEntry{"STKaiti", kKai},
    FaceEntry{"Times New Roman", kSerif}, FaceEntry{"Times", kSerif},
    FaceEntry{"Georgia", kSerif},         FaceEntry{"Cambria", kSerif},
    FaceEntry{"Arial", kSans},            FaceEntry{"Helvetica", kSans},
    FaceEntry{"Tahoma", kSans},           FaceEntry{"Verdana", kSans},
    FaceEntry{"Calibri", kSans},          FaceEntry{"MS Sans Serif", kSans},
    FaceEntry{"Courier New", kMono},      FaceEntry{"Courier", kMono},
    FaceEntry{"Consolas", kMono},         FaceEntry{"Lucida Console", kMono},
};

// Appended after the table, so that passing one of these installed names back in returns that same
// name.
const char* const kFamilies[] = {kSerifCjk, kSansCjk, kKai, kSerif, kSans, kMono};

// The face table and the installed families, decoded once: fonts are looked
// up for every run drawn.
struct DecodedFace {
    QString face;
    QString family;
};
const std::vector<DecodedFace>& DecodedFaces()
{
    // The lambda runs once, on the first call. A function-local static is initialised
    // thread-safely in C++, so concurrent first lookups still build the list only once.
    static const std::vector<DecodedFace> faces = [] {
        std::vector<DecodedFace> out;
        for (const FaceEntry& e : kFaces)
            out.push_back({QString::fromUtf8(e.face), QString::fromUtf8(e.family)});
        // Installed families are taken as they are.
        for (const char* family : kFamilies)
            out.push_back({QString::fromUtf8(family), QString::fromUtf8(family)});
        return out;
    }();
    return faces;
}

} // namespace

QString InstalledFamily(const QString& face)
{
    // Surrounding blanks in a stored name are ignored. The first matching entry wins, so a face
    // listed twice takes its first family.
    const QString trimmed = face.trimmed();
    for (const DecodedFace& e : DecodedFaces())
        if (trimmed.compare(e.face, Qt::CaseInsensitive) == 0)
            return e.family;
    // A name found nowhere in the list, or an empty or blank one, falls back to the serif CJK
    // family.
    return QString::fromUtf8(kSerifCjk);
}

QStringList KnownFaceNames()
{
    QStringList names;
    for (const DecodedFace& e : DecodedFaces())
        names << e.face;
    // Keeps the first occurrence of each name, so table faces still come before the installed
    // families.
    names.removeDuplicates();
    return names;
}

QStringList InstalledFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    return families;
}

QFont MakeFont(const QString& face, int pixelHeight, int weight, bool italic)
{
    QFont f(InstalledFamily(face));
    // A height of 0 or below becomes 1 pixel, since a pixel size must be positive.
    f.setPixelSize(std::max(1, pixelHeight));
    // A stored weight of 0 or below means normal (400). Others are clamped into 100..900, e.g.
    // 1000 becomes 900 and 50 becomes 100.
    f.setWeight(QFont::Weight(std::clamp(weight <= 0 ? 400 : weight, 100, 900)));
    f.setItalic(italic);
    // Glyphs are drawn without antialiasing, so the same page renders to the same pixels on every
    // run.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    // With kerning off, the width of a run is the sum of its characters' advances, whatever their
    // neighbours are.
    f.setKerning(false);
    return f;
}

} // namespace lanmo
