// A view that shows the whole model, for pictures drawn without anyone to zoom: previews and
// thumbnails of listings.
#pragma once

class TForm1;

// Sizes the reference frame to the model's reach along the world axes (within the options
// dialog's 0 to 176) and picks the zoom (within 0.1 to 40) at which the model and the frame fill
// the paint box at its current size, for the current angles and projection kind. The origin
// stays at the centre of the drawing area, where every redraw puts it. An empty model leaves
// the view as it was.
void FitViewToModel(TForm1& form);
