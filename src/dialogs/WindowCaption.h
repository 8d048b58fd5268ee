// Window captions of documents.
#pragma once

#include "files/FileName.h"

#include <QString>

// What every document caption ends with: " - " and the application title.
QString CaptionSuffix();

// text for setWindowTitle, shown exactly as it is: Qt takes "[*]" for the place of its
// modified marker and drops it, so each one is doubled, which Qt shows as one "[*]".
QString LiteralCaption(const QString& text);

// The caption of the document in the named file: the file's name without its folder, as the user
// reads it (decoded, with its hidden characters escaped), then CaptionSuffix; ready for
// setWindowTitle.
QString DocumentCaption(const TFileName& path);
