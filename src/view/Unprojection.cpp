// The inverse view transform for many points at once, in packed double arithmetic: every step
// is the same IEEE operation TForm1::Unproject does, in the same order, so each lane gets its bits.
#include "view/Unprojection.h"

#include "app/TForm1.h"
#include "view/Matrix3.h"
#include "view/Projection.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One point, as TForm1::Unproject computes it.
bool UnprojectOne(const TForm1& form, float sx, float sy, float depth, Vector3& world)
{
    const double scale = form.FScale;
    float X = static_cast<float>(double(sx) / scale);
    float Y = static_cast<float>(double(sy) / scale);
    const float Z = static_cast<float>(double(depth) / scale);
    bool valid = true;
    if (!form.FParallel) {
        const float t = static_cast<float>(double(Z) + EyeDistance);
        const double factor = t != 0.0f ? EyeDistance / t : 1.0;
        valid = t != 0.0f && factor != 0.0;
        if (valid) {
            X = static_cast<float>(X / factor);
            Y = static_cast<float>(Y / factor);
        }
    }
    world = Matrix3{form.FMatrix}.TransposeTimes(X, Y, Z);
    return valid && std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

#if defined(__SSE2__)

// Two float32 from memory, widened to double.
__m128d Load2(const float* p) { return _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p)))); }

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

void Store2(float* p, __m128 v) { _mm_store_sd(reinterpret_cast<double*>(p), _mm_castps_pd(v)); }

#endif

}  // namespace

void UnprojectEach(const TForm1& form, std::int32_t count, const float* x, const float* y, const float* depth,
                   float* worldX, float* worldY, float* worldZ, bool* valid)
{
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(form.FScale), eye = _mm_set1_pd(EyeDistance), zero = _mm_setzero_pd();
    __m128d m[9];
    for (int j = 0; j < 9; ++j)
        m[j] = _mm_set1_pd(form.FMatrix[j]);
    for (; i + 2 <= count; i += 2) {
        __m128d X = ToFloat(_mm_div_pd(Load2(x + i), scale));
        __m128d Y = ToFloat(_mm_div_pd(Load2(y + i), scale));
        const __m128d Z = ToFloat(_mm_div_pd(Load2(depth + i), scale));
        __m128d ok = _mm_cmpeq_pd(zero, zero);
        if (!form.FParallel) {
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
    for (; i < count; ++i) {
        Vector3 world;
        valid[i] = UnprojectOne(form, x[i], y[i], depth[i], world);
        worldX[i] = world.x;
        worldY[i] = world.y;
        worldZ[i] = world.z;
    }
}
