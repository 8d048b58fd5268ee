// Application shell: files dropped on the window. Only the first dropped file is opened.
#include "app/TForm1.h"

#include "interaction/FaceCreation.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The local paths among the dropped URLs, in drop order; other URLs are no files of ours.
QStringList LocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

}  // namespace

void TForm1::WMDropFiles(const QStringList& localPaths)
{
    if (localPaths.isEmpty())
        return;
    const QString path = localPaths.constFirst();
    if (!QFileInfo(path).isFile())  // a folder or a vanished file is ignored
        return;
    // A face being built refers to the model it started in: drop it before the model changes.
    AbandonFaceInProgress(*this);
    if (!QuerySave())
        return;
    OpenDialog1.FileName = path;
    LoadFile(nullptr);
    Redraw();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (LocalPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// The drop is taken at once and handled after the drag has ended, so the save prompt and a
// load never run inside the drag-and-drop exchange with the source.
void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, paths] { WMDropFiles(paths); });
}
