// The steps of a drag that zooms the view, resizes or rotates the model: one pointer move each.
// A resize or rotate step that would carry any coordinate out of the coordinate range is not
// taken at all, so the model keeps its shape and saves as it is.
#pragma once

#include "view/Turns.h"

#include <cstdint>

class TForm1;

constexpr double TurnPerPixel = double(FullTurn) * 0.002;  // 500 pixels a full turn

// The view's scale follows the pointer up and down, within its limits.
void WorldZoomStep(TForm1& form, std::int32_t Y);
// The model is scaled about the origin by the pointer's vertical move.
void ResizeStep(TForm1& form, std::int32_t Y);
// The model turns in view space about the origin by the pointer's move.
void RotateStep(TForm1& form, std::int32_t X, std::int32_t Y);
