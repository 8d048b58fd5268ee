// Angles as the float32 values every part of the program uses: 2π is 6.2831855 throughout, and
// its quarters are the nearest float32 values of π/2, π and 3π/2.
#pragma once

constexpr float FullTurn = 6.2831855f;
constexpr float QuarterTurn = 1.5707964f;
constexpr float HalfTurn = 3.1415927f;
constexpr float ThreeQuarterTurn = 4.712389f;
