// Colours as the drawing code names them: 0x00BBGGRR values with the usual constants.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
           (static_cast<TColor>(blue & 0xFF) << 16);
}

constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// The 0xAARRGGBB word of a QImage::Format_RGB32 pixel holding this colour.
// 0x??BBGGRR byte-reversed is 0xRRGGBB??: one instruction in place of masks and shifts per channel.
constexpr std::uint32_t ToArgb32(TColor c) { return 0xFF000000u | (__builtin_bswap32(c) >> 8); }
static_assert(ToArgb32(0xAA563412u) == 0xFF123456u);

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clFuchsia = RGBColor(255, 0, 255);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clBtnFace = RGBColor(240, 240, 240);
