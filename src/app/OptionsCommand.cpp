// Application shell: the Options command, which runs the options dialog on the main window.
#include "app/TForm1.h"

#include "app/TForm2.h"

#include <memory>

namespace {

// The dialog is released once control is back in the message loop, also when an exception
// passes.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

void TForm1::Option1Click(QObject*)
{
    std::unique_ptr<TForm2, DeleteLater> dialog(new TForm2(this));
    dialog->SetFrameSize(FFrameHalf);
    dialog->SetVertexCount(FVertexCount);
    dialog->SetFaceCount(FFaceCount);
    if (Prompts().ShowModal(*dialog) == QDialog::Accepted) {
        FFrameHalf = dialog->FFrameSize;
        Redraw();
    }
}
