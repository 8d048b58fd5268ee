// The options dialog: frame size, and the model's vertex and face counts.
#pragma once

#include <QDialog>

#include <cstdint>

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* owner = nullptr);

    std::int32_t FFrameSize = 0;  // accepted half frame size, valid after OK
};
