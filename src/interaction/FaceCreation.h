// Face creation: the tool that builds a new face corner by corner, and its on-screen marks.
//
// The state of a face in progress is module-level (one per program), as the tool has always
// kept it; TForm1::FBuildingFace mirrors whether any corner has been collected.
#pragma once

#include "app/TForm1.h"
#include "raster/Geometry.h"

#include <cstdint>

class TPaintBox;

// The polyline through the collected corners with a small box at each one.
class TRubberLine {
public:
    TPoint Points[5];        // screen positions; point 3 keeps the reset position until pushed
    std::int32_t Count = 0;  // points pushed, equal to CornerCount

    void Reset(std::int32_t x, std::int32_t y);  // all five points := (x, y); no points pushed
    void Push(std::int32_t x, std::int32_t y);
    void Pop();                                  // drops the last point, which stays in place
    // Draws the line as it is now on top of the form's frame, and shows it, at the frame's pace:
    // over the frame the last Redraw asked for, once that is drawn.
    void Draw(TForm1& form);
    // Draws on top of the image already on the paint box, then shows it.
    void DrawOn(TPaintBox& paintBox) const;
};

extern std::int32_t CornerCount;     // corners collected, 0..3 between presses
extern std::int32_t CornerIndex[4];  // vertex of each corner; >= FVertexCount: pending vertex
extern std::int32_t NewVertexCount;  // pending new vertices, 0..4
extern float NewVertexX[4];          // world position of pending vertex k, in creation order
extern float NewVertexY[4];
extern float NewVertexZ[4];
extern float NewVertexDepth;         // view depth for the next new vertex
extern TRubberLine RubberLine;

// A press of any button with the create tool down; X, Y in paint-box pixels.
void FaceCreationPress(TForm1& form, TMouseButton button, std::int32_t X, std::int32_t Y);

// Drops the face in progress, if any, as a right press on its only corner would: the rubber
// line is reset, the corners and pending vertices are forgotten, the commands come back.
void AbandonFaceInProgress(TForm1& form);

// Puts the module state back to its start-up values (no face in progress, empty rubber line).
// The state outlives any one window; a press also resets it by itself when the window it comes
// from has no face in progress but the state holds corners (they belong to another window).
void ResetFaceCreation();
