// Drawing of text boxes, rows and runs through the drawing context. Every
// character is put at the position the layout's advances give it, so the
// picture follows the measurement basis rather than the device's own font
// metrics. A run goes to the device as one glyph run with those positions:
// a PDF page then holds a run as one piece of text (small and fast to write),
// and a screen draws the same pixels as letter by letter.

#include "component/draw/shape_support.h"
#include "component/text/cell_text.h"
#include "component/text/emend_info.h"
#include "component/text/text_measure.h"
#include "component/text/text_obj.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/font_table.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <optional>

namespace lanmo {

namespace {

struct Glyph {
    QChar ch;
    int x = 0;   // device pixels from the run's left edge
};

// A run's letters ready for the device: those the font has as one glyph
// run, the rest (which Qt draws with a fallback font) one by one.
struct Letters {
    QFont font;
    QGlyphRun run;
    std::vector<Glyph> others;
};

// What a run asks of its font, and what it gets.
struct FontKey {
    std::string face;   // GBK, as stored
    int height = 0, weight = 0, stretch = 100;
    bool italic = false, underline = false, strike = false;
    int dpi = 0;
    bool operator==(const FontKey&) const = default;
};
struct RunFont {
    QFont font;
    QRawFont raw;
    int ascent = 0;
};

// Neighbouring runs (and the cells of a table) mostly share one font, and
// making a font and finding its engine is dear, so the last one is kept.
const RunFont& FontFor(const FontKey& key, QPaintDevice* device)
{
    thread_local std::optional<FontKey> lastKey;
    thread_local RunFont last;
    if (lastKey && *lastKey == key)
        return last;
    QFont font = MakeFont(GbkString(key.face).ToQString(), key.height, key.weight, key.italic);
    font.setUnderline(key.underline);
    font.setStrikeOut(key.strike);
    if (key.stretch != 100)
        font.setStretch(key.stretch);
    last.raw = QRawFont::fromFont(font);
    last.ascent = QFontMetrics(font, device).ascent();
    last.font = std::move(font);
    lastKey = key;
    return last;
}

// The text of character cells (two bytes each, a character of the basic
// plane per cell): plain ASCII directly, anything else decoded in one go.
QString DecodeCells(std::string_view cells)
{
    QString text(static_cast<qsizetype>(cells.size() / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
        const auto b = static_cast<unsigned char>(cells[i]);
        if (b >= 0x80)
            return GbkString(FromCellForm(cells)).ToQString();
        text[static_cast<qsizetype>(i / 2)] = QChar(b);
    }
    return text;
}

Letters PrepareLetters(const QFont& font, const QRawFont& raw, const std::vector<Glyph>& glyphs)
{
    Letters letters{font, {}, {}};
    QString text;
    text.reserve(static_cast<qsizetype>(glyphs.size()));
    for (const Glyph& g : glyphs)
        text += g.ch;
    QList<quint32> indexes;
    if (raw.isValid())
        indexes = raw.glyphIndexesForString(text);
    if (indexes.size() != text.size()) {
        letters.others = glyphs;
        return letters;
    }
    QList<quint32> kept;
    QList<QPointF> positions;
    kept.reserve(indexes.size());
    positions.reserve(indexes.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const quint32 index = indexes[static_cast<qsizetype>(i)];
        if (index == 0) {
            letters.others.push_back(glyphs[i]);
            continue;
        }
        kept.push_back(index);
        positions.push_back(QPointF(glyphs[i].x, 0));
    }
    if (kept.isEmpty())
        return letters;
    letters.run.setRawFont(raw);
    letters.run.setGlyphIndexes(kept);
    letters.run.setPositions(positions);
    letters.run.setUnderline(font.underline());
    letters.run.setStrikeOut(font.strikeOut());
    return letters;
}

// Whether every letter of the glyph run has its ink within [left, right)
// (device pixels from the run's left edge), with a pixel to spare.
bool InkWithin(const Letters& letters, int left, int right)
{
    if (letters.run.isEmpty())
        return true;
    const QRawFont raw = letters.run.rawFont();
    const QList<quint32> indexes = letters.run.glyphIndexes();
    const QList<QPointF> positions = letters.run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const QRectF ink = raw.boundingRect(indexes[i]);
        if (ink.isEmpty())
            continue;
        const double x = positions[i].x();
        if (x + std::floor(ink.left()) - 1 < left || x + std::ceil(ink.right()) + 1 > right)
            return false;
    }
    return true;
}

void DrawGlyphs(QPainter& p, const Letters& letters, int ascent, QColor color, int dx, int dy)
{
    p.setPen(color);
    if (!letters.run.isEmpty())
        p.drawGlyphRun(QPointF(dx, ascent + dy), letters.run);
    if (letters.others.empty())
        return;
    p.setFont(letters.font);
    for (const Glyph& g : letters.others)
        p.drawText(QPoint(g.x + dx, ascent + dy), QString(g.ch));
}

QPainterPath GlyphPath(const QFont& font, const std::vector<Glyph>& glyphs, int ascent)
{
    QPainterPath path;
    for (const Glyph& g : glyphs)
        path.addText(QPointF(g.x, ascent), font, QString(g.ch));
    return path;
}

// What lies behind a run's letters: its own background colour, else the
// solid fill of its box, else the paper.
ColorRef BackgroundBehind(const CSentence& run)
{
    const ColorRef ground = run.Attributes().style().groundColor;
    if (ground != kNoBackColor)
        return ground;
    const CTextRow* row = run.Row();
    const CTextObj* box = row ? row->Box() : nullptr;
    if (box && box->GetTransparent() == 0 && !box->FillImage())
        return box->GetFillColor() & 0xFFFFFF;
    return 0xFFFFFF;
}

} // namespace

void CSentence::Draw(ObjectView& view, DrawContext& dc)
{
    if (text_.empty())
        return;
    const int w = view.DocToDevice(bounds_.right - bounds_.left);
    const int h = view.DocToDevice(bounds_.bottom - bounds_.top);
    const CharStyle& s = attrs_.style();
    if (s.groundColor != kNoBackColor && !IsOnlyMark())
        dc.FillRect({0, 0, w, h}, Brush::Solid(s.groundColor));
    if (CBasicObj* obj = attrs_.followObj()) {
        if (!OmittedFromOutput(*obj, dc)) {
            DrawContext::Saver saver(dc);
            obj->Draw(view, dc);
        }
        return;
    }
    const std::size_t first = StartsWithMark() ? 2 : 0;
    if (first >= text_.size())
        return;

    // The font: the run height in device units, never below 3 pixels.
    int height = (attrs_.TextHeight() + 5) / 10;
    height = std::max(3, view.DocToDevice(height));
    int weight = s.weight;
    bool italic = s.italic != 0;
    bool strike = s.deleteLine != 0;
    uint32_t colour = s.fontColor;
    if (const CEmendInfo* rec = attrs_.emend()) {
        if (const CEmend* e = rec->CurrentRevision()) {
            strike = e->m_kind == CEmend::kDeletion;
            italic = false;
            if (e->m_kind == CEmend::kInsertion) {
                weight = 700;
                italic = dc.IsPrinting() || dc.IsPreview();
            }
            colour = view.RevisionColor(e->m_author, e->m_kind);
        }
    }
    if (dc.IsMonochrome())
        colour = 0;
    QPainter& p = dc.painter();
    const FontKey key{s.fontName.bytes(), height, weight,
                      s.widthScale > 0 ? std::clamp(s.widthScale, 1, 4000) : 100, italic, s.underLine != 0, strike,
                      p.device() ? p.device()->logicalDpiY() : 0};
    const RunFont& runFont = FontFor(key, p.device());
    const QFont& font = runFont.font;

    // Character positions from the advances (0.01 mm), rounded as the
    // layout rounds run widths.
    std::vector<int> advances;
    DrawnAdvances(&advances);
    // The characters decoded in one go: every cell is one character of the
    // basic plane, so the decoded text has a unit per cell. Should it not
    // (damaged text), each cell is decoded on its own.
    const QString decoded = DecodeCells(text_.view().substr(first));
    const bool perCell = decoded.size() * 2 == static_cast<qsizetype>(text_.size() - first);
    std::vector<Glyph> glyphs;
    glyphs.reserve(advances.size());
    int64_t sum = 0;
    for (std::size_t i = 0; i + 1 < text_.size() && i / 2 < advances.size(); i += 2) {
        const int x = view.DocToDevice(static_cast<int>((sum + 5) / 10));
        sum += advances[i / 2];
        const auto b = static_cast<unsigned char>(text_[i]);
        if (i < first || b < 0x20)
            continue;
        if (perCell) {
            glyphs.push_back({decoded[static_cast<qsizetype>((i - first) / 2)], x});
            continue;
        }
        std::string gbk(1, text_[i]);
        if (b >= 0x80 && text_[i + 1] != '\0')
            gbk += text_[i + 1];
        if (const QString one = GbkString(std::move(gbk)).ToQString(); !one.isEmpty())
            glyphs.push_back({one.front(), x});
    }

    const int ascent = runFont.ascent;
    const QColor ink = ToQColor(colour);
    const int effect = s.textEffect;
    const Letters letters = (effect == 2 || effect == 3) ? Letters{} : PrepareLetters(font, runFont.raw, glyphs);

    std::optional<Rect> clip;
    if (const Rect r = ClipRect(); !(r == Rect{})) {
        const Rect c = r.Offset(-bounds_.left, -bounds_.top);
        clip = Rect{view.DocToDevice(c.left), view.DocToDevice(c.top), view.DocToDevice(c.right),
                    view.DocToDevice(c.bottom)};
    }
    // Plain letters whose ink stays within the run's stretch draw without a
    // clip and a saved state of their own: on a PDF page every clip and
    // every restored state is written out, and most runs need neither.
    // (Vertically the box's clip is the run's.)
    const bool plain = effect == 0 && !font.underline() && !font.strikeOut() && letters.others.empty();
    if (plain && (!clip || InkWithin(letters, clip->left, clip->right))) {
        const QPen pen = p.pen();
        DrawGlyphs(p, letters, ascent, ink, 0, 0);
        p.setPen(pen);
        return;
    }
    DrawContext::Saver saver(dc);
    if (clip)
        dc.IntersectClip(*clip);
    // The saver above restores the painter's pen and font.
    switch (effect) {
    case 1: {
        const int d = std::max(2, height / 18);
        DrawGlyphs(p, letters, ascent, ToQColor(0xC0C0C0), d, d);
        DrawGlyphs(p, letters, ascent, ink, 0, 0);
        break;
    }
    case 2: {
        const QPainterPath path = GlyphPath(font, glyphs, ascent);
        const int layers = std::max(5, height / 20);
        for (int k = layers; k > 0; --k)
            p.fillPath(path.translated(k, k), ink);
        p.fillPath(path, ToQColor(BackgroundBehind(*this)));
        p.strokePath(path, QPen(ink, 1));
        break;
    }
    case 3:
        p.strokePath(GlyphPath(font, glyphs, ascent), QPen(ink, 1));
        break;
    case 4: case 5: case 6: case 7: {
        const int n = std::max(1, height / 50);
        const QColor shade = (effect == 4 || effect == 6) ? ToQColor(0xAAAAAA) : QColor(Qt::black);
        const int sign = effect <= 5 ? 1 : -1;
        for (int k = n; k > 0; --k)
            DrawGlyphs(p, letters, ascent, shade, sign * k, sign * k);
        DrawGlyphs(p, letters, ascent, ink, 0, 0);
        break;
    }
    default:
        DrawGlyphs(p, letters, ascent, ink, 0, 0);
        break;
    }
}

void CTextRow::Draw(ObjectView& view, DrawContext& dc)
{
    // Each run draws only its own stretch of the line, and of that only what
    // lies within the box: letters set closer than they are wide, or leaning
    // out, stay off the next run and off an object the row flows around.
    // (Vertically the box alone limits them.)
    constexpr int kFar = 1 << 28;   // a row without a box: no limit
    Rect visible{-kFar, -kFar, kFar, kFar};
    if (const CTextObj* box = Box()) {
        const Rect b = box->GetBounds();
        visible = {-bounds_.left, -bounds_.top, b.Width() - bounds_.left, b.Height() - bounds_.top};
    }
    for (const auto& run : runs_) {
        const Rect clip{std::max(run->GetLeft(), visible.left), visible.top,
                        std::min(run->GetRight(), visible.right), visible.bottom};
        if (clip.left >= clip.right)
            continue;
        run->SetClipRect(clip);
        // The run saves and restores what it changes itself; moving the
        // origin there and back spares the device a state change per run.
        const int dx = view.DocToDevice(run->GetLeft()), dy = view.DocToDevice(run->GetTop());
        dc.MoveOrigin(dx, dy);
        run->Draw(view, dc);
        dc.MoveOrigin(-dx, -dy);
    }
    // The clips serve this drawing only.
    clips_.reset();
}

void CTextObj::Draw(ObjectView& view, DrawContext& dc)
{
    {
        DrawContext::Saver saver(dc);
        // The fill places itself by the box's bounds, before the origin
        // moves to the box.
        FillBox(view, dc);
        dc.MoveOrigin(view.DocToDevice(bounds_.left), view.DocToDevice(bounds_.top));
        dc.IntersectClip(Rect{0, 0, view.DocToDevice(bounds_.right - bounds_.left),
                              view.DocToDevice(bounds_.bottom - bounds_.top)});
        for (const auto& row : rows_) {
            DrawContext::Saver rowSaver(dc);
            dc.MoveOrigin(view.DocToDevice(row->GetLeft()), view.DocToDevice(row->GetTop()));
            row->Draw(view, dc);
        }
        if (box_.ruledLines) {
            dc.SetLinePen(kPenSolid, box_.ruledLineColor, 1);
            const int right = view.DocToDevice(bounds_.right - bounds_.left - box_.rightMargin);
            const int left = view.DocToDevice(box_.leftMargin);
            int last = 0;
            int step = 0;
            for (const auto& row : rows_) {
                const int y = row->GetBottom();
                step = std::max(1, y - last);
                last = y;
                dc.Line({left, view.DocToDevice(y)}, {right, view.DocToDevice(y)});
            }
            if (step > 0)
                for (int y = last + step; y < bounds_.bottom - bounds_.top; y += step)
                    dc.Line({left, view.DocToDevice(y)}, {right, view.DocToDevice(y)});
        }
    }
    CBasicObj::Draw(view, dc);
}

} // namespace lanmo
