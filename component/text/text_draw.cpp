// Drawing of text boxes, rows and runs through the drawing context. Every
// character is put at the position the layout's advances give it, so the
// picture follows the measurement basis rather than the device's own font
// metrics.

#include "component/text/cell_text.h"
#include "component/text/emend_info.h"
#include "component/text/text_measure.h"
#include "component/text/text_obj.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/font_table.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lanmo {

namespace {

struct Glyph {
    QString text;
    int x = 0;   // device pixels from the run's left edge
};

void DrawGlyphs(QPainter& p, const QFont& font, const std::vector<Glyph>& glyphs, int ascent,
                QColor color, int dx, int dy)
{
    p.setFont(font);
    p.setPen(color);
    for (const Glyph& g : glyphs)
        p.drawText(QPoint(g.x + dx, ascent + dy), g.text);
}

QPainterPath GlyphPath(const QFont& font, const std::vector<Glyph>& glyphs, int ascent)
{
    QPainterPath path;
    for (const Glyph& g : glyphs)
        path.addText(QPointF(g.x, ascent), font, g.text);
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
        obj->Draw(view, dc);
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
    QFont font = MakeFont(GbkString(s.fontName).ToQString(), height, weight, italic);
    font.setUnderline(s.underLine != 0);
    font.setStrikeOut(strike);
    if (s.widthScale > 0 && s.widthScale != 100)
        font.setStretch(std::clamp(s.widthScale, 1, 4000));

    // Character positions from the advances (0.01 mm), rounded as the
    // layout rounds run widths.
    std::vector<int> advances;
    DrawnAdvances(&advances);
    // The characters decoded in one go: every cell is one character of the
    // basic plane, so the decoded text has a unit per cell. Should it not
    // (damaged text), each cell is decoded on its own.
    const QString decoded = GbkString(FromCellForm(text_.view().substr(first))).ToQString();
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
            glyphs.push_back({QString(decoded[static_cast<qsizetype>((i - first) / 2)]), x});
            continue;
        }
        std::string gbk(1, text_[i]);
        if (b >= 0x80 && text_[i + 1] != '\0')
            gbk += text_[i + 1];
        glyphs.push_back({GbkString(std::move(gbk)).ToQString(), x});
    }

    DrawContext::Saver saver(dc);
    if (const Rect clip = ClipRect(); !(clip == Rect{})) {
        const Rect c = clip.Offset(-bounds_.left, -bounds_.top);
        dc.IntersectClip(Rect{view.DocToDevice(c.left), view.DocToDevice(c.top), view.DocToDevice(c.right),
                              view.DocToDevice(c.bottom)});
    }
    QPainter& p = dc.painter();
    p.save();
    const int ascent = QFontMetrics(font, p.device()).ascent();
    const QColor ink = ToQColor(colour);
    const int effect = s.textEffect;
    switch (effect) {
    case 1: {
        const int d = std::max(2, height / 18);
        DrawGlyphs(p, font, glyphs, ascent, ToQColor(0xC0C0C0), d, d);
        DrawGlyphs(p, font, glyphs, ascent, ink, 0, 0);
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
            DrawGlyphs(p, font, glyphs, ascent, shade, sign * k, sign * k);
        DrawGlyphs(p, font, glyphs, ascent, ink, 0, 0);
        break;
    }
    default:
        DrawGlyphs(p, font, glyphs, ascent, ink, 0, 0);
        break;
    }
    p.restore();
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
        DrawContext::Saver saver(dc);
        dc.MoveOrigin(view.DocToDevice(run->GetLeft()), view.DocToDevice(run->GetTop()));
        run->Draw(view, dc);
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
