// The options dialog: frame size, and the model's vertex and face counts.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* owner = nullptr);

    void SetFrameSize(std::int32_t half);    // Edit1 shows the full edge, twice the half
    void SetVertexCount(std::int32_t count);
    void SetFaceCount(std::int32_t count);
    // OK: accepts a frame size in range, or puts a corrected one in the edit and stays open.
    void BitBtn1Click(QObject* Sender);

    std::int32_t FFrameSize = 0;  // accepted half frame size, valid after OK

    QLabel* Label1 = nullptr;      // "ﾌﾚｰﾑのｻｲｽﾞ"
    QLineEdit* Edit1 = nullptr;    // full frame edge in dots
    QLabel* Label6 = nullptr;      // "ﾄﾞｯﾄ"
    QLabel* Label2 = nullptr;      // "頂点数"
    QLabel* Label4 = nullptr;      // vertex count
    QLabel* Label3 = nullptr;      // "ﾎﾟﾘｺﾞﾝ数"
    QLabel* Label5 = nullptr;      // face count
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel

private:
    // Shows a corrected value, selected so that typing replaces it.
    void Correct(const QString& text, std::int32_t frameSize);
};
