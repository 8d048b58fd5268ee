// Screen points carried back into the world many at once: a move drag carries every selected
// vertex on each pointer move.
#pragma once

#include <cstdint>

class TForm1;

// Where TForm1::Unproject(x[i], y[i], depth[i]) would put each point, bit for bit, for i < count:
// worldX/Y/Z[i], and valid[i] as it would return. Two points at a time, so that their divisions
// share instructions. The form's own results (FProjX...) are left as they were; it is not const
// because where packed arithmetic is missing, Unproject itself runs.
void UnprojectEach(TForm1& form, std::int32_t count, const float* x, const float* y, const float* depth,
                   float* worldX, float* worldY, float* worldZ, bool* valid);
