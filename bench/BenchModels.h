// The full-size models every benchmark draws, moves, saves and loads, built in one place.
//
// The realistic ones are what people draw: a closed torus, a town of houses, and the curved
// sheet a move drag carries. The grid and the covering faces are stress cases.
#pragma once

#include "app/TForm1.h"

#include <string>
#include <vector>

enum class BenchModel {
    Torus,     // 40 x 25 quads on a closed ring, seen in perspective: half the faces from the back
    Town,      // 100 houses of 10 vertices and 10 faces each on a 10 x 10 block plan, perspective
    MoveDrag,  // a curved sheet of 936 quads and 64 triangles, perspective, as dragged by the mouse
    Grid,      // a wave-bent grid whose wrap-around faces span the whole grid: a stress case
    Covering,  // 1000 solid faces each covering the whole view: the fill's worst case
};

struct BenchModelInfo {
    BenchModel model;
    const char* name;
    bool realistic;
};

// Every model, the realistic ones first.
const std::vector<BenchModelInfo>& BenchModels();

// The two drawing-area sizes measured: the editor's default and a full-HD window.
struct BenchSize {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const std::vector<BenchSize>& BenchSizes();

// Puts the model into form, with its view, and sizes the drawing area; the larger area is zoomed
// so that the model fills it as it fills the default one.
void BuildBenchModel(TForm1& form, BenchModel model, BenchSize size);

// A full model for the listing: 1000 vertices whose coordinates need all seven digits and 1000
// faces that use every vertex, so a load keeps everything.
void BuildListingModel(TForm1& form);
