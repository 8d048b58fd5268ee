// Fuzzes loading: any byte string as a listing file, opened (replace), explained as the listing
// check does, saved in both flavours until the bytes stay the same, and appended. Files live in
// memory behind the file seam, so the loader and the writer are the real ones without the disk.
#include "LoadSaveHarness.h"

#include "listing/ListingCheck.h"

#include <QApplication>

namespace {

LoadSaveHarness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    harness = new LoadSaveHarness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadSaveHarness& h = *harness;
    TForm1& form = h.form;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    h.files.Put(h.input, bytes);

    Load(form, h.input, nullptr);
    CheckModel(form, true);

    // The explanation of how the listing reads runs the load itself, through its visitor.
    ExplainListing(form, bytes);
    CheckModel(form, true);
    for (int filterIndex : {1, 2})
        RequireListingFixedPoint(h, form, filterIndex);

    // Appending the input to what it loaded (refused when the totals would pass 1000).
    Load(form, h.input, form.ToolButton17);
    CheckModel(form, true);
    return 0;
}
