// Line numbers and line shapes of a listing text.
#include "listing/ListingLines.h"

#include "listing/Read.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::int32_t LinesCountedLimit = 2000;  // twice the capacity: enough to tell any count

}  // namespace

int ListingLines::LineOf(qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, text_.size());
    if (offset < cursor_) {
        cursor_ = 0;
        cursorLine_ = 1;
    }
    cursorLine_ += static_cast<int>(std::count(text_.constBegin() + cursor_, text_.constBegin() + offset, '\n'));
    cursor_ = offset;
    return cursorLine_;
}

qsizetype ListingLines::LineStart(qsizetype offset) const
{
    return offset <= 0 ? 0 : text_.lastIndexOf('\n', std::min(offset, text_.size()) - 1) + 1;
}

qsizetype ListingLines::LineEnd(qsizetype offset) const
{
    const qsizetype at = text_.indexOf('\n', offset);
    return at < 0 ? text_.size() : at;
}

QByteArrayView ListingLines::LineText(qsizetype offset) const
{
    const qsizetype start = LineStart(offset);
    QByteArrayView line = QByteArrayView(text_).sliced(start, LineEnd(offset) - start);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Values are asked for in file order, many on one line, so the last line's shape is kept.
LineKind ListingLines::KindAt(qsizetype offset)
{
    if (offset >= kindStart_ && offset <= kindEnd_)
        return kind_;
    kindStart_ = LineStart(offset);
    kindEnd_ = LineEnd(offset);
    kind_ = ShapeOf(LineText(offset));
    return kind_;
}

LineKind ListingLines::ShapeOf(QByteArrayView line)
{
    const std::string_view view(line.data(), static_cast<size_t>(line.size()));
    const bool keyword = Read::Pos(view, "DATA") > 0 || Read::Pos(view, "data") > 0;
    const auto values = line.count(',') + (keyword ? 1 : 0);
    if (values == 0)
        return LineKind::None;
    // One corner list of up to five corners, as a face line; several lists on a line, or a
    // list among other values, is not a shape the editor writes.
    const auto open = line.count('(');
    const auto close = line.count(')');
    if (open + close > 0)
        return open <= 1 && close <= 1 && values <= 6 ? LineKind::Face : LineKind::Other;
    return values == 1 ? LineKind::Count : values == 3 ? LineKind::Vertex : LineKind::Other;
}

bool ListingLines::CountShapeAfter(qsizetype offset, LineKind kind, std::int32_t& count, int& firstLine, int& lastLine)
{
    count = 0;
    firstLine = lastLine = 0;
    qsizetype at = LineEnd(offset) + 1;
    while (at < text_.size() && count <= LinesCountedLimit) {
        const LineKind here = KindAt(at);
        if (here == LineKind::Other)
            return false;
        if (here != LineKind::None && here != kind)
            break;
        if (here == kind) {
            lastLine = LineOf(at);
            if (count++ == 0)
                firstLine = lastLine;
        }
        at = LineEnd(at) + 1;
    }
    return true;
}

int ListingLines::FirstDifferentLine(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return 0;
    const auto first = std::mismatch(a.constBegin(), a.constEnd(), b.constBegin(), b.constEnd()).first;
    return 1 + static_cast<int>(std::count(a.constBegin(), first, '\n'));
}
