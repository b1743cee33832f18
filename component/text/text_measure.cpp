/*
 * Measures runs in 0.01 mm without consulting the screen, and MeasureAdvances combines the
 * per-character advances for each two-byte cell. Double-byte characters take one advance computed
 * from the attributes. ASCII characters of Latin runs take font advances from a process-wide
 * ten-slot cache that is filled round-robin. RunWidth and RunHeight round to 0.1 mm, and
 * SpreadOverGaps hands extra width to the gaps of a justified run. Because the cache is shared
 * static state, ClearWidthCache has to run before measuring again once the fonts behind a key
 * change.
 */
#include "component/text/text_measure.h"

#include "component/model/basic_obj.h"
#include "component/text/cell_text.h"
#include "component/text/char_attributes.h"
#include "component/text/sentence.h"
#include "platform/draw/font_table.h"
#include "platform/muldiv.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <cmath>

namespace lanmo {

namespace {

// A scale of 0 or below means unscaled: 0 and -5 both give 100, while 80 stays 80.
int EffectiveScale(int scale)
{
    return scale > 0 ? scale : 100;
}

struct FontKey {
    GbkString face;
    int height = 0;     // pixels at ten times the reference resolution
    int weight = 400;
    int italic = 0;
    int scale = 100;
    int spacing = 0;    // 0.01 mm
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct CacheEntry {
    bool filled = false;
    FontKey key;
    std::array<int32_t, 96> widths{};
};

// next is the slot the next miss overwrites, and lastHit is the slot checked first. misses counts
// fills, and ClearWidthCache does not reset it.
struct WidthCache {
    std::array<CacheEntry, 10> entries;
    std::size_t next = 0;
    int misses = 0;
    std::size_t lastHit = 0;
};

WidthCache& Cache()
{
    static WidthCache cache;
    return cache;
}

void FillWidths(const FontKey& key, std::array<int32_t, 96>& widths)
{
    QFont font = MakeFont(key.face.ToQString(), key.height, key.weight, key.italic != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Hinting is off and font merging is disabled, so advances come from the face's own design
    // metrics rather than from a fallback font. If no valid raw font can be made, QFontMetricsF
    // supplies the advance instead.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    const QRawFont raw = QRawFont::fromFont(font);
    const int reference = kMeasureDpi * 10;
    for (int c = 32; c < 128; ++c) {
        double advance = 0;
        if (raw.isValid()) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
            if (!glyphs.isEmpty())
                advance = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics).value(0).x();
        } else {
            advance = QFontMetricsF(font).horizontalAdvance(QChar(c));
        }
        advance = advance * key.scale / 100.0;
        // Pixels at the reference resolution back to 0.01 mm.
        const auto w = static_cast<int32_t>(std::lround(advance * 2540.0 / reference));
        // For example, an advance of 96 px at 960 px per inch gives 96 × 2540 / 960 = 254, that is
        // 2.54 mm, before the spacing is added.
        widths[static_cast<std::size_t>(c - 32)] = w + key.spacing;
    }
}

} // namespace

int CjkAdvance(const CharAttributes& attrs)
{
    const CharStyle& s = attrs.style();
    const int height = attrs.TextHeight();
    const int spacing = s.charMargin * 10;
    const int scale = EffectiveScale(s.widthScale);
    const bool vertical = !s.fontName.empty() && s.fontName.bytes()[0] == '@';
    // For a vertical face the factor inverts the scale: a scale of 80 gives 10000 / 80 = 125, so a
    // height of 400 yields 500 plus spacing, whereas a horizontal face at 80 yields 320.
    const int factor = vertical ? 10000 / scale : scale;
    if (factor == 100)
        return spacing + height;
    return spacing + MulDiv(height, factor, 100);
}

const std::array<int32_t, 96>& LatinWidths(const CharAttributes& attrs)
{
    const CharStyle& s = attrs.style();
    FontKey key{s.fontName, MulDiv(attrs.TextHeight(), kMeasureDpi, 254), s.weight, s.italic,
                EffectiveScale(s.widthScale), s.charMargin * 10};
    // A height that rounds down to zero pixels is raised to one so that a font can still be made.
    // For scale, a TextHeight of 254 gives 96 here.
    if (key.height < 1)
        key.height = 1;
    WidthCache& cache = Cache();
    // Consecutive runs mostly share their attributes: try the last hit first.
    CacheEntry& last = cache.entries[cache.lastHit];
    if (last.filled && last.key == key)
        return last.widths;
    for (std::size_t i = 0; i < cache.entries.size(); ++i) {
        if (cache.entries[i].filled && cache.entries[i].key == key) {
            cache.lastHit = i;
            return cache.entries[i].widths;
        }
    }
    // On a miss, the slot at next is overwritten whether or not it is filled. A reference returned
    // earlier for that slot then holds the new key's widths.
    CacheEntry& entry = cache.entries[cache.next];
    cache.lastHit = cache.next;
    cache.next = (cache.next + 1) % cache.entries.size();
    ++cache.misses;
    entry.key = key;
    FillWidths(key, entry.widths);
    entry.filled = true;
    return entry.widths;
}

int64_t MeasureAdvances(const CSentence& run, std::vector<int>* advances)
{
    const std::string_view text = run.TextRef();
    const CharAttributes& attrs = run.Attributes();
    const CBasicObj* obj = attrs.followObj();
    const int cjk = CjkAdvance(attrs);
    const std::array<int32_t, 96>* latin = run.IsLatin() ? &LatinWidths(attrs) : nullptr;
    if (advances) {
        advances->clear();
        advances->reserve(text.size() / 2);
    }
    int64_t sum = 0;
    // Each cell is two bytes, and its first byte decides the advance. The paragraph mark "\r\0"
    // takes nothing; byte 22 in a run with an object takes the object's width; bytes 32..127 in a
    // Latin run come from the font table; everything else takes the CJK advance. A trailing odd
    // byte is skipped.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto b = static_cast<unsigned char>(text[i]);
        int a = cjk;
        if (b == '\r' && text[i + 1] == '\0')
            a = 0;
        else if (b == 22 && obj)
            a = obj->GetSize().cx * 10;
        else if (latin && b >= 32 && b < 128)
            a = (*latin)[b - 32];
        sum += a;
        if (advances)
            advances->push_back(a);
    }
    return sum;
}

int RunWidth(const CSentence& run)
{
    if (const CBasicObj* obj = run.Attributes().followObj())
        return obj->GetSize().cx;
    if (run.IsOnlyMark())
        return CSentence::kMarkWidth;
    // Rounds the 0.01 mm sum to the nearest 0.1 mm: 1234 gives 123 and 1235 gives 124.
    return static_cast<int>((MeasureAdvances(run, nullptr) + 5) / 10);
}

int RunHeight(const CSentence& run)
{
    return (run.Attributes().FontHeight() + 5) / 10;
}

void ClearWidthCache()
{
    WidthCache& cache = Cache();
    for (CacheEntry& e : cache.entries)
        e.filled = false;
    cache.next = 0;
    cache.lastHit = 0;
}

int WidthCacheMisses()
{
    return Cache().misses;
}

int64_t SpreadOverGaps(std::string_view t, int64_t extra, bool lastRunOfRow, std::vector<int>* advances)
{
    if (extra <= 0)
        return 0;
    // Reads cell i as a 16-bit code with the first byte low. A first byte of 0x80 or more marks a
    // double-byte character.
    const auto code = [&t](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(t[i * 2]))
               | static_cast<unsigned>(static_cast<unsigned char>(t[i * 2 + 1])) << 8;
    };
    const auto isSpace = [&code](std::size_t i) { return code(i) == ' '; };
    const auto isDouble = [&code](std::size_t i) { return (code(i) & 0xFF) >= 0x80; };
    const std::size_t n = t.size() / 2;
    std::size_t end = n;   // characters from here on take no gap
    // In the last run of a row, trailing spaces are cut off, so they neither receive nor count as
    // gaps.
    if (lastRunOfRow)
        while (end > 0 && isSpace(end - 1))
            --end;
    const auto isGap = [&](std::size_t i) {
        const unsigned c = code(i);
        if (c == 0x0D || c < 0x20)
            return false;
        return isDouble(i) || isDouble(i + 1) || c == ' ';
    };
    std::size_t gaps = 0;
    std::size_t lastGap = 0;
    // The loop stops before the final character, so the last character never takes a gap and
    // isDouble(i + 1) stays within the text.
    for (std::size_t i = 0; i + 1 < n && i < end; ++i)
        if (isGap(i)) {
            ++gaps;
            lastGap = i;
        }
    if (gaps == 0)
        return 0;
    if (advances) {
        // For example, extra 10 over 3 gaps gives 3 to each gap and the remainder 1 to the last,
        // which then gets 4.
        const int64_t each = extra / static_cast<int64_t>(gaps);
        const int64_t rest = extra - each * static_cast<int64_t>(gaps);
        for (std::size_t i = 0; i + 1 < n && i < end && i < advances->size(); ++i)
            if (isGap(i))
                (*advances)[i] += static_cast<int>(each + (i == lastGap ? rest : 0));
    }
    return extra;
}

} // namespace lanmo
