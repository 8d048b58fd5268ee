// The listing check: a second scanner replays the loader's calls to say where each value came
// from and what the load made of it; the model itself comes from the editor's own LoadFile.
#include "listing/ListingCheck.h"

#include "app/TForm1.h"
#include "listing/ListingFile.h"
#include "listing/Read.h"
#include "platform/Truncate.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t WindowLength = 256;  // the scanner's search window
constexpr float ValueLimit = 1024.0f;       // the scanner's clamp
constexpr int ShownPerKind = 10;            // findings of one kind shown before they are summed up
constexpr int UnreadValuesCounted = 100000;

// What a line looks like as the editor writes listings: one value, three, or a corner list.
enum class LineKind : std::uint8_t { None, Count, Vertex, Face, Other };

const char* KindName(LineKind kind)
{
    switch (kind) {
    case LineKind::Count: return "a count line";
    case LineKind::Vertex: return "a vertex line";
    case LineKind::Face: return "a face line";
    default: return "a line";
    }
}

enum class FindingKind : std::uint8_t {
    NoKeyword, Nul, Missing, NotNumber, Clamped, Fraction, CountRange, CountMismatch, WrongBlock,
    Datum, GroupEnd, Dropped, Collapsed, Removed, Unused, Unread,
};
constexpr int FindingKinds = static_cast<int>(FindingKind::Unread) + 1;

const char* FindingSummary(FindingKind kind)
{
    switch (kind) {
    case FindingKind::Missing: return "values past the end";
    case FindingKind::NotNumber: return "values that are not numbers";
    case FindingKind::Clamped: return "values beyond 1024";
    case FindingKind::Fraction: return "values that are not whole numbers";
    case FindingKind::WrongBlock: return "values read from another block";
    case FindingKind::Datum: return "faces whose leading datum is not empty";
    case FindingKind::GroupEnd: return "corner lists that do not close after 3 or 4 corners";
    case FindingKind::Dropped: return "faces dropped";
    case FindingKind::Collapsed: return "faces collapsed to triangles";
    case FindingKind::Removed: return "faces removed";
    case FindingKind::Unused: return "vertices removed as unused";
    default: return "findings";
    }
}

// Listing text is Shift-JIS, as the scanner reads it.
QString Decoded(const QByteArray& text)
{
    QStringDecoder decoder("Shift_JIS");
    return decoder.isValid() ? QString(decoder(text)) : QString::fromLatin1(text);
}

QString Quoted(const QByteArray& text) { return QLatin1Char('"') + Decoded(text) + QLatin1Char('"'); }

QString Number(float value) { return QString::number(static_cast<double>(value), 'g', 9); }

// One value as the scanner read it, with where it stood in the listing text.
struct ScannedValue {
    bool found = false;   // false: nothing was left to read, and the scanner gave 0
    float value = 0.0f;
    bool error = false;
    bool groupEnd = false;
    qsizetype start = 0;  // offset of the value's text
    qsizetype end = 0;    // offset just past it, where its terminator stands
    int line = 0;         // 1-based line of start
    QByteArray text;      // the value as written, without its terminator
};

// Line numbers and shapes of offsets into the text.
class TextLines {
public:
    explicit TextLines(const QByteArray& text) : text_(text) {}

    int LineOf(qsizetype offset)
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
    qsizetype LineStart(qsizetype offset) const
    {
        return offset <= 0 ? 0 : text_.lastIndexOf('\n', std::min(offset, text_.size()) - 1) + 1;
    }
    // Offset of the line feed that ends the line holding offset, or the text's size.
    qsizetype LineEnd(qsizetype offset) const
    {
        const qsizetype at = text_.indexOf('\n', offset);
        return at < 0 ? text_.size() : at;
    }
    QByteArray LineText(qsizetype offset) const
    {
        const qsizetype start = LineStart(offset);
        QByteArray line = text_.mid(start, LineEnd(offset) - start);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }
    // Values are asked for in file order, many on one line, so the last line's shape is kept.
    LineKind KindAt(qsizetype offset)
    {
        if (offset >= kindStart_ && offset <= kindEnd_)
            return kind_;
        kindStart_ = LineStart(offset);
        kindEnd_ = LineEnd(offset);
        kind_ = ShapeOf(LineText(offset));
        return kind_;
    }

private:
    static LineKind ShapeOf(const QByteArray& line)
    {
        const std::string_view view(line.constData(), static_cast<size_t>(line.size()));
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

    const QByteArray& text_;
    qsizetype cursor_ = 0;
    int cursorLine_ = 1;
    qsizetype kindStart_ = -1;  // the line whose shape was asked for last
    qsizetype kindEnd_ = -2;
    LineKind kind_ = LineKind::None;
};

// A scanner of our own beside the loader's, making the same calls, so that each value can be
// traced back to its place in the file.
class ScannerReplay {
public:
    ScannerReplay(const QByteArray& text, TextLines& lines) : text_(text), lines_(lines)
    {
        scanner_.SetText(std::string_view(text.constData(), static_cast<size_t>(text.size())));
        // SetText appended CR LF and dropped everything before the first keyword.
        dropped_ = text.size() + 2 - static_cast<qsizetype>(scanner_.FText.size());
    }

    qsizetype Dropped() const { return dropped_; }

    ScannedValue Next(bool skip)
    {
        ScannedValue v;
        const std::int32_t before = scanner_.FPos;
        const std::string_view all = scanner_.FText;
        const size_t windowStart = static_cast<size_t>(before - 1);
        const std::string_view window = windowStart < all.size() ? all.substr(windowStart, WindowLength)
                                                                 : std::string_view();
        const std::int32_t s = ValueStart(window);
        v.value = scanner_.Next(skip);
        v.error = scanner_.FError;
        v.groupEnd = scanner_.FGroupEnd;
        if (scanner_.FPos == before)
            return v;  // no value within reach: the scanner stays where it is
        v.found = true;
        const size_t first = windowStart + static_cast<size_t>(s) - 1;
        const size_t terminator = static_cast<size_t>(scanner_.FPos - 1);
        const size_t last = std::min(terminator, windowStart + window.size());
        v.text = QByteArray(all.data() + first, static_cast<qsizetype>(last - first));
        v.start = static_cast<qsizetype>(first) + dropped_;
        v.end = static_cast<qsizetype>(terminator) + dropped_;
        v.line = lines_.LineOf(v.start);
        return v;
    }

private:
    // Where the scanner's next value starts in its window (1-based), WindowLength for none.
    static std::int32_t ValueStart(std::string_view window)
    {
        std::int32_t s = WindowLength;
        if (const std::int32_t p = Read::Pos(window, "data"); p > 0)
            s = p + 4;
        if (const std::int32_t q = Read::Pos(window, "DATA"); q > 0 && q + 4 < s)
            s = q + 4;
        if (const std::int32_t c = Read::Pos(window, ","); c > 0 && c + 1 < s)
            s = c + 1;
        return s;
    }

    const QByteArray& text_;
    TextLines& lines_;
    Read scanner_;
    qsizetype dropped_ = 0;
};

class Explainer {
public:
    Explainer(TForm1& form, const QByteArray& bytes)
        : form_(form), bytes_(bytes), text_(ListingText(bytes)), lines_(text_), replay_(text_, lines_)
    {
    }

    ListingCheckReport Run()
    {
        ExplainText();
        ExplainVertexCount();
        ExplainVertices();
        ExplainFaceCount();
        ExplainFaces();
        ExplainUnusedVertices();
        ExplainUnreadText();
        ExplainSuppressed();
        ExplainResult();
        ExplainSave();
        report_.lines << (report_.findings == 0 ? QStringLiteral("clean")
                          : report_.findings == 1 ? QStringLiteral("1 finding")
                                                  : QStringLiteral("%1 findings").arg(report_.findings));
        return report_;
    }

private:
    // ---------------------------------------------------------------- report
    void Info(int line, const QString& text) { report_.lines << Located(line, text); }

    void Finding(FindingKind kind, int line, const QString& text)
    {
        ++report_.findings;
        if (shown_[static_cast<int>(kind)]++ < ShownPerKind)
            report_.lines << Located(line, text);
    }

    static QString Located(int line, const QString& text)
    {
        return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(text) : text;
    }

    // ---------------------------------------------------------------- reading
    // Starts the next item of the listing (a count, a vertex, a face), as messages name it.
    void BeginItem(const QString& item)
    {
        item_ = item;
        wrongBlock_ = false;
    }

    // One value of the loader's sequence, with the findings any value can have. role names it in
    // messages; expected is the line shape it belongs on.
    ScannedValue Take(bool skip, const QString& role, LineKind expected)
    {
        const ScannedValue v = replay_.Next(skip);
        if (!v.found) {
            if (!missing_) {
                missing_ = true;
                if (lastFound_.found)
                    Finding(FindingKind::Missing, lastFound_.line,
                            QStringLiteral("no further value can be read after this line; %1 and every value "
                                           "after it read as 0")
                                .arg(role));
                else
                    Finding(FindingKind::Missing, 0,
                            QStringLiteral("the text holds no values; %1 and every value after it read as 0").arg(role));
            }
            return v;
        }
        lastFound_ = v;
        if (v.error)
            Finding(FindingKind::NotNumber, v.line,
                    QStringLiteral("%1 is not a number and reads as 0 (%2)").arg(Quoted(v.text.trimmed()), role));
        float written = 0.0f;
        // Counts explain their own limit.
        if (!skip && !v.error && expected != LineKind::Count && ParseValue(v.text, written) &&
            std::fabs(written) > ValueLimit)
            Finding(FindingKind::Clamped, v.line,
                    QStringLiteral("%1 is beyond ±1024 and reads as %2 (%3)")
                        .arg(Decoded(v.text.trimmed()), Number(v.value), role));
        // Once per item: the first of its values that stands on a line of another item's shape.
        const LineKind kind = lines_.KindAt(v.start);
        if (!wrongBlock_ && kind != expected &&
            (kind == LineKind::Count || kind == LineKind::Vertex || kind == LineKind::Face)) {
            wrongBlock_ = true;
            Finding(FindingKind::WrongBlock, v.line, QStringLiteral("%1 is read from %2").arg(item_, KindName(kind)));
        }
        return v;
    }

    // The value as the scanner converts it, before the clamp.
    static bool ParseValue(QByteArray text, float& value)
    {
        if (const qsizetype close = text.indexOf(')'); close >= 0)
            text.remove(close, 1);
        if (const qsizetype open = text.indexOf('('); open >= 0)
            text.remove(open, 1);
        return Read::ParseNumber(std::string_view(text.constData(), static_cast<size_t>(text.size())), value);
    }

    // A count as the loader takes it: truncated, then limited to 0 .. limit.
    std::int32_t TakeCount(const QString& role, std::int32_t limit, int& line)
    {
        BeginItem(QStringLiteral("the ") + role);
        const qsizetype infoAt = report_.lines.size();  // the count itself goes before its findings
        const ScannedValue v = Take(false, role, LineKind::Count);
        line = v.line;
        const std::int32_t truncated = TruncateToInt32(v.value);
        const std::int32_t count = std::clamp(truncated, 0, limit);
        if (!v.found)
            return count;
        countEnd_ = v.end;
        report_.lines.insert(infoAt, Located(v.line, QStringLiteral("%1 %2").arg(role).arg(count)));
        float written = 0.0f;
        const bool number = !v.error && ParseValue(v.text, written);
        if (number && written < 0)
            Finding(FindingKind::CountRange, v.line,
                    QStringLiteral("%1 %2 is negative and reads as 0").arg(role, Decoded(v.text.trimmed())));
        else if (number && std::trunc(written) > static_cast<float>(limit))
            Finding(FindingKind::CountRange, v.line,
                    QStringLiteral("%1 %2 is more than %3: %3 are read")
                        .arg(role, Decoded(v.text.trimmed()), QString::number(limit)));
        else if (number && std::trunc(v.value) != v.value)
            Finding(FindingKind::Fraction, v.line,
                    QStringLiteral("%1 %2 is not a whole number and reads as %3")
                        .arg(role, Decoded(v.text.trimmed()), QString::number(count)));
        return count;
    }

    // How many lines of the given shape follow offset, ignoring lines without values; false
    // when something of another shape that the editor does not write interrupts them.
    bool CountLinesAfter(qsizetype offset, LineKind kind, std::int32_t& count, int& firstLine, int& lastLine)
    {
        count = 0;
        firstLine = lastLine = 0;
        qsizetype at = lines_.LineEnd(offset) + 1;
        while (at < text_.size() && count <= 2 * MaxVertices) {
            const LineKind here = lines_.KindAt(at);
            if (here == LineKind::Other)
                return false;
            if (here != LineKind::None && here != kind)
                break;
            if (here == kind) {
                lastLine = lines_.LineOf(at);
                if (count++ == 0)
                    firstLine = lastLine;
            }
            at = lines_.LineEnd(at) + 1;
        }
        return true;
    }

    void CompareCountWithLines(const QString& role, const char* lineName, std::int32_t count, LineKind kind, int line)
    {
        std::int32_t listed = 0;
        int first = 0, last = 0;
        if (lines_.KindAt(countEnd_) != LineKind::Count || !CountLinesAfter(countEnd_, kind, listed, first, last) ||
            listed == count)
            return;
        const QString where = listed == 0   ? QString()
                              : first == last ? QStringLiteral(" (line %1)").arg(first)
                                              : QStringLiteral(" (lines %1 to %2)").arg(first).arg(last);
        Finding(FindingKind::CountMismatch, line,
                QStringLiteral("%1 is %2, but %3 %4%5 follow%6")
                    .arg(role)
                    .arg(count)
                    .arg(listed == 0 ? QStringLiteral("no") : QString::number(listed))
                    .arg(QString::fromLatin1(lineName) + (listed == 1 ? "" : "s"))
                    .arg(where)
                    .arg(listed == 1 ? "s" : ""));
    }

    // ---------------------------------------------------------------- the steps
    void ExplainText()
    {
        if (text_.startsWith("'QMR"))
            Info(1, QStringLiteral("'QMR marker: Save writes straight back to this file"));
        else
            Info(0, QStringLiteral("no 'QMR marker at the start: Save asks for a file name first"));
        if (bytes_.size() > text_.size())
            Finding(FindingKind::Nul, lines_.LineOf(text_.size()),
                    QStringLiteral("a NUL byte ends the text; the %1 bytes from it on are not read")
                        .arg(bytes_.size() - text_.size()));
        const std::string_view view(text_.constData(), static_cast<size_t>(text_.size()));
        if (Read::Pos(view, "DATA") == 0 && Read::Pos(view, "data") == 0) {
            if (!text_.trimmed().isEmpty())
                Finding(FindingKind::NoKeyword, 0,
                        QStringLiteral("no \"DATA\" or \"data\" keyword: only values after commas are read"));
            return;
        }
        // What SetText drops before the first keyword, besides the marker line, is never read.
        const qsizetype dropped = replay_.Dropped();
        qsizetype from = text_.startsWith("'QMR") ? lines_.LineEnd(0) + 1 : 0;
        if (dropped > from && !text_.mid(from, dropped - from).trimmed().isEmpty()) {
            const int first = lines_.LineOf(from);
            const int last = lines_.LineOf(dropped - 1);
            Info(0, first == last ? QStringLiteral("text before the first DATA keyword (line %1) is not read").arg(first)
                                  : QStringLiteral("text before the first DATA keyword (lines %1 to %2) is not read")
                                        .arg(first)
                                        .arg(last));
        }
    }

    void ExplainVertexCount()
    {
        int line = 0;
        vertexCount_ = TakeCount(QStringLiteral("vertex count"), MaxVertices, line);
        if (line > 0)
            CompareCountWithLines(QStringLiteral("the vertex count"), "vertex line", vertexCount_, LineKind::Vertex, line);
    }

    void ExplainVertices()
    {
        static const char* const Axis[3] = {"x", "y", "z"};
        vertexLine_.assign(static_cast<size_t>(vertexCount_), 0);
        for (std::int32_t i = 0; i < vertexCount_; ++i) {
            BeginItem(QStringLiteral("vertex %1").arg(i));
            for (int k = 0; k < 3; ++k) {
                const ScannedValue v = Take(false, QStringLiteral("vertex %1 %2").arg(i).arg(Axis[k]), LineKind::Vertex);
                if (v.found && vertexLine_[static_cast<size_t>(i)] == 0)
                    vertexLine_[static_cast<size_t>(i)] = v.line;
            }
        }
    }

    void ExplainFaceCount()
    {
        int line = 0;
        faceCount_ = TakeCount(QStringLiteral("face count"), MaxFaces, line);
        if (line > 0)
            CompareCountWithLines(QStringLiteral("the face count"), "face line", faceCount_, LineKind::Face, line);
    }

    void ExplainFaces()
    {
        for (std::int32_t j = 0; j < faceCount_; ++j)
            ExplainFace(j);
    }

    void ExplainFace(std::int32_t j)
    {
        BeginItem(QStringLiteral("face %1").arg(j));
        const ScannedValue datum = Take(true, QStringLiteral("face %1").arg(j), LineKind::Face);
        bool found = false;  // a corner was read: a face made only of missing values is not explained twice
        int line = datum.line;
        if (datum.found && !datum.text.trimmed().isEmpty())
            Finding(FindingKind::Datum, datum.line,
                    QStringLiteral("%1 stands where face %2's empty datum (the \",\" before \"(\") belongs and is skipped")
                        .arg(Quoted(datum.text.trimmed()), QString::number(j)));

        std::array<std::int32_t, 4> corner{};
        int read = 0;
        for (int k = 0; k < 4; ++k) {
            const ScannedValue v = Take(false, QStringLiteral("face %1 corner %2").arg(j).arg(k), LineKind::Face);
            corner[static_cast<size_t>(k)] = TruncateToInt32(v.value);
            read = k + 1;
            if (v.found) {
                found = true;
                if (line == 0)
                    line = v.line;
                if (!v.error && std::trunc(v.value) != v.value)
                    Finding(FindingKind::Fraction, v.line,
                            QStringLiteral("corner %1 of face %2 is not a whole number and reads as %3")
                                .arg(Quoted(v.text.trimmed()), QString::number(j),
                                     QString::number(corner[static_cast<size_t>(k)])));
                if (k < 2 && v.groupEnd)
                    Finding(FindingKind::GroupEnd, v.line,
                            QStringLiteral("face %1 closes its corner list after %2 corner%3; the values after it are "
                                           "read as the rest of this face")
                                .arg(j)
                                .arg(k + 1)
                                .arg(k == 0 ? "" : "s"));
                if (k == 3 && !v.groupEnd)
                    Finding(FindingKind::GroupEnd, v.line,
                            QStringLiteral("face %1 has no \")\" after its fourth corner: the values after it are read as "
                                           "the next face")
                                .arg(j));
            }
            if (k == 2 && v.groupEnd) {
                corner[3] = corner[2];
                break;
            }
        }
        ClassifyFace(j, corner, read, found, line);
    }

    static QString CornerList(const std::array<std::int32_t, 4>& c, int count)
    {
        QStringList parts;
        for (int k = 0; k < count; ++k)
            parts << QString::number(c[static_cast<size_t>(k)]);
        return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    // What the loader's clean-up makes of the face: dropped for a corner out of range, then the
    // normal form (four distinct corners, or three as (a, b, c, c)), or removed.
    void ClassifyFace(std::int32_t j, std::array<std::int32_t, 4> c, int read, bool found, int line)
    {
        const QString asRead = CornerList(c, read);
        for (const std::int32_t v : c) {
            if (v < 0 || v >= vertexCount_) {
                if (found)
                    Finding(FindingKind::Dropped, line,
                            QStringLiteral("face %1 %2 is dropped: corner %3 is out of range (%4 %5)")
                                .arg(j)
                                .arg(asRead)
                                .arg(v)
                                .arg(vertexCount_)
                                .arg(vertexCount_ == 1 ? "vertex" : "vertices"));
                return;
            }
        }
        std::vector<std::int32_t> distinct;
        for (const std::int32_t v : c)
            if (std::find(distinct.begin(), distinct.end(), v) == distinct.end())
                distinct.push_back(v);
        if (distinct.size() < 3) {
            if (found)
                Finding(FindingKind::Removed, line,
                        QStringLiteral("face %1 %2 has only %3 distinct corner%4 and is removed")
                            .arg(j)
                            .arg(asRead)
                            .arg(distinct.size())
                            .arg(distinct.size() == 1 ? "" : "s"));
            return;
        }
        const bool normalTriangle = distinct.size() == 3 && c[3] == c[2] && c[0] != c[1] && c[1] != c[2] && c[0] != c[2];
        if (distinct.size() == 3 && !normalTriangle && found)
            Finding(FindingKind::Collapsed, line,
                    QStringLiteral("face %1 %2 repeats a corner and becomes the triangle (%3,%4,%5)")
                        .arg(j)
                        .arg(asRead)
                        .arg(distinct[0])
                        .arg(distinct[1])
                        .arg(distinct[2]));
        keptFaces_.push_back(distinct);
    }

    void ExplainUnusedVertices()
    {
        std::vector<bool> used(static_cast<size_t>(vertexCount_), false);
        for (const auto& face : keptFaces_)
            for (const std::int32_t v : face)
                used[static_cast<size_t>(v)] = true;
        keptVertices_ = static_cast<std::int32_t>(std::count(used.begin(), used.end(), true));
        if (vertexCount_ > 0 && keptVertices_ == 0) {
            Finding(FindingKind::Unused, 0,
                    QStringLiteral("no face uses any of the %1 vertices: all are removed").arg(vertexCount_));
            return;
        }
        for (std::int32_t i = 0; i < vertexCount_; ++i)
            if (!used[static_cast<size_t>(i)] && vertexLine_[static_cast<size_t>(i)] > 0)
                Finding(FindingKind::Unused, vertexLine_[static_cast<size_t>(i)],
                        QStringLiteral("vertex %1 is used by no face and is removed").arg(i));
    }

    void ExplainUnreadText()
    {
        if (!lastFound_.found)
            return;
        const ScannedValue extra = replay_.Next(false);
        if (extra.found) {
            int more = 1;
            while (more < UnreadValuesCounted && replay_.Next(false).found)
                ++more;
            Finding(FindingKind::Unread, extra.line,
                    QStringLiteral("text past the last value read: %1%2 more value%3 from %4 on %5 not read")
                        .arg(more >= UnreadValuesCounted ? QStringLiteral("at least ") : QString(),
                             QString::number(more), more == 1 ? QString() : QStringLiteral("s"),
                             Quoted(extra.text.trimmed()), more == 1 ? QStringLiteral("is") : QStringLiteral("are")));
            return;
        }
        qsizetype at = std::min(lastFound_.end, text_.size());
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\r' || text_[at] == '\n'))
            ++at;
        if (at < text_.size()) {
            QByteArray rest = lines_.LineText(at).mid(at - lines_.LineStart(at)).trimmed();
            if (rest.size() > 40)
                rest = rest.left(40) + "...";
            Finding(FindingKind::Unread, lines_.LineOf(at),
                    QStringLiteral("text past the last value read: %1 is not read").arg(Quoted(rest)));
        }
    }

    void ExplainSuppressed()
    {
        for (int kind = 0; kind < FindingKinds; ++kind)
            if (shown_[kind] > ShownPerKind)
                report_.lines << QStringLiteral("... and %1 more %2")
                                     .arg(shown_[kind] - ShownPerKind)
                                     .arg(FindingSummary(static_cast<FindingKind>(kind)));
    }

    void ExplainResult()
    {
        const auto plural = [](std::int32_t n, const char* one, const char* many) {
            return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
        };
        report_.lines << QStringLiteral("reads as %1, %2")
                             .arg(plural(form_.FVertexCount, "vertex", "vertices"),
                                  plural(form_.FFaceCount, "face", "faces"));
        if (form_.FVertexCount != keptVertices_ || form_.FFaceCount != static_cast<std::int32_t>(keptFaces_.size()))
            report_.lines << QStringLiteral("note: the explanation above expected %1 and %2")
                                 .arg(plural(keptVertices_, "vertex", "vertices"),
                                      plural(static_cast<std::int32_t>(keptFaces_.size()), "face", "faces"));
    }

    // Line of the first byte where two texts differ, 0 when they are equal.
    static int FirstDifferentLine(const QByteArray& a, const QByteArray& b)
    {
        if (a == b)
            return 0;
        qsizetype i = 0;
        const qsizetype n = std::min(a.size(), b.size());
        while (i < n && a[i] == b[i])
            ++i;
        return 1 + static_cast<int>(std::count(a.constBegin(), a.constBegin() + i, '\n'));
    }

    void ExplainSave()
    {
        const int plain = FirstDifferentLine(bytes_, form_.BuildListing(false));
        const int numbered = FirstDifferentLine(bytes_, form_.BuildListing(true));
        if (plain == 0)
            report_.lines << QStringLiteral("save: writes the file back unchanged (plain listing)");
        else if (numbered == 0)
            report_.lines << QStringLiteral("save: writes the file back unchanged (line-numbered listing)");
        else if (numbered > plain)
            report_.lines << QStringLiteral("save: changes the file; the line-numbered listing differs from line %1 on").arg(numbered);
        else
            report_.lines << QStringLiteral("save: changes the file; the plain listing differs from line %1 on").arg(plain);
    }

    TForm1& form_;
    const QByteArray& bytes_;
    const QByteArray text_;
    TextLines lines_;
    ScannerReplay replay_;
    ListingCheckReport report_;
    int shown_[FindingKinds] = {};

    ScannedValue lastFound_;
    bool missing_ = false;
    QString item_;             // the item being read
    bool wrongBlock_ = false;  // it has already taken a value from another item's line
    qsizetype countEnd_ = 0;  // where the count just read ends

    std::int32_t vertexCount_ = 0;
    std::vector<int> vertexLine_;  // line of each vertex's first value, 0 when none was found
    std::int32_t faceCount_ = 0;
    std::vector<std::vector<std::int32_t>> keptFaces_;  // distinct corners of every face that survives
    std::int32_t keptVertices_ = 0;
};

}  // namespace

ListingCheckReport ExplainListing(TForm1& form, const QByteArray& bytes)
{
    return Explainer(form, bytes).Run();
}
