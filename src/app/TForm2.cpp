// Placeholder until the options dialog lands.
#include "app/TForm2.h"

TForm2::TForm2(QWidget* owner) : QDialog(owner) {}
