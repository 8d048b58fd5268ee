// Message boxes, modal dialogs, links and the beep on Qt's own widgets; the file dialogs are in
// Dialogs.cpp beside the TFileDialog translation.
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

int QtPrompts::MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    // The flags pack two choices: bits 4 to 7 pick the icon, the low four bits the buttons.
    // MB_YESNOCANCEL | MB_ICONQUESTION is 0x23, which splits into 0x20 here and 0x03 below.
    switch (flags & 0xF0) {
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if ((flags & 0x0F) == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Escape or closing the window then counts as Cancel, so the caller gets IDCANCEL and
        // never a yes or no the user did not give.
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        // Qt takes a lone button as the escape button too, so closing this box still returns IDOK.
        box.setStandardButtons(QMessageBox::Ok);
    }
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
    // With one button there is nothing to tell apart, so the result is dropped.
    box.exec();
}

int QtPrompts::ShowModal(QDialog& dialog) { return dialog.exec(); }

void QtPrompts::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

void QtPrompts::Beep() { QApplication::beep(); }
