// The reference frame's and the axes' world points.
#include "view/ReferenceFrame.h"

#include "app/TForm1.h"
#include "model/Truncate.h"

#include <algorithm>

// Writes each square as a closed loop of five points, then each axis as a pair, with one running
// index; the renderer slices the result by fixed offsets, so this order must hold.
void FramePoints(const TForm1& form, float points[FramePointCount][3])
{
    const float h = static_cast<float>(form.FFrameHalf);
    const float squares[3][4][3] = {{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},   // horizontal
                                    {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}},   // front
                                    {{0, -h, -h}, {0, -h, h}, {0, h, h}, {0, h, -h}}};  // side
    int n = 0;
    // k % 4 wraps 4 to 0, which closes the square.
    for (const auto& square : squares)
        for (int k = 0; k < 5; ++k, ++n)
            std::copy(square[k % 4], square[k % 4] + 3, points[n]);
    // Truncated to a whole number: a half edge of 50 gives 62, not 62.5.
    const float axis = static_cast<float>(TruncateToInt32(double(form.FFrameHalf) * 1.25));
    const float ends[3][3] = {{axis, 0, 0}, {0, axis, 0}, {0, 0, axis}};
    // n starts at 15 here, so the pairs fill 15-16, 17-18 and 19-20.
    for (const auto& end : ends) {
        std::fill(points[n], points[n] + 3, 0.0f);
        std::copy(end, end + 3, points[n + 1]);
        n += 2;
    }
}

