// Renderer: the whole view drawn from scratch into an off-screen bitmap, then shown at once, with
// a record of what it drew so that the screen is repainted only where the picture changed. It is
// drawn when the frame pacer says (view/PacedRedraw.cpp), from the projection the last Redraw
// found (view/FrameProjection.*).
#include "app/TForm1.h"

#include "model/Truncate.h"
#include "view/DrawnOver.h"
#include "view/FrameProjection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace {

// A projected point that has no image (see Project) aborts the redraw, which then keeps the
// previous picture on screen.
struct NoImage : std::exception {};

struct FaceScratch {
    std::int32_t keys[MaxFaces + 1];
    std::int32_t order[MaxFaces + 1];
    Vector3 normals[MaxFaces + 1];
    TPoint corners[MaxFaces + 1][4];  // each face's corners on screen, found with its depth key
    TDrawnOver drawnOver;
    // The last depth order: the keys as found, by face, and the order they sorted into.
    std::int32_t sortedCount = -1;
    std::int32_t sortedKeys[MaxFaces + 1];
    std::int32_t sortedOrder[MaxFaces + 1];
};

// Kept from one redraw to the next, allocated and cleared once: every entry read is written first.
FaceScratch& Scratch()
{
    thread_local const auto scratch = std::make_unique<FaceScratch>();
    return *scratch;
}

// A face corner as projected; the model keeps corners within the live vertices, and any other
// index is projected where it is met.
TProjectedVertex Corner(const TForm1& form, const TFrameProjection& projection, std::int32_t v)
{
    const TProjectedVertex projected = v >= 0 && v < form.FVertexCount
                                           ? projection.vertices[v]
                                           : ProjectPoint(projection, form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]);
    if (!projected.hasImage)
        throw NoImage();
    return projected;
}

// The frame's own pixels follow from its size and the points of the frame and the axes alone.
void DrawFrameAndAxes(const TFrameProjection& projection, TCanvas& canvas, TFrameRecord& record)
{
    if (!projection.frameHasImage)
        throw NoImage();
    const TPoint* points = projection.framePoints;
    for (int k = 0; k < FramePointCount; ++k)
        record.background.insert(record.background.end(), {points[k].x, points[k].y});
    canvas.Pen.Style = psSolid;
    const TColor squareColours[3] = {clLime, clAqua, clAqua};
    for (int s = 0; s < 3; ++s) {
        canvas.Pen.Color = squareColours[s];
        canvas.Polyline(points + 5 * s, 5);
    }
    const TColor axisColours[3] = {clRed, clGreen, clBlue};
    for (int a = 0; a < 3; ++a) {
        canvas.Pen.Color = axisColours[a];
        canvas.Polyline(points + 15 + 2 * a, 2);
    }
}

// left..right-1 by top..bottom-1 within the width x height frame.
TRect ClippedBounds(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const TCanvas& canvas)
{
    const auto clip = [](std::int64_t v, int limit) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, limit)); };
    return TRect{clip(left, canvas.Width()), clip(top, canvas.Height()), clip(right, canvas.Width()),
                 clip(bottom, canvas.Height())};
}

// A face as drawn: its outline and fill lie within its corners, its marks one pixel before and
// two after them. Corners keep a margin inside the int32 range (PixelOf), so the bounds fit too.
void RecordFace(TFrameRecord& record, std::int32_t f, const TPoint q[4], const TCanvas& canvas,
                const TColor markColours[4])
{
    TFrameItem& item = record.items.emplace_back();
    item.id = f;
    std::int32_t left = q[0].x, top = q[0].y, right = q[0].x, bottom = q[0].y;
    for (int k = 0; k < 4; ++k) {
        left = std::min(left, q[k].x);
        right = std::max(right, q[k].x);
        top = std::min(top, q[k].y);
        bottom = std::max(bottom, q[k].y);
        item.look[2 * k] = q[k].x;
        item.look[2 * k + 1] = q[k].y;
        item.look[10 + k] = static_cast<std::int32_t>(markColours[k]);
    }
    item.bounds = TRect{left - 1, top - 1, right + 2, bottom + 2};
    item.look[8] = static_cast<std::int32_t>(canvas.Pen.Color);
    item.look[9] = static_cast<std::int32_t>(canvas.Brush.Color | TColor{canvas.Brush.Style} << 24);
}

// Depth key of each face: its farthest corner, truncated; and its corners' pixels for drawing.
void ComputeDepthKeys(const TForm1& form, const TFrameProjection& projection, FaceScratch& scratch)
{
    for (std::int32_t f = 0; f < form.FFaceCount; ++f) {
        double depth = -1e300;
        for (int k = 0; k < 4; ++k) {
            const TProjectedVertex corner = Corner(form, projection, form.FFaces[f][k]);
            depth = std::max(depth, double(corner.depth));
            scratch.corners[f][k] = corner.pixel;
        }
        scratch.keys[f] = TruncateToInt32(depth);
        scratch.order[f] = f;
    }
}

// The faces far to near. The same keys sort into the same order, so an order is sorted only when a
// key changed: a view turned or a vertex moved toward or away from the viewer. Selecting, a band
// or a move across the view keep it.
void SortFaces(FaceScratch& scratch, std::int32_t n)
{
    const std::size_t bytes = std::size_t(n) * sizeof(std::int32_t);
    if (n == scratch.sortedCount && std::memcmp(scratch.keys, scratch.sortedKeys, bytes) == 0) {
        std::memcpy(scratch.order, scratch.sortedOrder, bytes);
        return;
    }
    std::memcpy(scratch.sortedKeys, scratch.keys, bytes);
    TForm1::SortByDepth(scratch.keys, scratch.order, 0, n - 1);
    std::memcpy(scratch.sortedOrder, scratch.order, bytes);
    scratch.sortedCount = n;
}

void DrawFace(const TForm1& form, const FaceScratch& scratch, TCanvas& canvas, std::int32_t f,
              std::int32_t position, const Vector3& away, TFrameRecord& record)
{
    const std::int32_t* corners = form.FFaces[f];
    const TPoint* q = scratch.corners[f];
    const Vector3& normal = scratch.normals[f];
    canvas.Pen.Color = form.FFaceSelected[f] ? clRed : clBlack;
    const int green = TruncateToInt32(double(position) / double(form.FFaceCount) * 255.0);
    canvas.Brush.Color = RGBColor(0, 255, green);
    const double facing = double(normal.x) * away.x + double(normal.y) * away.y + double(normal.z) * away.z;
    canvas.Brush.Style = facing > 0 ? bsSolid : bsFDiagonal;
    TColor markColours[4];
    for (int k = 0; k < 4; ++k)
        markColours[k] = form.FVertexSelected[corners[k]] ? clRed : clBlack;
    // Lines and marks that a later face draws again are left to it.
    const std::uint32_t marked = ~std::uint32_t{scratch.drawnOver.Marks(f)} & 15u;
    canvas.Polygon(q, 4, scratch.drawnOver.Lines(f), marked, markColours);
    RecordFace(record, f, q, canvas, markColours);
}

void DrawFaces(const TForm1& form, TFrameProjection& projection, TCanvas& canvas, TFrameRecord& record)
{
    FaceScratch& scratch = Scratch();
    const std::int32_t n = form.FFaceCount;
    ProjectVertices(form, projection);
    ComputeDepthKeys(form, projection, scratch);
    SortFaces(scratch, n);
    scratch.drawnOver.Find(form.FFaces, n, form.FVertexCount, scratch.order);
    for (std::int32_t f = 0; f < n; ++f)
        scratch.normals[f] = form.FaceNormal(f);
    canvas.Pen.Style = psSolid;
    // The world direction away from the viewer tells which side of a face is seen.
    const Vector3 away = projection.away;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t f = scratch.order[i];
        DrawFace(form, scratch, canvas, f, i, away, record);
    }
}

// The band comes after every face; it lies within its corners.
void DrawBand(const TRect& band, TCanvas& canvas, TFrameRecord& record)
{
    TFrameItem item;
    item.id = MaxFaces + 1;
    item.bounds = ClippedBounds(std::min(band.Left, band.Right), std::min(band.Top, band.Bottom),
                                std::int64_t{std::max(band.Left, band.Right)} + 1,
                                std::int64_t{std::max(band.Top, band.Bottom)} + 1, canvas);
    item.look[0] = band.Left;
    item.look[1] = band.Top;
    item.look[2] = band.Right;
    item.look[3] = band.Bottom;
    record.items.push_back(item);
    canvas.Pen.Mode = pmNot;
    const TPoint points[5] = {{band.Left, band.Top}, {band.Right, band.Top}, {band.Right, band.Bottom},
                              {band.Left, band.Bottom}, {band.Left, band.Top}};
    canvas.Polyline(points, 5);
}

// The form's view results as a handler left them; drawing a frame later must not change them.
class KeptViewResults {
public:
    explicit KeptViewResults(TForm1& form)
        : form_(form), originX_(form.FOriginX), originY_(form.FOriginY), projX_(form.FProjX), projY_(form.FProjY),
          projZ_(form.FProjZ)
    {
        std::copy(form.FMatrix, form.FMatrix + 9, matrix_);
    }
    ~KeptViewResults()
    {
        std::copy(matrix_, matrix_ + 9, form_.FMatrix);
        form_.FOriginX = originX_;
        form_.FOriginY = originY_;
        form_.FProjX = projX_;
        form_.FProjY = projY_;
        form_.FProjZ = projZ_;
    }
    KeptViewResults(const KeptViewResults&) = delete;
    KeptViewResults& operator=(const KeptViewResults&) = delete;

private:
    TForm1& form_;
    float matrix_[9];
    std::int32_t originX_, originY_;
    float projX_, projY_, projZ_;
};

}  // namespace

// The frame of the current state, drawn from scratch into an off-screen bitmap and handed to the
// drawing area. What the form's handlers read of the view stays as the last Redraw left it.
void TForm1::DrawFrame()
{
    if (!frameProjection_->MadeFor(*this)) {  // the drawing area changed size since the last Redraw
        const KeptViewResults kept(*this);
        ProjectFrame();
    }
    try {
        TFrameRecord record = PaintBox1->TakeSpareRecord();
        std::unique_ptr<TBitmap> bitmap = PaintBox1->TakeSpare();
        if (bitmap)
            bitmap->StartFrame();
        else
            bitmap = std::make_unique<TBitmap>(PaintBox1->Width(), PaintBox1->Height());
        TCanvas& canvas = bitmap->Canvas();
        record.background.insert(record.background.end(), {bitmap->Width(), bitmap->Height()});
        record.items.reserve(std::size_t(FFaceCount) + 1);
        DrawFrameAndAxes(*frameProjection_, canvas, record);
        if (FFaceCount > 0)
            DrawFaces(*this, *frameProjection_, canvas, record);
        if (FDragMode == dmBand)
            DrawBand(FBand, canvas, record);
        PaintBox1->Show(std::move(bitmap), std::move(record));
    } catch (...) {
        // A failed redraw is dropped silently (a point without an image, no memory for the
        // bitmap): the previous picture stays on screen.
    }
}

void TForm1::SortByDepth(std::int32_t* keys, std::int32_t* order, std::int32_t lo, std::int32_t hi)
{
    if (lo >= hi)
        return;
    std::int32_t i = lo - 1;
    std::int32_t j = hi + 1;
    const std::int32_t mid = lo + (hi - lo) / 2;
    const std::int32_t big = std::max(keys[mid], keys[hi]);
    const std::int32_t small = std::min(keys[mid], keys[hi]);
    const std::int32_t v = keys[lo] >= big ? big : (keys[lo] >= small ? keys[lo] : small);
    for (;;) {
        do
            ++i;
        while (keys[i] > v);
        do
            --j;
        while (keys[j] < v);
        if (i >= j)
            break;
        std::swap(keys[i], keys[j]);
        std::swap(order[i], order[j]);
    }
    SortByDepth(keys, order, lo, i - 1);
    SortByDepth(keys, order, j + 1, hi);
}
