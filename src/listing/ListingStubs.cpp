// Placeholder until the listing code lands.
#include "app/TForm1.h"

void TForm1::FileSaveClick(QObject*) {}
void TForm1::LoadFile(QObject*) {}
QByteArray TForm1::BuildListing(bool) { return {}; }
