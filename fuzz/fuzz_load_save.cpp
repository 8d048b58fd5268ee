// Fuzzes loading and saving: any byte string as a listing file, opened (replace), saved in one of
// the two flavours until the bytes stay the same, and appended. Files live in memory behind the
// file seam, so the loader and the writer are the real ones without the disk. The listing check's
// explanation of the same bytes has its own target (fuzz_check).
#include "LoadSaveHarness.h"
#include "OffscreenApplication.h"

namespace {

LoadSaveHarness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartOffscreenApplication(argc, argv);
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
    // One flavour per input, taken from its length so that the bytes stay the file itself: each
    // flavour gets half the inputs, and the mutations that change the length reach both.
    RequireListingFixedPoint(h, form, size % 2 == 0 ? 1 : 2);

    // Appending the input to what it loaded (refused when the totals would pass 1000).
    Load(form, h.input, form.ToolButton17);
    CheckModel(form, true);
    return 0;
}
