// Polylines and polygon outlines: consecutive segments through the line walk, in a pen mode.
//
// Invariants:
//  - Each segment is drawn from its start up to, not including, its end (LineWalk.h), so a closed
//    outline touches each pixel once.
//  - In the copy mode a segment takes whichever walk costs least, CopyLineOnImage when the whole
//    polygon is on the surface, CopyLine otherwise; both pick the same pixels. Lines drawn again
//    later (TEdgesDrawnAgain) are left out, but for the halfway pixels (HalfwayPixels.h) of a line
//    walked back: the picture, once the later calls are drawn, is the same.
//  - Inverting modes change each pixel of the whole outline once, even where it runs back over
//    itself; they change what they find, so nothing is left out there.
#pragma once

#include "raster/LocalPoints.h"
#include "raster/PenAndBrush.h"
#include "raster/Surface.h"

namespace raster {

// The segments between consecutive points (and back to the first when closed), each from its
// start up to, not including, its end, in the pen; in the copy mode, but for those drawn again later.
void StrokeLocal(const Surface& s, const LocalPoints& p, int count, bool closed, const TPen& pen,
                 const TEdgesDrawnAgain& again = {});

// StrokeLocal for points in image coordinates; nothing for fewer than two.
void Stroke(const Surface& s, const TPoint* points, int count, bool closed, const TPen& pen);

}  // namespace raster
