// The reference frame and the axes: the world points the view draws them through, whatever the
// model. Redraw projects them to find where it leaves the projection results, the renderer to draw.
#pragma once

class TForm1;

// Three squares of five points (the first corner again at the end), then each axis from the
// origin to its end.
constexpr int FramePointCount = 21;

// In the order they are projected: the horizontal square (y = 0), the front one (z = 0), the side
// one (x = 0), then the red, green and blue axes, each a quarter longer than the frame's half edge.
void FramePoints(const TForm1& form, float points[FramePointCount][3]);
