// A window whose view costs nothing to draw, for the fuzz targets.
#pragma once

#include "app/TForm1.h"

// A new document redraws the view, and its pixels are not what the fuzz targets check: a drawing
// area of one pixel keeps the redraw from costing more than the load.
inline void ShrinkDrawingArea(TForm1& form) { form.PaintBox1->resize(1, 1); }
