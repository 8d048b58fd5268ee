// The loader's scan: one scanner, the listing's order of values, counts limited to the capacity.
#include "listing/ListingScan.h"

#include "listing/Read.h"
#include "model/Truncate.h"

#include <algorithm>
#include <string_view>

namespace {

// The scanner and the visitor watching it, if any.
class Scan {
public:
    Scan(const QByteArray& text, StagedModel& staged, ListingScanVisitor* visitor)
        : staged_(staged), visitor_(visitor)
    {
        scanner_.SetText(std::string_view(text.constData(), static_cast<size_t>(text.size())));
        // SetText appended CR LF and dropped everything before the first keyword.
        dropped_ = text.size() + 2 - static_cast<qsizetype>(scanner_.FText.size());
        if (visitor_)
            visitor_->Began(dropped_);
    }

    void Run()
    {
        staged_.vertexCount = TakeCount(ListingPart::VertexCount, MaxVertices);
        for (std::int32_t i = 0; i < staged_.vertexCount && Listening(); ++i)
            TakeVertex(i);
        staged_.faceCount = TakeCount(ListingPart::FaceCount, MaxFaces);
        for (std::int32_t j = 0; j < staged_.faceCount && Listening(); ++j)
            TakeFace(j);
        if (visitor_)
            visitor_->Ended(scanner_, staged_);
    }

private:
    // A count as the loader takes it: truncated, then limited to 0 .. limit.
    std::int32_t TakeCount(ListingPart part, std::int32_t limit)
    {
        const ScannedValue v = Next(false);
        const std::int32_t count = std::clamp(TruncateToInt32(v.value), 0, limit);
        (part == ListingPart::VertexCount ? staged_.vertexCount : staged_.faceCount) = count;
        Tell(part, 0, 0, v);
        return count;
    }

    void TakeVertex(std::int32_t i)
    {
        float* const axis[3] = {staged_.x, staged_.y, staged_.z};
        for (int k = 0; k < 3; ++k) {
            const ScannedValue v = Next(false);
            axis[k][i] = v.value;
            Tell(ListingPart::Coordinate, i, k, v);
        }
    }

    void TakeFace(std::int32_t j)
    {
        std::int32_t* corner = staged_.faces[j];
        Tell(ListingPart::Datum, j, 0, Next(true));  // the empty datum between "DATA" and "("
        for (int k = 0; k < 4; ++k) {
            const ScannedValue v = Next(false);
            corner[k] = TruncateToInt32(v.value);
            Tell(ListingPart::Corner, j, k, v);
            if (k == 2 && v.groupEnd) {
                corner[3] = corner[2];
                break;
            }
        }
    }

    // Once nothing is left within reach, every later value reads as 0, which is what the staged
    // model already holds; only a visitor still hears them one by one.
    bool Listening() const { return !exhausted_ || visitor_ != nullptr; }

    // Only a visitor needs to know where a value stood. A read that finds no value within reach
    // leaves the scanner where it was, so every later read would walk the same window to the same
    // empty result: a short file with large counts takes that result at once.
    ScannedValue Next(bool skip)
    {
        if (exhausted_)
            return ScannedValue{};
        const std::int32_t before = scanner_.FPos;
        ScannedValue v;
        if (visitor_) {
            v = NextTraced(scanner_, skip, dropped_);
        } else {
            v.value = scanner_.Next(skip);
            v.groupEnd = scanner_.FGroupEnd;
        }
        exhausted_ = scanner_.FPos == before;
        return v;
    }

    void Tell(ListingPart part, std::int32_t item, int component, const ScannedValue& v)
    {
        if (visitor_)
            visitor_->Value({part, item, component, v}, staged_);
    }

    StagedModel& staged_;
    ListingScanVisitor* visitor_;
    Read scanner_;
    qsizetype dropped_ = 0;
    bool exhausted_ = false;  // the last read stayed put: nothing is left within reach
};

}  // namespace

void ScanListing(const QByteArray& text, StagedModel& staged, ListingScanVisitor* visitor)
{
    Scan(text, staged, visitor).Run();
}

ScannedValue NextTraced(Read& scanner, bool skip, qsizetype dropped)
{
    ScannedValue v;
    const std::int32_t before = scanner.FPos;
    const std::string_view all = scanner.FText;
    const size_t windowStart = static_cast<size_t>(before - 1);
    const std::string_view window =
        windowStart < all.size() ? all.substr(windowStart, Read::WindowLength) : std::string_view();
    const std::int32_t s = Read::ValueStart(window);
    v.value = scanner.Next(skip);
    v.error = scanner.FError;
    v.groupEnd = scanner.FGroupEnd;
    if (scanner.FPos == before)
        return v;  // no value within reach: the scanner stays where it is
    v.found = true;
    v.start = static_cast<qsizetype>(windowStart) + s - 1 + dropped;
    v.end = static_cast<qsizetype>(std::min(static_cast<size_t>(scanner.FPos - 1), all.size())) + dropped;
    return v;
}
