// The answer a drag source gets from the window: a drop of a file is a copy, whatever the source
// proposes, and a drag the editor would not take is refused, so no source ever deletes what it
// dropped here.
#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QByteArray Triangle = "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 50,0,0\r\nDATA 0,50,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n";

struct Answer {
    bool enterAccepted = false;
    Qt::DropAction enterAction = Qt::IgnoreAction;
    bool dropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
    Qt::DropAction proposed = Qt::IgnoreAction;
};

class DropAction : public ::testing::Test, protected TempFolder {
protected:
    // A drag from a source offering actions, entering the window and dropped on it, with Shift
    // held, so that the source proposes a move where it may.
    Answer Drag(const QList<QUrl>& urls, Qt::DropActions actions)
    {
        form->setAcceptDrops(true);  // as FormCreate registers it
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(100, 100);
        Answer answer;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        answer.proposed = enter.proposedAction();
        QApplication::sendEvent(form.get(), &enter);
        answer.enterAccepted = enter.isAccepted();
        answer.enterAction = enter.dropAction();
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(form.get(), &drop);
        answer.dropAccepted = drop.isAccepted();
        answer.dropAction = drop.dropAction();
        QCoreApplication::processEvents();  // the drop is handled once the drag has ended
        return answer;
    }

    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form = MakeForm();
};

}  // namespace

TEST_F(DropAction, AFileIsTakenAsACopyWhateverTheSourceProposes)
{
    const QString file = Write(QStringLiteral("tri.b"), Triangle);
    for (const Qt::DropActions offered : {Qt::DropActions(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction),
                                          Qt::DropActions(Qt::CopyAction | Qt::LinkAction), Qt::DropActions(Qt::CopyAction)}) {
        SCOPED_TRACE(int(offered));
        form->NewModel();
        const Answer answer = Drag({QUrl::fromLocalFile(file)}, offered);
        if (offered & Qt::MoveAction) {
            EXPECT_EQ(answer.proposed, Qt::MoveAction);  // what the source proposes
        }
        EXPECT_TRUE(answer.enterAccepted);
        EXPECT_EQ(answer.enterAction, Qt::CopyAction);
        EXPECT_TRUE(answer.dropAccepted);
        EXPECT_EQ(answer.dropAction, Qt::CopyAction);
        EXPECT_EQ(form->FVertexCount, 3);
    }
    EXPECT_EQ(ReadAll(file), Triangle);
}

// A folder, nothing local, a vanished file, or a source that would only move the file: refused
// at once, and nothing opened.
TEST_F(DropAction, WhatTheEditorWouldNotTakeIsRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("models")));
    const QString file = Write(QStringLiteral("tri.b"), Triangle);
    const struct {
        const char* what;
        QList<QUrl> urls;
        Qt::DropActions offered;
    } refused[] = {
        {"a folder first", {QUrl::fromLocalFile(Path(QStringLiteral("models"))), QUrl::fromLocalFile(file)},
         Qt::CopyAction | Qt::MoveAction},
        {"nothing local", {QUrl(QStringLiteral("https://example.org/tri.b"))}, Qt::CopyAction | Qt::MoveAction},
        {"a vanished file", {QUrl::fromLocalFile(Path(QStringLiteral("gone.b")))}, Qt::CopyAction},
        {"only a move offered", {QUrl::fromLocalFile(file)}, Qt::MoveAction},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.what);
        const Answer answer = Drag(row.urls, row.offered);
        EXPECT_FALSE(answer.enterAccepted);
        EXPECT_FALSE(answer.dropAccepted);
        EXPECT_EQ(form->FVertexCount, 0);
    }
    EXPECT_EQ(ReadAll(file), Triangle);
}
