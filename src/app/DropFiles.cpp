// Application shell: files dropped on the window. Only the first dropped file is opened.
#include "app/TForm1.h"

#include "interaction/FaceCreation.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

namespace {

// The path of a file URL as the system's bytes. QUrl keeps percent-encoded bytes that are no
// UTF-8 (a Shift_JIS name) as they are, so they are decoded here rather than through QString,
// which would replace them. Paths of any length are taken.
bool LocalPath(const QUrl& url, TFileName& path)
{
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QStringLiteral("localhost")))
        return false;
    path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return !path.isEmpty();
}

// The local paths among the dropped URLs, in drop order; other URLs are no files of ours.
QList<TFileName> LocalPaths(const QMimeData* data)
{
    QList<TFileName> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (TFileName path; LocalPath(url, path))
            paths << path;
    return paths;
}

// A folder or a vanished file is ignored; anything else is for LoadFile to judge.
bool NamesAFile(const TFileName& path)
{
    struct stat status {};
    return stat(path.constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace

void TForm1::WMDropFiles(const QList<TFileName>& localPaths)
{
    if (localPaths.isEmpty())
        return;
    const TFileName path = localPaths.constFirst();
    if (!NamesAFile(path))
        return;
    if (!QuerySave())
        return;
    // A face being built refers to the model it started in: drop it before the model changes,
    // but only now that the prompt has let the drop go on.
    AbandonFaceInProgress(*this);
    OpenDialog1.FileName = path;
    LoadFile(nullptr);
    Redraw();
}

namespace {

// What the editor would take of a drag: its first local file. A drop only reads that file, so
// it is always a copy, whatever the source proposes; a source that cannot give a copy (it offers
// only to move the file, and may delete it after) is refused, as is a drag the editor would not
// take (a folder first, nothing local).
bool TakesDrop(const QDropEvent* event)
{
    const QList<TFileName> paths = LocalPaths(event->mimeData());
    return !paths.isEmpty() && NamesAFile(paths.constFirst()) && (event->possibleActions() & Qt::CopyAction);
}

void AnswerDrag(QDropEvent* event)
{
    if (!TakesDrop(event)) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) { AnswerDrag(event); }

// The drop is taken at once and handled after the drag has ended, so the save prompt and a
// load never run inside the drag-and-drop exchange with the source.
void TForm1::dropEvent(QDropEvent* event)
{
    AnswerDrag(event);
    if (!event->isAccepted())
        return;
    const QList<TFileName> paths = LocalPaths(event->mimeData());
    QTimer::singleShot(0, this, [this, paths] {
        WMDropFiles(paths);
        DescribeDrawingArea();
    });
}
