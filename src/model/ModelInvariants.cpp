// The model invariants, asked by assertions, tests and fuzz targets alike.
#include "model/ModelInvariants.h"

#include "app/TForm1.h"

#include <cmath>

// The sanitizer and fuzz builds are there to find faults; they must not lose the assertions.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && defined(NDEBUG)
#error "sanitizer builds keep their assertions: NDEBUG must not be defined"
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && defined(NDEBUG)
#error "sanitizer builds keep their assertions: NDEBUG must not be defined"
#endif

bool ModelIsConsistent(const TForm1& form)
{
    // The counts are tested before the loop below, which indexes FFaces by them. A count equal to
    // its capacity still passes.
    if (form.FVertexCount < 0 || form.FVertexCount > MaxVertices || form.FFaceCount < 0 ||
        form.FFaceCount > MaxFaces)
        return false;
    // With no vertices every corner fails this test, so a model of zero vertices passes only if it
    // has zero faces too.
    for (std::int32_t f = 0; f < form.FFaceCount; ++f)
        for (int k = 0; k < 4; ++k)
            if (form.FFaces[f][k] < 0 || form.FFaces[f][k] >= form.FVertexCount)
                return false;
    return true;
}

bool CoordinatesAreFinite(const TForm1& form)
{
    // FVertexCount bounds the loop unchecked, so it must already lie within capacity. NaN fails as
    // well as the infinities.
    for (std::int32_t i = 0; i < form.FVertexCount; ++i)
        if (!std::isfinite(form.FVertexX[i]) || !std::isfinite(form.FVertexY[i]) || !std::isfinite(form.FVertexZ[i]))
            return false;
    return true;
}

bool InNormalForm(const std::int32_t c[4])
{
    const bool allDistinct = c[0] != c[1] && c[0] != c[2] && c[0] != c[3] && c[1] != c[2] &&
                             c[1] != c[3] && c[2] != c[3];
    // The repeat must sit in the last two places: (4, 7, 9, 9) passes, while (4, 4, 7, 9) fails
    // until NormalizeFaceList collapses it to (4, 7, 9, 9).
    const bool triangle = c[2] == c[3] && c[0] != c[1] && c[0] != c[2] && c[1] != c[2];
    return allDistinct || triangle;
}

bool FacesAreNormal(const TForm1& form)
{
    for (std::int32_t f = 0; f < form.FFaceCount; ++f)
        if (!InNormalForm(form.FFaces[f]))
            return false;
    return true;
}
