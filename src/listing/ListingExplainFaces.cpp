// The listing check's findings on the faces and on what is left over: a datum where none belongs,
// corner lists closed early or late, faces dropped, removed or collapsed by the model's own clean-up,
// vertices no face uses, and text past the last value read.
#include "listing/ListingExplainer.h"

#include "listing/Read.h"
#include "model/Truncate.h"

#include <algorithm>

namespace {

// Caps the counting loop in ExplainUnreadText, so a very long tail costs bounded time; on reaching
// it the message says "at least 100000".
constexpr int UnreadValuesCounted = 100000;

}  // namespace

// A datum opens a face, and nothing marks a face's end, so the arrival of the next datum is what
// classifies the previous one; Ended does it for the last. The per-face state must be reset after
// that classification, which still reads it.
void ListingExplainer::ExplainDatum(const Seen& seen, std::int32_t j, const StagedModel& staged)
{
    if (faceOpen_)
        ClassifyFace(staged);
    faceOpen_ = true;
    face_ = j;
    cornersRead_ = 0;
    cornerFound_ = false;
    faceLine_ = seen.line;
    BeginItem({"face", j});
    // Passing true for skip suppresses the clamp finding, since the datum's value is not used.
    ExplainValue(seen, true, {"face", j}, LineKind::Face);
    // An empty or blank datum is the normal form. Anything else was consumed in the datum's place,
    // so a corner written there is lost to the face.
    if (seen.v.found && !seen.text.trimmed().isEmpty())
        report_.Finding(FindingKind::Datum, seen.line, [&] {
            return QStringLiteral("%1 stands where face %2's empty datum (the \",\" before \"(\") belongs and is skipped")
                .arg(Quoted(seen.text.trimmed()), QString::number(j));
        });
}

// Sets cornersRead_ before the found test, so the first missing corner still appears in the face's
// corner list; Value raises it for the missing ones after that.
void ListingExplainer::ExplainCorner(const Seen& seen, std::int32_t j, int k)
{
    ExplainValue(seen, false, {"face", j, "corner", k}, LineKind::Face);
    cornersRead_ = k + 1;
    if (!seen.v.found)
        return;
    // Lets ClassifyFace report on this face. With no corner found at all, the missing-value
    // finding already covers it.
    cornerFound_ = true;
    if (faceLine_ == 0)
        faceLine_ = seen.line;
    // 2.0 passes, 2.7 is reported. A value in error is left out, having been reported by
    // ExplainValue.
    if (!seen.v.error && std::trunc(seen.v.value) != seen.v.value)
        report_.Finding(FindingKind::Fraction, seen.line, [&] {
            return QStringLiteral("corner %1 of face %2 is not a whole number and reads as %3")
                .arg(Quoted(seen.text.trimmed()), QString::number(j),
                QString::number(TruncateToInt32(seen.v.value)));
        });
    // k counts from 0, so a close at k = 0 or 1 means one or two corners. A close at k = 2 gives
    // no finding: three corners are accepted here.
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

// Runs the clean-up rules on one staged face. The surviving form is stored before the early
// return, because ExplainUnusedVertices needs it even from faces that give no finding.
void ListingExplainer::ClassifyFace(const StagedModel& staged)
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
        // Counts the corners whose first occurrence is themselves: 5 5 7 5 gives 2. The lambda
        // must take its argument by reference, because it compares addresses within c.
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

// Needs keptFaces_ complete, so it must run after the last ClassifyFace; otherwise vertices of the
// last face could be reported as unused.
void ListingExplainer::ExplainUnusedVertices(std::int32_t vertexCount)
{
    const std::vector<bool> kept = KeptVertices(vertexCount, keptFaces_);
    // One finding stands for the whole list when nothing is kept. The test for a count above 0
    // matters because none_of is true for an empty range.
    if (vertexCount > 0 && std::none_of(kept.begin(), kept.end(), [](bool k) { return k; })) {
        report_.Finding(FindingKind::Unused, 0, [&] {
            return QStringLiteral("no face uses any of the %1 vertices: all are removed").arg(vertexCount);
        });
        return;
    }
    // A line of 0 means that no coordinate of the vertex was found, so there is no place to point
    // to and it is passed over.
    for (std::int32_t i = 0; i < vertexCount; ++i)
        if (!kept[static_cast<size_t>(i)] && vertexLine_[static_cast<size_t>(i)] > 0)
            report_.Finding(FindingKind::Unused, vertexLine_[static_cast<size_t>(i)], [&] {
                return QStringLiteral("vertex %1 is used by no face and is removed").arg(i);
            });
}

// Carries on with the loader's own scanner from where the load stopped, so the values counted here
// are those the load left behind.
void ListingExplainer::ExplainUnreadText(Read& scanner)
{
    if (!lastFound_.v.found)
        return;
    const Seen extra = Look(NextTraced(scanner, false, dropped_));
    if (extra.v.found) {
        int more = 1;
        // more starts at 1 for the value held in extra. The limit is tested first, so no further
        // value is scanned once it is reached.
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
    // No value is left, yet there may be text the scanner cannot take as one. The search starts at
    // the end of the last value, held within the text, and passes over blanks and line ends.
    qsizetype at = std::min(lastFound_.v.end, text_.size());
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\r' || text_[at] == '\n'))
        ++at;
    if (at < text_.size())
        report_.Finding(FindingKind::Unread, lines_.LineOf(at), [&] {
            return QStringLiteral("text past the last value read: %1 is not read")
                .arg(Quoted(lines_.LineText(at).sliced(at - lines_.LineStart(at)).trimmed()));
        });
}
