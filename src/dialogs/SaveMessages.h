// The texts of the save error and of the backups a save leaves, with the file names in them
// shown so that no name can hide or steer what the text says.
//
// The save error stays "書き込み失敗" / "SAVE ERROR"; what the save has to tell beyond it follows
// on the lines below.
#pragma once

#include "files/FileName.h"
#include "files/SaveNote.h"

#include <QList>
#include <QString>

// The save error's text, with note's detail after it.
QString SaveErrorText(const SaveNote& note);

// After a save that wrote the file: what note has to tell, or nothing.
QString SavedWithNoteText(const SaveNote& note);

// The backups of an opened file that a save cut off left.
QString LeftBackupsText(const QList<TFileName>& backups);

// The caption of the messages about backups left behind.
QString BackupLeftCaption();
