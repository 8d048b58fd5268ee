// The listing check: the editor's own load runs with a visitor that hears every value the
// loader takes, says where it came from and what the load made of it; faces and vertices are
// classified by the model's own clean-up passes run on a copy. Here, the check's course: the text
// before the values, each value handed on as what it is, and the result and the save at the end.
#include "listing/ListingCheck.h"

#include "app/TForm1.h"
#include "listing/ListingExplainer.h"
#include "listing/ListingFile.h"
#include "listing/ListingTag.h"
#include "listing/Read.h"

#include <string_view>

ListingCheckReport ExplainListing(TForm1& form, const QByteArray& bytes)
{
    return ListingExplainer(form, bytes).Run();
}

ListingExplainer::ListingExplainer(TForm1& form, const QByteArray& bytes)
    : form_(form), bytes_(bytes), text_(ListingText(bytes)), lines_(text_)
{
}

ListingCheckReport ListingExplainer::Run()
{
    form_.LoadListing(bytes_, nullptr, this);
    report_.SumUpHidden();
    ExplainResult();
    ExplainSave();
    return report_.Close();
}

void ListingExplainer::Began(qsizetype dropped)
{
    dropped_ = dropped;
    ExplainText();
}

void ListingExplainer::Value(const ListingValue& value, const StagedModel& staged)
{
    // Once nothing is left within reach, every later value is missing as well: the first
    // missing one was explained, a face still open is classified at the end (its corner list
    // names the missing corners too), and the rest (up to thousands of them when a short text
    // gives large counts) add nothing.
    if (!value.scanned.found && missing_) {
        if (value.part == ListingPart::Corner && faceOpen_ && value.item == face_)
            cornersRead_ = value.component + 1;
        return;
    }
    const Seen seen = Look(value.scanned);
    switch (value.part) {
    case ListingPart::VertexCount: ExplainCount(seen, true, staged.vertexCount); break;
    case ListingPart::Coordinate: ExplainCoordinate(seen, value.item, value.component); break;
    case ListingPart::FaceCount: ExplainCount(seen, false, staged.faceCount); break;
    case ListingPart::Datum: ExplainDatum(seen, value.item, staged); break;
    case ListingPart::Corner: ExplainCorner(seen, value.item, value.component); break;
    }
}

void ListingExplainer::Ended(Read& scanner, const StagedModel& staged)
{
    if (faceOpen_)
        ClassifyFace(staged);
    ExplainUnusedVertices(staged.vertexCount);
    ExplainUnreadText(scanner);
}

ListingExplainer::Seen ListingExplainer::Look(const ScannedValue& v)
{
    Seen seen{v, 0, {}};
    if (v.found) {
        seen.line = lines_.LineOf(v.start);
        seen.text = text_.mid(v.start, v.end - v.start);
    }
    return seen;
}

void ListingExplainer::ExplainText()
{
    if (text_.startsWith(ListingTag))
        report_.Info(1, QStringLiteral("'QMR marker: Save writes straight back to this file"));
    else
        report_.Info(0, QStringLiteral("no 'QMR marker at the start: Save asks for a file name first"));
    if (bytes_.size() > text_.size())
        report_.Finding(FindingKind::Nul, lines_.LineOf(text_.size()), [&] {
            return QStringLiteral("a NUL byte ends the text; the %1 bytes from it on are not read")
                .arg(bytes_.size() - text_.size());
        });
    const std::string_view view(text_.constData(), static_cast<size_t>(text_.size()));
    if (Read::Pos(view, "DATA") == 0 && Read::Pos(view, "data") == 0) {
        if (!QByteArrayView(text_).trimmed().isEmpty())
            report_.Finding(FindingKind::NoKeyword, 0, [&] {
                return QStringLiteral("no \"DATA\" or \"data\" keyword: only values after commas are read");
            });
        return;
    }
    // What the scanner drops before the first keyword, besides the marker line, is never read.
    const qsizetype from = text_.startsWith(ListingTag) ? lines_.LineEnd(0) + 1 : 0;
    if (dropped_ > from && !QByteArrayView(text_).sliced(from, dropped_ - from).trimmed().isEmpty()) {
        const int first = lines_.LineOf(from);
        const int last = lines_.LineOf(dropped_ - 1);
        report_.Info(0, first == last
                            ? QStringLiteral("text before the first DATA keyword (line %1) is not read").arg(first)
                            : QStringLiteral("text before the first DATA keyword (lines %1 to %2) is not read")
                                  .arg(first)
                                  .arg(last));
    }
}

void ListingExplainer::ExplainResult()
{
    report_.Plain(QStringLiteral("reads as %1, %2")
                      .arg(Plural(form_.FVertexCount, "vertex", "vertices"), Plural(form_.FFaceCount, "face", "faces")));
}

void ListingExplainer::ExplainSave()
{
    const int plain = ListingLines::FirstDifferentLine(bytes_, form_.BuildListing(false));
    const int numbered = ListingLines::FirstDifferentLine(bytes_, form_.BuildListing(true));
    if (plain == 0)
        report_.Plain(QStringLiteral("save: writes the file back unchanged (plain listing)"));
    else if (numbered == 0)
        report_.Plain(QStringLiteral("save: writes the file back unchanged (line-numbered listing)"));
    else if (numbered > plain)
        report_.Plain(QStringLiteral("save: changes the file; the line-numbered listing differs from line %1 on").arg(numbered));
    else
        report_.Plain(QStringLiteral("save: changes the file; the plain listing differs from line %1 on").arg(plain));
}
