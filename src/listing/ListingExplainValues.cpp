// The listing check's findings on any value and on the counts: not a number, clamped, read from
// another item's line, missing, out of range, and a count that the lines after it do not match.
#include "listing/ListingExplainer.h"

#include "listing/Read.h"

#include <cmath>
#include <string_view>

namespace {

// The value as the scanner converts it, before the clamp.
bool ParseValue(QByteArray text, float& value)
{
    // Removes at most one of each bracket, so "(12" and "7)" parse as 12 and 7. The text is taken
    // by value, which leaves the caller's copy whole for quoting.
    if (const qsizetype close = text.indexOf(')'); close >= 0)
        text.remove(close, 1);
    if (const qsizetype open = text.indexOf('('); open >= 0)
        text.remove(open, 1);
    return Read::ParseNumber(std::string_view(text.constData(), static_cast<size_t>(text.size())), value);
}

}  // namespace

// Called at the first value of each item. It re-arms the wrong-block finding, so a vertex whose
// three coordinates stand on a face line is reported once, not three times.
void ListingExplainer::BeginItem(const Named& item)
{
    item_ = item;
    wrongBlock_ = false;
}

// The checks shared by counts, coordinates, datums and corners. role names the single value in
// messages, while item_ names the whole item for the wrong-block finding.
void ListingExplainer::ExplainValue(const Seen& seen, bool skip, const Named& role, LineKind expected)
{
    if (!seen.v.found) {
        ExplainMissing(role);
        return;
    }
    // Kept for two later uses: ExplainMissing names the line after which values ran out, and
    // ExplainUnreadText starts its search at this value's end.
    lastFound_ = seen;
    if (seen.v.error)
        report_.Finding(FindingKind::NotNumber, seen.line, [&] {
            return QStringLiteral("%1 is not a number and reads as 0 (%2)").arg(Quoted(seen.text.trimmed()), role.Text());
        });
    // Written 1024 and written 2000 both arrive as 1024, so the text is parsed again to tell them
    // apart: only the second exceeds the limit and is reported. The parse runs only for values
    // standing exactly at the limit.
    float written = 0.0f;
    // Counts explain their own limit; only a value the clamp reached can be written beyond it.
    if (!skip && !seen.v.error && expected != LineKind::Count && std::fabs(seen.v.value) == Read::ValueLimit &&
        ParseValue(seen.text, written) && std::fabs(written) > Read::ValueLimit)
        report_.Finding(FindingKind::Clamped, seen.line, [&] {
            return QStringLiteral("%1 is beyond ±1024 and reads as %2 (%3)")
                .arg(Shown(seen.text.trimmed()), Number(seen.v.value), role.Text());
        });
    // Once per item: the first of its values that stands on a line of another item's shape.
    const LineKind kind = lines_.KindAt(seen.v.start);
    // A line whose shape is none of these three gives no finding, as it cannot be said to belong
    // to another item.
    if (!wrongBlock_ && kind != expected &&
        (kind == LineKind::Count || kind == LineKind::Vertex || kind == LineKind::Face)) {
        wrongBlock_ = true;
        report_.Finding(FindingKind::WrongBlock, seen.line, [&] {
            return QStringLiteral("%1 is read from %2").arg(item_.Text(), KindName(kind));
        });
    }
}

// Reports only the first missing value. Setting missing_ also makes Value drop the later ones
// before they get here.
void ListingExplainer::ExplainMissing(const Named& role)
{
    if (missing_)
        return;
    missing_ = true;
    if (lastFound_.v.found)
        report_.Finding(FindingKind::Missing, lastFound_.line, [&] {
            return QStringLiteral("no further value can be read after this line; %1 and every value after "
                "it read as 0")
                .arg(role.Text());
        });
    else
        report_.Finding(FindingKind::Missing, 0, [&] {
            return QStringLiteral("the text holds no values; %1 and every value after it read as 0").arg(role.Text());
        });
}

// count is what the load staged, while the text shows what was written; the findings explain the
// difference between the two.
void ListingExplainer::ExplainCount(const Seen& seen, bool vertices, std::int32_t count)
{
    const Named name{vertices ? "vertex count" : "face count"};
    const QString role = name.Text();
    const std::int32_t limit = vertices ? MaxVertices : MaxFaces;
    BeginItem({vertices ? "the vertex count" : "the face count"});
    const qsizetype mark = report_.Mark();  // the count itself goes before its findings
    ExplainValue(seen, false, name, LineKind::Count);
    if (!seen.v.found)
        return;
    report_.InsertInfo(mark, seen.line, QStringLiteral("%1 %2").arg(role).arg(count));
    // The range tests need the number as written, because seen.v.value may already be clamped: a
    // count of 5000 would look like 1024.
    float written = 0.0f;
    const bool number = !seen.v.error && ParseValue(seen.text, written);
    const QString shown = Shown(seen.text.trimmed());
    // At most one of these three findings is given, the negative one first, so -2.5 is reported as
    // negative and not as a fraction. The limit is compared after truncation, so half a unit above
    // it does not count as more.
    if (number && written < 0)
        report_.Finding(FindingKind::CountRange, seen.line, [&] {
            return QStringLiteral("%1 %2 is negative and reads as 0").arg(role, shown);
        });
    else if (number && std::trunc(written) > static_cast<float>(limit))
        report_.Finding(FindingKind::CountRange, seen.line, [&] {
            return QStringLiteral("%1 %2 is more than %3: %3 are read").arg(role, shown, QString::number(limit));
        });
    else if (number && std::trunc(seen.v.value) != seen.v.value)
        report_.Finding(FindingKind::Fraction, seen.line, [&] {
            return QStringLiteral("%1 %2 is not a whole number and reads as %3")
                .arg(role, shown, QString::number(count));
        });
    // Sized here, before any coordinate arrives, because ExplainCoordinate and
    // ExplainUnusedVertices index it without a check. 0 stands for no line yet.
    if (vertices)
        vertexLine_.assign(static_cast<size_t>(count), 0);
    CompareCountWithLines(seen, QStringLiteral("the ") + role, vertices ? "vertex line" : "face line", count,
                          vertices ? LineKind::Vertex : LineKind::Face);
}

void ListingExplainer::CompareCountWithLines(const Seen& seen, const QString& role, const char* lineName, std::int32_t count,
                                             LineKind kind)
{
    std::int32_t listed = 0;
    int first = 0, last = 0;
    // CountShapeAfter fills listed, first and last, so it has to run before listed is compared.
    // Nothing is reported when the count does not end on a count-shaped line.
    if (lines_.KindAt(seen.v.end) != LineKind::Count || !lines_.CountShapeAfter(seen.v.end, kind, listed, first, last) ||
        listed == count)
        return;
    const QString where = listed == 0   ? QString()
                          : first == last ? QStringLiteral(" (line %1)").arg(first)
                                          : QStringLiteral(" (lines %1 to %2)").arg(first).arg(last);
    report_.Finding(FindingKind::CountMismatch, seen.line, [&] {
        return QStringLiteral("%1 is %2, but %3 %4%5 follow%6")
            .arg(role)
            .arg(count)
            .arg(listed == 0 ? QStringLiteral("no") : QString::number(listed))
            .arg(QString::fromLatin1(lineName) + (listed == 1 ? "" : "s"))
            .arg(where)
            .arg(listed == 1 ? "s" : "");
    });
}

void ListingExplainer::ExplainCoordinate(const Seen& seen, std::int32_t i, int axis)
{
    static const char* const Axis[3] = {"x", "y", "z"};
    // Only x begins the item, so y and z share its wrong-block flag.
    if (axis == 0)
        BeginItem({"vertex", i});
    ExplainValue(seen, false, {"vertex", i, Axis[axis]}, LineKind::Vertex);
    // Keeps the line of the first coordinate found, so a vertex spread over several lines is
    // reported at its start.
    if (seen.v.found && vertexLine_[static_cast<size_t>(i)] == 0)
        vertexLine_[static_cast<size_t>(i)] = seen.line;
}
