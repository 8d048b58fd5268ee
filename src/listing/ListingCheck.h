// How the editor reads a listing, explained line by line for someone who writes listings by
// hand: the counts it finds, values that are not numbers, values taken from the wrong block,
// faces dropped or collapsed, vertices removed as unused, text left unread, and whether Save
// would write the file back as it is.
#pragma once

#include <QByteArray>
#include <QStringList>

class TForm1;

struct ListingCheckReport {
    QStringList lines;  // the explanation, one line each; findings start "line N: " where they can
    int findings = 0;   // things that do not read as a listing written by Save would
};

// Explains how LoadFile read bytes, the whole file, into form. The form must have just loaded
// exactly these bytes in replace mode: the counts it reports are the editor's own, and the Save
// comparison runs BuildListing on its model (which zeroes tiny coordinates there, as Save does).
// The explanation replays the loader's sequence of scanner calls beside it to name the line
// each value came from.
ListingCheckReport ExplainListing(TForm1& form, const QByteArray& bytes);
