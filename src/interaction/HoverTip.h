// The vertex or face under the resting pointer, named as the listing writes it: a tool tip on the
// drawing area ("頂点 12: 0, 50.5, -3"; off a vertex, "面 4: 0, 1, 4, 3"), and the same words in
// the drawing area's accessible description.
//
// The tip comes after the usual tool-tip delay (Qt's own, which waits for the pointer to rest),
// follows the pointer while it stays on, and is hidden while anything is dragged, a band drawn,
// the view orbited or a face built. Finding what is under the pointer is the picking a press does
// (PickVertex first, then PickFace); nothing in the model, the view or the pointer's shape changes.
#pragma once

#include <QString>

#include <cstdint>

class TForm1;

// The tip's text for the point (paint-box pixels), or "" when neither a vertex nor a face is there.
QString HoverText(TForm1& form, std::int32_t X, std::int32_t Y);

// Called for every pointer move on the drawing area, in paint-box pixels, after the move did its
// work: keeps the tip and the description with the pointer.
void FollowHover(TForm1& form, std::int32_t X, std::int32_t Y);

// What the pointer rests on, as the tip names it; "" when nothing, or while the tip is hidden for
// a drag.
QString HoveredItem(const TForm1& form);

// Called as the window goes: the tip stops listening before the form's fields are gone.
void EndHover(TForm1& form);
