// The listing check's report: findings by kind, a cut per kind, terminal-safe quotes.
#include "listing/ListingFindings.h"

#include "dialogs/PrintableText.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr int ShownPerKind = 10;  // findings of one kind shown before they are summed up

// The words finish "... and N more", hence the plurals; kinds without a case share "findings".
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
QString Decoded(QByteArrayView text)
{
    // Finding the codec is a lookup by name; one decoder, reset for every text, serves them all.
    thread_local QStringDecoder decoder("Shift_JIS");
    if (!decoder.isValid())
        return QString::fromLatin1(text);
    decoder.resetState();
    return decoder(text);
}

}  // namespace

void ListingFindings::Info(int line, const QString& text) { report_.lines << Located(line, text); }

// The total grows even for findings that are not shown, so Close reports them all.
bool ListingFindings::Count(FindingKind kind)
{
    ++report_.findings;
    // The old count is compared: findings one to ten see 0 to 9 and are shown, the eleventh sees
    // 10 and is not.
    return counted_[static_cast<int>(kind)]++ < ShownPerKind;
}

// Inserting moves later lines down by one, so marks beyond this one no longer point where they
// did.
void ListingFindings::InsertInfo(qsizetype mark, int line, const QString& text)
{
    report_.lines.insert(mark, Located(line, text));
}

// Belongs after the last finding and before Close; 13 dropped faces give "... and 3 more faces
// dropped".
void ListingFindings::SumUpHidden()
{
    for (int kind = 0; kind < Kinds; ++kind)
        if (counted_[kind] > ShownPerKind)
            report_.lines << QStringLiteral("... and %1 more %2")
                                 .arg(counted_[kind] - ShownPerKind)
                                 .arg(FindingSummary(static_cast<FindingKind>(kind)));
}

// Appends the closing line on each call and returns a copy, so it should be called once, last.
ListingCheckReport ListingFindings::Close()
{
    const int n = report_.findings;
    report_.lines << (n == 0 ? QStringLiteral("clean") : n == 1 ? QStringLiteral("1 finding")
                                                                : QStringLiteral("%1 findings").arg(n));
    return report_;
}

// The text goes in after the number, so a percent sign quoted from the listing is not taken for a
// placeholder.
QString ListingFindings::Located(int line, const QString& text)
{
    return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(text) : text;
}

QString Shown(QByteArrayView text)
{
    // Every byte or byte pair decodes to at least one character, so this many bytes reach well
    // past the cut: the shown part is the same as the whole text's, and a line of 64 MiB is not
    // decoded to show 40 characters of it.
    constexpr qsizetype DecodedBytes = 16 * (QuotedWordLimit + 1);
    return QString::fromUtf8(PrintableText(Decoded(text.first(std::min(text.size(), DecodedBytes))).toUtf8()));
}

QString Quoted(QByteArrayView text) { return QLatin1Char('"') + Shown(text) + QLatin1Char('"'); }

const char* KindName(LineKind kind)
{
    switch (kind) {
    case LineKind::Count: return "a count line";
    case LineKind::Vertex: return "a vertex line";
    case LineKind::Face: return "a face line";
    default: return "a line";
    }
}

// Nine significant digits tell any two different floats apart; 0.1f shows as 0.100000001.
QString Number(float value) { return QString::number(static_cast<double>(value), 'g', 9); }

QString Plural(std::int32_t n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// c must hold at least count corners; a count of 0 gives "()".
QString CornerList(const std::int32_t* c, int count)
{
    QStringList parts;
    for (int k = 0; k < count; ++k)
        parts << QString::number(c[k]);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}
