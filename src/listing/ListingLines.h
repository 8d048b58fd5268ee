// Lines of a listing text: the line an offset stands on, its text, and its shape as the editor
// writes listings (one value, three, or a corner list), for messages about where a value came
// from.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

enum class LineKind : std::uint8_t { None, Count, Vertex, Face, Other };

class ListingLines {
public:
    explicit ListingLines(const QByteArray& text) : text_(text) {}

    // 1-based line of offset. Fastest when asked in growing order, as a scan asks.
    int LineOf(qsizetype offset);
    qsizetype LineStart(qsizetype offset) const;
    // Offset of the line feed that ends the line holding offset, or the text's size.
    qsizetype LineEnd(qsizetype offset) const;
    // The line holding offset, without its line break: a view of the text, which a line as long
    // as the whole file makes no copy of.
    QByteArrayView LineText(qsizetype offset) const;
    // The shape of the line holding offset.
    LineKind KindAt(qsizetype offset);
    // How many lines of the given shape follow the line holding offset, ignoring lines without
    // values, with the first and last of them; false when a line of a shape the editor does not
    // write interrupts them.
    bool CountShapeAfter(qsizetype offset, LineKind kind, std::int32_t& count, int& firstLine, int& lastLine);
    // Line of the first byte where two texts differ, 0 when they are equal.
    static int FirstDifferentLine(const QByteArray& a, const QByteArray& b);

private:
    static LineKind ShapeOf(QByteArrayView line);

    const QByteArray& text_;
    qsizetype cursor_ = 0;      // LineOf's last answer: this offset is on cursorLine_
    int cursorLine_ = 1;
    qsizetype kindStart_ = -1;  // the line whose shape was asked for last
    qsizetype kindEnd_ = -2;
    LineKind kind_ = LineKind::None;
};
