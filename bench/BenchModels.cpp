// Full-size benchmark models: torus, town, move-drag sheet, stress grid, covering faces.
#include "BenchModels.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double TwoPi = 6.283185307179586;

void Clear(TForm1& form)
{
    form.FVertexCount = 0;
    form.FFaceCount = 0;
    std::fill(std::begin(form.FVertexSelected), std::end(form.FVertexSelected), 0);
    std::fill(std::begin(form.FFaceSelected), std::end(form.FFaceSelected), 0);
}

std::int32_t Vertex(TForm1& form, double x, double y, double z)
{
    const std::int32_t i = form.FVertexCount++;
    form.FVertexX[i] = float(x);
    form.FVertexY[i] = float(y);
    form.FVertexZ[i] = float(z);
    return i;
}

void Face(TForm1& form, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    std::int32_t* f = form.FFaces[form.FFaceCount++];
    f[0] = a, f[1] = b, f[2] = c, f[3] = d;
}

void Perspective(TForm1& form, float pitch, float yaw)
{
    form.FParallel = false;
    form.FPitch = pitch;
    form.FYaw = yaw;
}

void Torus(TForm1& form)
{
    constexpr int Around = 40, Across = 25;
    constexpr double Ring = 110.0, Tube = 42.0;
    for (int i = 0; i < Around; ++i)
        for (int j = 0; j < Across; ++j) {
            const double u = TwoPi * i / Around, v = TwoPi * j / Across;
            const double r = Ring + Tube * std::cos(v);
            Vertex(form, r * std::cos(u), Tube * std::sin(v), r * std::sin(u));
        }
    const auto at = [](int i, int j) { return (i % Around) * Across + j % Across; };
    for (int i = 0; i < Around; ++i)
        for (int j = 0; j < Across; ++j)
            Face(form, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    Perspective(form, 0.55f, 0.4f);
}

// One house: a box with a ceiling and a floor, two roof slopes and two gables; up is -y.
void House(TForm1& form, double cx, double cz)
{
    constexpr double HalfWidth = 10.0, HalfDepth = 7.0, Wall = 12.0, Ridge = 20.0;
    std::int32_t base[4], top[4];
    const double xs[4] = {-HalfWidth, HalfWidth, HalfWidth, -HalfWidth};
    const double zs[4] = {-HalfDepth, -HalfDepth, HalfDepth, HalfDepth};
    for (int k = 0; k < 4; ++k)
        base[k] = Vertex(form, cx + xs[k], 0.0, cz + zs[k]);
    for (int k = 0; k < 4; ++k)
        top[k] = Vertex(form, cx + xs[k], -Wall, cz + zs[k]);
    const std::int32_t ridgeLeft = Vertex(form, cx - HalfWidth, -Ridge, cz);
    const std::int32_t ridgeRight = Vertex(form, cx + HalfWidth, -Ridge, cz);
    Face(form, base[0], base[1], base[2], base[3]);  // floor
    Face(form, top[3], top[2], top[1], top[0]);      // ceiling
    for (int k = 0; k < 4; ++k)
        Face(form, base[k], top[k], top[(k + 1) % 4], base[(k + 1) % 4]);
    Face(form, top[0], ridgeLeft, ridgeRight, top[1]);  // roof, front slope
    Face(form, top[2], ridgeRight, ridgeLeft, top[3]);  // roof, back slope
    Face(form, top[3], ridgeLeft, top[0], top[0]);      // gables
    Face(form, top[1], ridgeRight, top[2], top[2]);
}

void Town(TForm1& form)
{
    constexpr int Blocks = 10;
    constexpr double Spacing = 30.0;
    for (int r = 0; r < Blocks; ++r)
        for (int c = 0; c < Blocks; ++c)
            House(form, (c - (Blocks - 1) / 2.0) * Spacing, (r - (Blocks - 1) / 2.0) * Spacing);
    Perspective(form, 5.75f, 0.5f);  // seen from above, turned a little
}

// A 40 x 25 grid of vertices in a gently curved sheet, 936 quads between neighbours and 64
// triangles, so that faces are seen from both sides.
void MoveDragSheet(TForm1& form)
{
    constexpr int Columns = 40, Rows = 25, Step = 7;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const float x = float((c - Columns / 2) * Step), y = float((r - Rows / 2) * Step);
            Vertex(form, x, y, (x * x - y * y) / 400.0f);
        }
    for (int r = 0; r + 1 < Rows; ++r)
        for (int c = 0; c + 1 < Columns; ++c) {
            const int i = r * Columns + c;
            Face(form, i, i + 1, i + Columns + 1, i + Columns);
        }
    for (int k = 0; form.FFaceCount < MaxFaces; ++k) {
        const int i = (k * 37) % ((Rows - 1) * Columns - 1);
        Face(form, i, i + Columns + 1, i + 1, i + 1);
    }
    Perspective(form, 0.3f, 0.5f);
}

// 1000 vertices on a 40 x 25 grid bent into a wave, and 1000 quads between neighbouring grid
// points wrapping around, so that some faces span the whole grid; half are turned away. Drawn in
// the front view at zoom 1 on a wider spacing for the larger area.
void Grid(TForm1& form, int width)
{
    constexpr int Columns = 40, Rows = 25;
    const float spacing = width > 1000 ? 40.0f : 14.0f;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            Vertex(form, (c - Columns / 2) * spacing, (r - Rows / 2) * spacing, 30.0f * float((c + r) % 5));
    for (int f = 0; f < MaxFaces; ++f) {
        const int r = (f / Columns) % Rows, c = f % Columns;
        const int r1 = (r + 1) % Rows, c1 = (c + 1) % Columns;
        const int a = r * Columns + c, b = r * Columns + c1, d = r1 * Columns + c1, e = r1 * Columns + c;
        if (f % 2 == 0)
            Face(form, a, b, d, e);
        else
            Face(form, a, e, d, b);
    }
}

// 250 squares far larger than the view, at different depths, each drawn as four faces that start
// at a different corner; all face the viewer, so every one is a solid fill of the whole view.
void Covering(TForm1& form)
{
    constexpr double Half = 1000.0;
    for (int s = 0; s < MaxVertices / 4; ++s) {
        const double z = 500.0 - 4.0 * s;
        const std::int32_t a = Vertex(form, -Half, -Half, z), b = Vertex(form, Half, -Half, z);
        const std::int32_t c = Vertex(form, Half, Half, z), d = Vertex(form, -Half, Half, z);
        Face(form, a, b, c, d);
        Face(form, b, c, d, a);
        Face(form, c, d, a, b);
        Face(form, d, a, b, c);
    }
}

}  // namespace

const std::vector<BenchModelInfo>& BenchModels()
{
    static const std::vector<BenchModelInfo> models = {
        {BenchModel::Torus, "Torus", true},  {BenchModel::Town, "Town", true},
        {BenchModel::MoveDrag, "MoveDrag", true}, {BenchModel::Grid, "Grid", false},
        {BenchModel::Covering, "Covering", false},
    };
    return models;
}

const std::vector<BenchSize>& BenchSizes()
{
    static const std::vector<BenchSize> sizes = {{602, 346}, {1920, 1080}};
    return sizes;
}

void BuildBenchModel(TForm1& form, BenchModel model, BenchSize size)
{
    Clear(form);
    form.PaintBox1->resize(size.width, size.height);
    form.FParallel = true;
    form.FPitch = 0.0f;
    form.FYaw = 0.0f;
    form.FScale = 1.0f;
    switch (model) {
    case BenchModel::Torus: Torus(form); break;
    case BenchModel::Town: Town(form); break;
    case BenchModel::MoveDrag: MoveDragSheet(form); break;
    case BenchModel::Grid: Grid(form, size.width); break;
    case BenchModel::Covering: Covering(form); break;
    }
    if (model != BenchModel::Grid)  // the grid keeps its own spacing per size
        form.FScale = float(std::min(size.width / 602.0, size.height / 346.0));
    form.Redraw();
}

void BuildListingModel(TForm1& form)
{
    Clear(form);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    for (int i = 0; i < MaxVertices; ++i) {
        form.FVertexX[i] = coordinate(random);
        form.FVertexY[i] = coordinate(random) / 1000.0f;
        form.FVertexZ[i] = coordinate(random) * 1000.0f;
    }
    form.FVertexCount = MaxVertices;
    for (int j = 0; j < MaxFaces; ++j) {
        const int d = j % 2 ? (j + 3) % MaxVertices : (j + 2) % MaxVertices;
        Face(form, j, (j + 1) % MaxVertices, (j + 2) % MaxVertices, d);
    }
}
