// What must hold of the window's model between any two handlers: the counts within capacity,
// every corner of a live face a live vertex, every coordinate finite, and, after a clean-up,
// every face in normal form. Assertions, tests and the fuzz targets all ask these.
#pragma once

#include <cstdint>

class TForm1;

// Counts within 0 .. capacity and every live corner a live vertex.
bool ModelIsConsistent(const TForm1& form);
// Every live coordinate finite.
bool CoordinatesAreFinite(const TForm1& form);
// Four distinct corners, or three distinct ones as (a, b, c, c).
bool InNormalForm(const std::int32_t c[4]);
// Every live face in normal form.
bool FacesAreNormal(const TForm1& form);
