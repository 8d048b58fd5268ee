// What the OBJ targets share: the windows a model and its export read back live in, and the
// round trip every OBJ export must survive.
#pragma once

#include "ModelInvariants.h"
#include "TinyView.h"

#include "app/TForm1.h"
#include "listing/ObjFile.h"

#include <QString>

struct ObjWindows {
    TForm1 form;   // the model under test
    TForm1 again;  // its export, imported back

    ObjWindows()
    {
        ShrinkDrawingArea(form);
        ShrinkDrawingArea(again);
    }
};

// form's model exports as OBJ text that imports back into again bit for bit (counts,
// coordinates, faces) and exports again to the same bytes: the export is its own fixed point
// from the first pass.
inline void RequireObjRoundTrip(const TForm1& form, TForm1& again)
{
    const QByteArray exported = BuildObj(form);
    QString error;
    Require(ImportObjText(again, exported, QStringLiteral("exported.obj"), error), "an export imports back");
    CheckModel(again, true);
    Require(ModelBits(again) == ModelBits(form), "an export imports back bit for bit");
    Require(BuildObj(again) == exported, "export, import, export gives the same bytes");
}
