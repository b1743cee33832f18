#pragma once
// Small Windows metafiles built record by record for the metafile tests and
// the seeds of the metafile fuzz target.

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace lanmo::test {

// WMF record functions the samples use.
enum : uint16_t {
    kWmfSetWindowOrg = 0x020B,
    kWmfSetWindowExt = 0x020C,
    kWmfCreateBrush = 0x02FC,
    kWmfCreatePen = 0x02FA,
    kWmfCreateFont = 0x02FB,
    kWmfSelectObject = 0x012D,
    kWmfDeleteObject = 0x01F0,
    kWmfRectangle = 0x041B,
    kWmfEllipse = 0x0418,
    kWmfPolygon = 0x0324,
    kWmfPolyline = 0x0325,
    kWmfTextOut = 0x0521,
    kWmfSetBkMode = 0x0102,
    kWmfStretchDib = 0x0F43,
    kWmfSaveDc = 0x001E,
    kWmfRestoreDc = 0x0127,
    kWmfIntersectClip = 0x0416,
    kWmfExcludeClip = 0x0415,
    kWmfCreateRegion = 0x06FF,
    kWmfSelectClipRegion = 0x012C,
    kWmfFillRegion = 0x0228,
    kWmfPaintRegion = 0x012B,
    kWmfCreatePalette = 0x00F7,
    kWmfSelectPalette = 0x0234,
};

inline void PutWord(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void PutDword(QByteArray& b, uint32_t v)
{
    PutWord(b, uint16_t(v & 0xFFFF));
    PutWord(b, uint16_t(v >> 16));
}

class WmfBuilder {
public:
    explicit WmfBuilder(uint16_t objects = 4) : objects_(objects) {}

    // One record: size in words, function, the parameter words as given.
    WmfBuilder& Record(uint16_t function, std::initializer_list<int> words)
    {
        QByteArray params;
        for (int w : words)
            PutWord(params, uint16_t(w));
        return Raw(function, params);
    }
    WmfBuilder& Raw(uint16_t function, QByteArray params)
    {
        if (params.size() % 2)
            params.append('\0');
        PutDword(records_, uint32_t(3 + params.size() / 2));
        PutWord(records_, function);
        records_ += params;
        return *this;
    }
    // Brush: style (0 solid), colour 0x00BBGGRR, hatch.
    WmfBuilder& Brush(uint32_t colour, uint16_t style = 0)
    {
        return Record(kWmfCreateBrush, {style, int(colour & 0xFFFF), int(colour >> 16), 0});
    }
    WmfBuilder& Pen(uint16_t style, int width, uint32_t colour)
    {
        return Record(kWmfCreatePen, {style, width, 0, int(colour & 0xFFFF), int(colour >> 16)});
    }
    WmfBuilder& Select(int index) { return Record(kWmfSelectObject, {index}); }
    // Rectangle (left, top, right, bottom), stored bottom first.
    WmfBuilder& Rectangle(int l, int t, int r, int b) { return Record(kWmfRectangle, {b, r, t, l}); }
    WmfBuilder& Window(int x, int y, int w, int h)
    {
        Record(kWmfSetWindowOrg, {y, x});
        return Record(kWmfSetWindowExt, {h, w});
    }

    // The metafile: the 18-byte header, the records, the end record.
    QByteArray Metafile() const
    {
        QByteArray body = records_;
        PutDword(body, 3);
        PutWord(body, 0);
        QByteArray out;
        PutWord(out, 1);                 // in memory
        PutWord(out, 9);                 // header words
        PutWord(out, 0x0300);
        PutDword(out, uint32_t(9 + body.size() / 2));
        PutWord(out, objects_);
        PutDword(out, 0);
        PutWord(out, 0);
        return out + body;
    }
    // With the 22-byte placeable header in front.
    QByteArray Placeable(int l, int t, int r, int b, uint16_t inch) const
    {
        QByteArray h;
        PutDword(h, 0x9AC6CDD7);
        for (int v : {0, l, t, r, b, int(inch)})
            PutWord(h, uint16_t(v));
        PutDword(h, 0);
        uint16_t sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= uint16_t(uchar(h[i]) | (uchar(h[i + 1]) << 8));
        PutWord(h, sum);
        return h + Metafile();
    }

private:
    uint16_t objects_;
    QByteArray records_;
};

// A 1440 x 720 picture: the left half red, the right half blue, a black
// pen, no outline (null pen).
inline WmfBuilder RedBlueHalves()
{
    WmfBuilder w;
    w.Window(0, 0, 1440, 720)
        .Pen(5, 0, 0)
        .Select(0)
        .Brush(0x0000FF)
        .Select(1)
        .Rectangle(0, 0, 720, 720)
        .Brush(0xFF0000)
        .Select(2)
        .Rectangle(720, 0, 1440, 720);
    return w;
}

// A bar chart as pictures pasted from other programs look: axes, 12 bars
// with outlines, a pie, a polyline and labels, 2000 x 1200 at 1440 per inch.
inline QByteArray ChartWmf()
{
    WmfBuilder w(8);
    w.Window(0, 0, 2000, 1200).Pen(0, 10, 0x000000).Select(0).Brush(0xF0F0F0).Select(1).Rectangle(0, 0, 2000, 1200);
    w.Record(0x0214, {1100, 100}).Record(0x0213, {1100, 1900}).Record(0x0214, {100, 100}).Record(0x0213, {1100, 100});
    for (int i = 0; i < 12; ++i) {
        w.Brush(0x0000FF + 0x001500 * i).Select(2);
        w.Rectangle(150 + i * 140, 1100 - 60 * (i + 2), 250 + i * 140, 1100);
        w.Record(kWmfSelectObject, {1}).Record(kWmfDeleteObject, {2});
    }
    w.Record(kWmfPolyline, {5, 200, 900, 600, 500, 1000, 700, 1400, 300, 1800, 400});
    w.Record(0x081A, {200, 1900, 50, 1750, 400, 1950, 50, 1600});
    QByteArray font;
    for (int v : {-60, 0, 0, 0, 400})
        PutWord(font, uint16_t(v));
    font += QByteArray("\0\0\0\x86\0\0\0\0", 8) + QByteArray("\xcb\xce\xcc\xe5\0", 5);
    w.Raw(kWmfCreateFont, font).Select(2).Record(kWmfSetBkMode, {1});
    for (int i = 0; i < 6; ++i) {
        QByteArray text;
        PutWord(text, 4);
        text += QByteArray("\xd4\xc2\xb7\xdd", 4);   // "月份"
        PutWord(text, 1150);
        PutWord(text, uint16_t(150 + i * 280));
        w.Raw(kWmfTextOut, text);
    }
    return w.Placeable(0, 0, 2000, 1200, 1440);
}

} // namespace lanmo::test
