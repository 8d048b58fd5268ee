// The listing check's explainer: a visitor of the editor's own load that hears every value the
// loader takes and says where it came from and what the load made of it. Its course (the text,
// the result, the save) is in ListingCheck.cpp, the values and counts in ListingExplainValues.cpp,
// the faces and what is left over in ListingExplainFaces.cpp.
#pragma once

#include "listing/ListingCheck.h"
#include "listing/ListingCleanup.h"
#include "listing/ListingFindings.h"
#include "listing/ListingLines.h"
#include "listing/ListingScan.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class Read;
class TForm1;
struct StagedModel;

class ListingExplainer : public ListingScanVisitor {
public:
    ListingExplainer(TForm1& form, const QByteArray& bytes);

    ListingCheckReport Run();
    void Began(qsizetype dropped) override;
    void Value(const ListingValue& value, const StagedModel& staged) override;
    void Ended(Read& scanner, const StagedModel& staged) override;

private:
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

    // A value the loader took, with its line and its text as written.
    struct Seen {
        ScannedValue v;
        int line = 0;      // 1-based line of its text, 0 when it was not found
        QByteArray text;   // without its terminator
    };

    // ---------------------------------------------------------------- the text
    Seen Look(const ScannedValue& v);
    void ExplainText();

    // ---------------------------------------------------------------- any value
    // Starts the next item of the listing (a count, a vertex, a face), as messages name it.
    void BeginItem(const Named& item);
    // The findings any value can have. role names it in messages; expected is the line shape it
    // belongs on.
    void ExplainValue(const Seen& seen, bool skip, const Named& role, LineKind expected);
    // Once: the first value asked for where nothing is left.
    void ExplainMissing(const Named& role);

    // ---------------------------------------------------------------- counts
    void ExplainCount(const Seen& seen, bool vertices, std::int32_t count);
    void CompareCountWithLines(const Seen& seen, const QString& role, const char* lineName, std::int32_t count,
                               LineKind kind);

    // ---------------------------------------------------------------- vertices
    void ExplainCoordinate(const Seen& seen, std::int32_t i, int axis);

    // ---------------------------------------------------------------- faces
    void ExplainDatum(const Seen& seen, std::int32_t j, const StagedModel& staged);
    void ExplainCorner(const Seen& seen, std::int32_t j, int k);
    // What the load makes of the face just read.
    void ClassifyFace(const StagedModel& staged);

    // ---------------------------------------------------------------- what is left over
    void ExplainUnusedVertices(std::int32_t vertexCount);
    void ExplainUnreadText(Read& scanner);

    // ---------------------------------------------------------------- the result
    void ExplainResult();
    void ExplainSave();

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
