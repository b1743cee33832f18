#pragma once
// Colours as documents store them (0x00BBGGRR) and the pixel of an image in
// that form, for the tests that look at rendered pages.

#include "platform/draw/draw_context.h"

#include <QImage>

namespace lanmo::test {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kYellow = 0x00FFFF;

inline ColorRef Pixel(const QImage& img, int x, int y)
{
    return FromQColor(img.pixelColor(x, y));
}

} // namespace lanmo::test
