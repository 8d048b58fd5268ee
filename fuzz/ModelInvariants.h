// What must hold of the model after any input, as the tests ask it too (model/ModelInvariants.h).
// Aborts with a message otherwise, which the fuzzer reports as a crash with its input.
#pragma once

#include "app/TForm1.h"
#include "model/ModelInvariants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

inline void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "model invariant broken: %s\n", what);
        std::abort();
    }
}

inline void CheckModel(const TForm1& form, bool normalForm)
{
    Require(ModelIsConsistent(form), "counts within capacity, every corner a live vertex");
    Require(CoordinatesAreFinite(form), "finite coordinates");
    if (normalForm)
        Require(FacesAreNormal(form), "normal form");
}
