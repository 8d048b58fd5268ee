// The listing check: the editor's own load runs with a visitor that hears every value the
// loader takes, says where it came from and what the load made of it; faces and vertices are
// classified by the model's own clean-up passes run on a copy.
#include "listing/ListingCheck.h"

#include "app/TForm1.h"
#include "listing/ListingCleanup.h"
#include "listing/ListingFile.h"
#include "listing/ListingFindings.h"
#include "listing/ListingLines.h"
#include "listing/ListingScan.h"
#include "listing/ListingTag.h"
#include "listing/Read.h"
#include "platform/Truncate.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr int UnreadValuesCounted = 100000;

// How messages name a value or an item ("vertex 3 x", "face 2 corner 1", "the vertex count"),
// spelled out only when a message needs it: most values have none, and a full listing has
// thousands of them.
struct Named {
    const char* what = "";         // "vertex", "face", or a whole name such as "vertex count"
    std::int32_t item = -1;        // the vertex or face, -1 for none
    const char* detail = nullptr;  // "x", "corner", ...
    int index = -1;                // the corner, -1 for none

    QString Text() const
    {
        QString text = QString::fromLatin1(what);
        if (item >= 0)
            text += QLatin1Char(' ') + QString::number(item);
        if (detail)
            text += QLatin1Char(' ') + QString::fromLatin1(detail);
        if (index >= 0)
            text += QLatin1Char(' ') + QString::number(index);
        return text;
    }
};

// The value as the scanner converts it, before the clamp.
bool ParseValue(QByteArray text, float& value)
{
    if (const qsizetype close = text.indexOf(')'); close >= 0)
        text.remove(close, 1);
    if (const qsizetype open = text.indexOf('('); open >= 0)
        text.remove(open, 1);
    return Read::ParseNumber(std::string_view(text.constData(), static_cast<size_t>(text.size())), value);
}

// A value the loader took, with its line and its text as written.
struct Seen {
    ScannedValue v;
    int line = 0;      // 1-based line of its text, 0 when it was not found
    QByteArray text;   // without its terminator
};

class Explainer : public ListingScanVisitor {
public:
    Explainer(TForm1& form, const QByteArray& bytes)
        : form_(form), bytes_(bytes), text_(ListingText(bytes)), lines_(text_)
    {
    }

    ListingCheckReport Run()
    {
        form_.LoadListing(bytes_, nullptr, this);
        report_.SumUpHidden();
        ExplainResult();
        ExplainSave();
        return report_.Close();
    }

    void Began(qsizetype dropped) override
    {
        dropped_ = dropped;
        ExplainText();
    }

    void Value(const ListingValue& value, const StagedModel& staged) override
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

    void Ended(Read& scanner, const StagedModel& staged) override
    {
        if (faceOpen_)
            ClassifyFace(staged);
        ExplainUnusedVertices(staged.vertexCount);
        ExplainUnreadText(scanner);
    }

private:
    Seen Look(const ScannedValue& v)
    {
        Seen seen{v, 0, {}};
        if (v.found) {
            seen.line = lines_.LineOf(v.start);
            seen.text = text_.mid(v.start, v.end - v.start);
        }
        return seen;
    }

    // ---------------------------------------------------------------- the text
    void ExplainText()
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
            if (!text_.trimmed().isEmpty())
                report_.Finding(FindingKind::NoKeyword, 0, [&] {
                    return QStringLiteral("no \"DATA\" or \"data\" keyword: only values after commas are read");
                });
            return;
        }
        // What the scanner drops before the first keyword, besides the marker line, is never read.
        const qsizetype from = text_.startsWith(ListingTag) ? lines_.LineEnd(0) + 1 : 0;
        if (dropped_ > from && !text_.mid(from, dropped_ - from).trimmed().isEmpty()) {
            const int first = lines_.LineOf(from);
            const int last = lines_.LineOf(dropped_ - 1);
            report_.Info(0, first == last
                                ? QStringLiteral("text before the first DATA keyword (line %1) is not read").arg(first)
                                : QStringLiteral("text before the first DATA keyword (lines %1 to %2) is not read")
                                      .arg(first)
                                      .arg(last));
        }
    }

    // ---------------------------------------------------------------- any value
    // Starts the next item of the listing (a count, a vertex, a face), as messages name it.
    void BeginItem(const Named& item)
    {
        item_ = item;
        wrongBlock_ = false;
    }

    // The findings any value can have. role names it in messages; expected is the line shape it
    // belongs on.
    void ExplainValue(const Seen& seen, bool skip, const Named& role, LineKind expected)
    {
        if (!seen.v.found) {
            ExplainMissing(role);
            return;
        }
        lastFound_ = seen;
        if (seen.v.error)
            report_.Finding(FindingKind::NotNumber, seen.line, [&] {
                return QStringLiteral("%1 is not a number and reads as 0 (%2)").arg(Quoted(seen.text.trimmed()), role.Text());
            });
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
        if (!wrongBlock_ && kind != expected &&
            (kind == LineKind::Count || kind == LineKind::Vertex || kind == LineKind::Face)) {
            wrongBlock_ = true;
            report_.Finding(FindingKind::WrongBlock, seen.line, [&] {
                return QStringLiteral("%1 is read from %2").arg(item_.Text(), KindName(kind));
            });
        }
    }

    // Once: the first value asked for where nothing is left.
    void ExplainMissing(const Named& role)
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

    // ---------------------------------------------------------------- counts
    void ExplainCount(const Seen& seen, bool vertices, std::int32_t count)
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
        float written = 0.0f;
        const bool number = !seen.v.error && ParseValue(seen.text, written);
        const QString shown = Shown(seen.text.trimmed());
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
        if (vertices)
            vertexLine_.assign(static_cast<size_t>(count), 0);
        CompareCountWithLines(seen, QStringLiteral("the ") + role, vertices ? "vertex line" : "face line", count,
                              vertices ? LineKind::Vertex : LineKind::Face);
    }

    void CompareCountWithLines(const Seen& seen, const QString& role, const char* lineName, std::int32_t count,
                               LineKind kind)
    {
        std::int32_t listed = 0;
        int first = 0, last = 0;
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

    // ---------------------------------------------------------------- vertices
    void ExplainCoordinate(const Seen& seen, std::int32_t i, int axis)
    {
        static const char* const Axis[3] = {"x", "y", "z"};
        if (axis == 0)
            BeginItem({"vertex", i});
        ExplainValue(seen, false, {"vertex", i, Axis[axis]}, LineKind::Vertex);
        if (seen.v.found && vertexLine_[static_cast<size_t>(i)] == 0)
            vertexLine_[static_cast<size_t>(i)] = seen.line;
    }

    // ---------------------------------------------------------------- faces
    void ExplainDatum(const Seen& seen, std::int32_t j, const StagedModel& staged)
    {
        if (faceOpen_)
            ClassifyFace(staged);
        faceOpen_ = true;
        face_ = j;
        cornersRead_ = 0;
        cornerFound_ = false;
        faceLine_ = seen.line;
        BeginItem({"face", j});
        ExplainValue(seen, true, {"face", j}, LineKind::Face);
        if (seen.v.found && !seen.text.trimmed().isEmpty())
            report_.Finding(FindingKind::Datum, seen.line, [&] {
                return QStringLiteral("%1 stands where face %2's empty datum (the \",\" before \"(\") belongs and is skipped")
                    .arg(Quoted(seen.text.trimmed()), QString::number(j));
            });
    }

    void ExplainCorner(const Seen& seen, std::int32_t j, int k)
    {
        ExplainValue(seen, false, {"face", j, "corner", k}, LineKind::Face);
        cornersRead_ = k + 1;
        if (!seen.v.found)
            return;
        cornerFound_ = true;
        if (faceLine_ == 0)
            faceLine_ = seen.line;
        if (!seen.v.error && std::trunc(seen.v.value) != seen.v.value)
            report_.Finding(FindingKind::Fraction, seen.line, [&] {
                return QStringLiteral("corner %1 of face %2 is not a whole number and reads as %3")
                    .arg(Quoted(seen.text.trimmed()), QString::number(j),
                    QString::number(TruncateToInt32(seen.v.value)));
            });
        if (k < 2 && seen.v.groupEnd)
            report_.Finding(FindingKind::GroupEnd, seen.line, [&] {
                return QStringLiteral("face %1 closes its corner list after %2 corner%3; the values after it are "
                    "read as the rest of this face")
                    .arg(j)
                    .arg(k + 1)
                    .arg(k == 0 ? "" : "s");
            });
        if (k == 3 && !seen.v.groupEnd)
            report_.Finding(FindingKind::GroupEnd, seen.line, [&] {
                return QStringLiteral("face %1 has no \")\" after its fourth corner: the values after it are read as "
                    "the next face")
                    .arg(j);
            });
    }

    // What the load makes of the face just read.
    void ClassifyFace(const StagedModel& staged)
    {
        faceOpen_ = false;
        const std::int32_t* c = staged.faces[face_];
        const FaceOutcome outcome = CleanedFace(c, staged.vertexCount);
        if (outcome.fate == FaceFate::Kept || outcome.fate == FaceFate::Collapsed)
            keptFaces_.push_back(outcome.cleaned);
        if (!cornerFound_ || outcome.fate == FaceFate::Kept)
            return;
        const auto face = [&] { return QStringLiteral("face %1 %2").arg(face_).arg(CornerList(c, cornersRead_)); };
        if (outcome.fate == FaceFate::Dropped) {
            report_.Finding(FindingKind::Dropped, faceLine_, [&] {
                return QStringLiteral("%1 is dropped: corner %2 is out of range (%3)")
                    .arg(face())
                    .arg(outcome.badCorner)
                    .arg(Plural(staged.vertexCount, "vertex", "vertices"));
            });
        } else if (outcome.fate == FaceFate::Removed) {
            const auto distinct = std::count_if(c, c + 4, [c](const std::int32_t& v) { return std::find(c, &v, v) == &v; });
            report_.Finding(FindingKind::Removed, faceLine_, [&] {
                return QStringLiteral("%1 has only %2 distinct corner%3 and is removed")
                    .arg(face())
                    .arg(distinct)
                    .arg(distinct == 1 ? "" : "s");
            });
        } else {
            report_.Finding(FindingKind::Collapsed, faceLine_, [&] {
                return QStringLiteral("%1 repeats a corner and becomes the triangle %2")
                    .arg(face(), CornerList(outcome.cleaned.data(), 3));
            });
        }
    }

    // ---------------------------------------------------------------- what is left over
    void ExplainUnusedVertices(std::int32_t vertexCount)
    {
        const std::vector<bool> kept = KeptVertices(vertexCount, keptFaces_);
        if (vertexCount > 0 && std::none_of(kept.begin(), kept.end(), [](bool k) { return k; })) {
            report_.Finding(FindingKind::Unused, 0, [&] {
                return QStringLiteral("no face uses any of the %1 vertices: all are removed").arg(vertexCount);
            });
            return;
        }
        for (std::int32_t i = 0; i < vertexCount; ++i)
            if (!kept[static_cast<size_t>(i)] && vertexLine_[static_cast<size_t>(i)] > 0)
                report_.Finding(FindingKind::Unused, vertexLine_[static_cast<size_t>(i)], [&] {
                    return QStringLiteral("vertex %1 is used by no face and is removed").arg(i);
                });
    }

    void ExplainUnreadText(Read& scanner)
    {
        if (!lastFound_.v.found)
            return;
        const Seen extra = Look(NextTraced(scanner, false, dropped_));
        if (extra.v.found) {
            int more = 1;
            while (more < UnreadValuesCounted && NextTraced(scanner, false, dropped_).found)
                ++more;
            report_.Finding(FindingKind::Unread, extra.line, [&] {
                return QStringLiteral("text past the last value read: %1%2 more value%3 from %4 on %5 not read")
                    .arg(more >= UnreadValuesCounted ? QStringLiteral("at least ") : QString(),
                    QString::number(more), more == 1 ? QString() : QStringLiteral("s"),
                    Quoted(extra.text.trimmed()), more == 1 ? QStringLiteral("is") : QStringLiteral("are"));
            });
            return;
        }
        qsizetype at = std::min(lastFound_.v.end, text_.size());
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\r' || text_[at] == '\n'))
            ++at;
        if (at < text_.size())
            report_.Finding(FindingKind::Unread, lines_.LineOf(at), [&] {
                return QStringLiteral("text past the last value read: %1 is not read")
                    .arg(Quoted(lines_.LineText(at).mid(at - lines_.LineStart(at)).trimmed()));
            });
    }

    // ---------------------------------------------------------------- the result
    void ExplainResult()
    {
        report_.Plain(QStringLiteral("reads as %1, %2")
                          .arg(Plural(form_.FVertexCount, "vertex", "vertices"), Plural(form_.FFaceCount, "face", "faces")));
    }

    void ExplainSave()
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

    TForm1& form_;
    const QByteArray& bytes_;
    const QByteArray text_;
    ListingLines lines_;
    ListingFindings report_;
    qsizetype dropped_ = 0;    // bytes before the first keyword, never read

    Seen lastFound_;
    bool missing_ = false;
    Named item_;               // the item being read
    bool wrongBlock_ = false;  // it has already taken a value from another item's line

    std::vector<int> vertexLine_;  // line of each vertex's first value, 0 when none was found

    bool faceOpen_ = false;    // a face is being read
    std::int32_t face_ = 0;
    int cornersRead_ = 0;
    bool cornerFound_ = false; // a corner was read: a face made only of missing values is not explained twice
    int faceLine_ = 0;
    std::vector<Corners> keptFaces_;  // every face that survives, cleaned
};

}  // namespace

ListingCheckReport ExplainListing(TForm1& form, const QByteArray& bytes)
{
    return Explainer(form, bytes).Run();
}
