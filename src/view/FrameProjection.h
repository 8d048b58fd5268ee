// The projection of one frame: the view, the reference frame's and axes' points on screen and the
// model's vertices, computed once by Redraw and drawn from by the frame the pacer draws later.
//
// Invariants:
//  - It holds what Redraw found: the view, the drawing area's size, and the vertices as they were
//    then. Every change of the model or the view ends with a Redraw (and a frame of another size
//    or view is projected again), so the frame drawn from it is the frame of the latest state.
//  - A point is projected as `Project` projects it, and its pixel is trunc(origin + result), so
//    the frame has the pixels of projecting every point as it is drawn.
//  - The vertices are projected here when Redraw needs them (to know whether every face corner
//    has an image, in a perspective view); else by the frame, once.
#pragma once

#include "app/TForm1.h"
#include "view/ReferenceFrame.h"

#include <cstdint>

struct TProjectedVertex {
    TPoint pixel;
    float depth;  // FProjZ
    bool hasImage;
};

struct TFrameProjection {
    // What it was made of.
    int width = -1, height = -1;
    float pitch = 0, yaw = 0, scale = 0;
    bool parallel = false;
    std::int32_t frameHalf = 0;

    float matrix[9] = {};
    std::int32_t originX = 0, originY = 0;
    // The reference frame and the axes on screen (ReferenceFrame.h), up to the first without an
    // image; frameHasImage when every one has one.
    TPoint framePoints[FramePointCount];
    bool frameHasImage = false;
    // The world direction away from the viewer (Unproject of (0, 0) at depth 1).
    Vector3 away;
    // The first vertexCount vertices projected; -1 before any.
    std::int32_t vertexCount = -1;
    TProjectedVertex vertices[MaxVertices + 1];

    // Made for the form's view and drawing area as they are now.
    bool MadeFor(const TForm1& form) const;
};

// A world point through the projection's view, as the renderer draws it.
TProjectedVertex ProjectPoint(const TFrameProjection& projection, float x, float y, float z);

// The form's live vertices, projected, unless they are already.
void ProjectVertices(const TForm1& form, TFrameProjection& projection);
