// The loader's scan of a listing text into a staged model, in the order the listing defines:
// the vertex count, three coordinates per vertex, the face count, and per face an empty datum
// and three or four corners. A visitor may watch every value as the loader takes it, which is
// how the listing check explains a load without reading the listing a second way.
#pragma once

#include "model/StagedModel.h"

#include <QByteArray>

#include <cstdint>

class Read;

// One value as the scanner read it, and where its text stands in the listing text.
struct ScannedValue {
    float value = 0.0f;
    bool error = false;     // the scanner's FError
    bool groupEnd = false;  // the scanner's FGroupEnd
    bool found = false;     // false: nothing was left within reach, and the scanner gave 0
    qsizetype start = 0;    // offset of the value's text
    qsizetype end = 0;      // offset of its terminator
};

// What a value is in the listing.
enum class ListingPart : std::uint8_t { VertexCount, Coordinate, FaceCount, Datum, Corner };

struct ListingValue {
    ListingPart part = ListingPart::VertexCount;
    std::int32_t item = 0;  // the vertex or face it belongs to
    int component = 0;      // x, y, z as 0, 1, 2 for a coordinate; the corner's position
    ScannedValue scanned;
};

class ListingScanVisitor {
public:
    virtual ~ListingScanVisitor() = default;
    // The scanner has its text; the first dropped bytes, before the first keyword, are never read.
    virtual void Began(qsizetype dropped) = 0;
    // A value the loader took; staged already holds what the loader made of it.
    virtual void Value(const ListingValue& value, const StagedModel& staged) = 0;
    // After the last value the loader takes; the scanner stands where the scan left it.
    virtual void Ended(Read& scanner, const StagedModel& staged) = 0;
};

// Scans text (the listing text, up to its first NUL byte) into staged, telling visitor, when
// given, of every value. staged comes as made, every entry zero: the values a read past the end
// of the text gives are 0, and they are not written one by one.
void ScanListing(const QByteArray& text, StagedModel& staged, ListingScanVisitor* visitor = nullptr);

// The scanner's next value, with where it stood. dropped is what SetText dropped before the
// first keyword, so that the offsets count in the listing text.
ScannedValue NextTraced(Read& scanner, bool skip, qsizetype dropped);
