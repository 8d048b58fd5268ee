// Placeholder until the face edit commands land.
#include "app/TForm1.h"

void TForm1::ToolButton9Click(QObject*) {}
void TForm1::N1Click(QObject*) {}
void TForm1::FormDblClick(QObject*) {}
void TForm1::SelectAll1Click(QObject*) {}
void TForm1::ToolButton18Click(QObject*) { SwapUndo(); }
