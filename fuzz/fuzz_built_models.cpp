// Fuzzes loading, appending and saving with listings built from the fuzz bytes, and OBJ import
// with the same models as OBJ text: counts around the 1000 limit, numbers at the clamp and at the
// zeroing threshold, both flavours and hand-written listings, appends that just fit and just
// don't. Besides the model invariants it checks that an append is refused exactly when its
// totals would pass 1000, that a refusal changes nothing, and both files' fixed points.
#include "BuiltModel.h"
#include "LoadSaveHarness.h"
#include "ObjRoundTrip.h"
#include "OffscreenApplication.h"

#include "listing/ListingFile.h"
#include "listing/Read.h"
#include "model/Truncate.h"

namespace {

LoadSaveHarness* harness = nullptr;
ObjWindows* obj = nullptr;

ListingStyle PickStyle(FuzzedDataProvider& in)
{
    static const ListingStyle Styles[] = {ListingStyle::Plain, ListingStyle::Numbered, ListingStyle::HandWritten};
    return in.PickValueInArray(Styles);
}

std::string PickLineEnd(FuzzedDataProvider& in)
{
    static const char* const Ends[] = {"\r\n", "\n", "\r"};
    return in.PickValueInArray(Ends);
}

// A count as the loader takes it from the scanner: truncated, then held to 0 to 1000.
std::int32_t CountRead(Read& scanner)
{
    return std::clamp(TruncateToInt32(scanner.Next(false)), 0, MaxVertices);
}

// The vertex and face counts a load of the text reads, stepping over the coordinates. The load
// reads the text up to its first NUL byte, and so does this.
std::pair<std::int32_t, std::int32_t> CountsRead(const QByteArray& file)
{
    const QByteArray text = ListingText(file);
    Read scanner;
    scanner.SetText(std::string_view(text.constData(), size_t(text.size())));
    const std::int32_t vertices = CountRead(scanner);
    for (std::int32_t i = 0; i < 3 * vertices; ++i)
        scanner.Next(false);
    return {vertices, CountRead(scanner)};
}

// Entries for an append near what still fits on top of the loaded model.
int AppendEntries(FuzzedDataProvider& in, std::int32_t loaded)
{
    if (in.ConsumeBool())
        return EntryCount(in);
    return std::max(0, MaxVertices - loaded + in.ConsumeIntegralInRange(-1, 1));
}

void CheckAppend(LoadSaveHarness& h, const QByteArray& text)
{
    TForm1& form = h.form;
    const auto [vertices, faces] = CountsRead(text);
    const bool mustRefuse = form.FVertexCount + vertices > MaxVertices || form.FFaceCount + faces > MaxFaces;
    const std::int32_t vertexCountBefore = form.FVertexCount;
    const QByteArray before = ModelBits(form);

    h.files.Put(h.appended, text);
    h.prompts.messages = 0;
    Load(form, h.appended, form.ToolButton17);
    const bool refused = h.prompts.messages > 0 && h.prompts.lastCaption == QStringLiteral("APPEND ERROR");
    Require(refused == mustRefuse, "an append is refused exactly when its totals pass 1000");
    Require(h.prompts.messages == (refused ? 1 : 0), "an append shows no other message");
    if (refused)
        Require(ModelBits(form) == before, "a refused append changes nothing");
    else
        Require(form.FVertexCount <= vertexCountBefore + vertices, "an append adds no more than it read");
    CheckModel(form, true);
}

void CheckObj(const BuiltModel& model, const std::string& lineEnd)
{
    QString error;
    if (!ImportObjText(obj->form, ObjOf(model, lineEnd), QStringLiteral("built.obj"), error)) {
        Require(error.startsWith(QStringLiteral("built.obj:")), "an OBJ refusal names its line");
        return;
    }
    Require(model.vertices.size() <= size_t(MaxVertices), "an OBJ file of more than 1000 vertices is refused");
    CheckModel(obj->form, true);
    RequireObjRoundTrip(obj->form, obj->again);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartOffscreenApplication(argc, argv);
    harness = new LoadSaveHarness;
    obj = new ObjWindows;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadSaveHarness& h = *harness;
    FuzzedDataProvider in(data, size);
    const ListingStyle style = PickStyle(in);
    const std::string lineEnd = PickLineEnd(in);
    const int vertices = EntryCount(in);
    const BuiltModel base = BuildModel(in, vertices, EntryCount(in));

    h.files.Put(h.input, ListingOf(base, style, lineEnd));
    Load(h.form, h.input, nullptr);
    CheckModel(h.form, true);

    const int appendVertices = AppendEntries(in, h.form.FVertexCount);
    const BuiltModel addition = BuildModel(in, appendVertices, AppendEntries(in, h.form.FFaceCount));
    CheckAppend(h, ListingOf(addition, PickStyle(in), PickLineEnd(in)));

    // One flavour per input: a full model costs milliseconds to load, and both are reached.
    RequireListingFixedPoint(h, h.form, in.ConsumeBool() ? 2 : 1);
    CheckObj(base, lineEnd);
    return 0;
}
