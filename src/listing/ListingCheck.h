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

// Loads bytes, the whole file, into form as LoadFile loads a file in replace mode (named by
// OpenDialog1's FileName for the caption), and explains that load as it happens: the loader
// tells the explanation of every value it takes. The Save comparison runs BuildListing on the
// loaded model, which zeroes tiny coordinates there as Save does.
ListingCheckReport ExplainListing(TForm1& form, const QByteArray& bytes);
