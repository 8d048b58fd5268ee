// Placeholder until the pointer interaction lands.
#include "app/TForm1.h"

void TForm1::FormMouseDown(QObject*, TMouseButton, bool, int, int) {}
void TForm1::FormMouseMove(QObject*, bool, int, int) {}
void TForm1::FormMouseUp(QObject*, TMouseButton, bool, int, int) {}
void TForm1::DisableCommands() {}
void TForm1::EnableCommands() {}
