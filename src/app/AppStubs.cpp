// Placeholder until the document commands land.
#include "app/TForm1.h"

#include <QDragEnterEvent>
#include <QDropEvent>

// Gives the form's document and help handlers their simplest bodies: starting up and New both
// empty the model, every close request is granted without a question, drags are refused, and the
// open, save-as, drop, options and help handlers do nothing.
void TForm1::FormCreate(QObject*) { NewModel(); }
void TForm1::FormCloseQuery(QObject*, bool& CanClose) { CanClose = true; }
void TForm1::FileNewClick(QObject*) { NewModel(); }
void TForm1::FileOpenClick(QObject*) {}
void TForm1::FileSaveAsClick(QObject*) {}
void TForm1::FileExitClick(QObject*) { close(); }
bool TForm1::QuerySave() { return true; }
void TForm1::WMDropFiles(const QStringList&) {}
void TForm1::Option1Click(QObject*) {}
void TForm1::HelpContentsClick(QObject*) {}
void TForm1::HelpAboutClick(QObject*) {}
void TForm1::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }
void TForm1::dropEvent(QDropEvent* event) { event->ignore(); }
