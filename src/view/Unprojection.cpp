// The inverse view transform for many points at once, in packed double arithmetic: every step
// is the same IEEE operation TForm1::Unproject does, in the same order, so each lane gets its bits.
// Without SSE2, Unproject itself, point by point.
#include "view/Unprojection.h"

#include "app/TForm1.h"
#include "view/Projection.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Two float32 from memory, widened to double.
__m128d Load2(const float* p)
{
    double pair;
    std::memcpy(&pair, p, sizeof pair);
    return _mm_cvtps_pd(_mm_castpd_ps(_mm_set_sd(pair)));
}

// Rounded to float32 and widened back, as a float variable holds it.
__m128d ToFloat(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

// Lanes of a where mask is set, of b elsewhere.
__m128d Choose(__m128d mask, __m128d a, __m128d b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }

// (m[first] x + m[first + 3] y) + m[first + 6] z, as Matrix3 sums a column, rounded to float32.
__m128 Column(const __m128d m[9], int first, __m128d x, __m128d y, __m128d z)
{
    const __m128d sum = _mm_add_pd(_mm_add_pd(_mm_mul_pd(m[first], x), _mm_mul_pd(m[first + 3], y)),
                                   _mm_mul_pd(m[first + 6], z));
    return _mm_cvtpd_ps(sum);
}

// All bits set in the lanes (of the low two) that hold a finite float.
__m128 Finite(__m128 v) { return _mm_cmpeq_ps(_mm_sub_ps(v, v), _mm_setzero_ps()); }

void Store2(float* p, __m128 v)
{
    const double pair = _mm_cvtsd_f64(_mm_castps_pd(v));
    std::memcpy(p, &pair, sizeof pair);
}

// The points i and i + 1.
void UnprojectPair(const TForm1& form, const __m128d m[9], std::int32_t i, const float* x, const float* y,
                   const float* depth, float* worldX, float* worldY, float* worldZ, bool* valid)
{
    const __m128d scale = _mm_set1_pd(form.FScale), eye = _mm_set1_pd(EyeDistance), zero = _mm_setzero_pd();
    __m128d X = ToFloat(_mm_div_pd(Load2(x + i), scale));
    __m128d Y = ToFloat(_mm_div_pd(Load2(y + i), scale));
    const __m128d Z = ToFloat(_mm_div_pd(Load2(depth + i), scale));
    __m128d ok = _mm_cmpeq_pd(zero, zero);
    if (!form.FParallel) {  // no factor in the eye's plane (t = 0) or for a factor of 0
        const __m128d t = ToFloat(_mm_add_pd(Z, eye));
        const __m128d factor = _mm_div_pd(eye, t);
        ok = _mm_and_pd(_mm_cmpneq_pd(t, zero), _mm_cmpneq_pd(factor, zero));
        X = Choose(ok, ToFloat(_mm_div_pd(X, factor)), X);
        Y = Choose(ok, ToFloat(_mm_div_pd(Y, factor)), Y);
    }
    const __m128 wx = Column(m, 0, X, Y, Z), wy = Column(m, 1, X, Y, Z), wz = Column(m, 2, X, Y, Z);
    Store2(worldX + i, wx);
    Store2(worldY + i, wy);
    Store2(worldZ + i, wz);
    const int finite = _mm_movemask_ps(_mm_and_ps(Finite(wx), _mm_and_ps(Finite(wy), Finite(wz))));
    const int inView = _mm_movemask_pd(ok);
    valid[i] = (finite & inView & 1) != 0;
    valid[i + 1] = (finite & inView & 2) != 0;
}

#endif

}  // namespace

void UnprojectEach(TForm1& form, std::int32_t count, const float* x, const float* y, const float* depth,
                   float* worldX, float* worldY, float* worldZ, bool* valid)
{
#if defined(__SSE2__)
    __m128d m[9];
    for (int j = 0; j < 9; ++j)
        m[j] = _mm_set1_pd(form.FMatrix[j]);
    std::int32_t i = 0;
    for (; i + 2 <= count; i += 2)
        UnprojectPair(form, m, i, x, y, depth, worldX, worldY, worldZ, valid);
    if (i < count) {  // the last, alone: paired with itself
        const float px[2] = {x[i], x[i]}, py[2] = {y[i], y[i]}, pdepth[2] = {depth[i], depth[i]};
        float wx[2], wy[2], wz[2];
        bool ok[2];
        UnprojectPair(form, m, 0, px, py, pdepth, wx, wy, wz, ok);
        worldX[i] = wx[0], worldY[i] = wy[0], worldZ[i] = wz[0], valid[i] = ok[0];
    }
#else
    const float kept[3] = {form.FProjX, form.FProjY, form.FProjZ};
    for (std::int32_t i = 0; i < count; ++i) {
        valid[i] = form.Unproject(x[i], y[i], depth[i]);
        worldX[i] = form.FProjX, worldY[i] = form.FProjY, worldZ[i] = form.FProjZ;
    }
    form.FProjX = kept[0], form.FProjY = kept[1], form.FProjZ = kept[2];
#endif
}
