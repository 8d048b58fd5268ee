// The values a drawing call is made with: the pen of lines and outlines, the brush of insides, and
// which edges of a polygon a later call draws again.
#pragma once

#include "raster/TColor.h"

#include <cstdint>

enum TPenStyle : std::uint8_t { psSolid };
enum TPenMode : std::uint8_t { pmCopy, pmNot, pmMaskPenNot };
enum TBrushStyle : std::uint8_t { bsSolid, bsFDiagonal };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// The edges of a polygon that are drawn again later, edge i (from point i to the next) at bit i;
// edges from the 33rd on never are. Those walked again the same way get the same pixels then.
// Those walked again backwards, and whose start point is drawn over later too, get the same
// pixels then unless the line passes exactly halfway between two pixels somewhere, which each way
// resolves toward its own start.
struct TEdgesDrawnAgain {
    std::uint32_t sameWay = 0;
    std::uint32_t backwards = 0;
};
