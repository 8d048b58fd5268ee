// Message boxes, modal dialogs, links and the beep on Qt's own widgets; the file dialogs are in
// Dialogs.cpp beside the TFileDialog translation.
#include "dialogs/QtPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// A message box is as wide as its text and buttons, and a short text leaves too little room for
// the caption beside the window manager's buttons ("SAVE ERROR" came out as "S… R"). A spacer
// across the box keeps room for the caption and for a few title-bar buttons.
void MakeRoomForCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QFontMetrics metrics(box.font());
    const int titleBarButtons = 8 * metrics.height();
    const int width = metrics.horizontalAdvance(box.windowTitle()) + titleBarButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

int QtPrompts::MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (flags & 0xF0) {
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if ((flags & 0x0F) == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    MakeRoomForCaption(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Ok: return IDOK;
    default: return IDCANCEL;
    }
}

void QtPrompts::InformationDialog(QWidget* owner, const QString& text, const QString& caption,
                                   const QString& button)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.addButton(button, QMessageBox::AcceptRole);
    MakeRoomForCaption(box);
    box.exec();
}

int QtPrompts::ShowModal(QDialog& dialog) { return dialog.exec(); }

void QtPrompts::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

void QtPrompts::Beep() { QApplication::beep(); }
