// Fuzzes the listing check: any byte string explained as `qmr check` explains it. The explanation
// runs the editor's own load, so the model it leaves must be the one a plain load of the same
// file gives; and every line it prints is safe on a terminal, with the words it quotes cut short.
#include "LoadSaveHarness.h"
#include "OffscreenApplication.h"

#include "listing/ListingCheck.h"

namespace {

LoadSaveHarness* harness = nullptr;

// No control character but tab, C0, DEL or C1, and short: quoted words are cut at about 40
// characters, so no line grows with the file.
void RequirePrintable(const QString& line)
{
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        Require(u == u'\t' || (u >= 0x20 && u != 0x7F && (u < 0x80 || u > 0x9F)),
                "the check prints no control characters");
    }
    Require(line.size() < 400, "the check's lines are short");
}

QString Tally(int findings)
{
    return findings == 0   ? QStringLiteral("clean")
           : findings == 1 ? QStringLiteral("1 finding")
                           : QStringLiteral("%1 findings").arg(findings);
}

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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ListingCheckReport report = ExplainListing(h.form, bytes);
    CheckModel(h.form, true);

    // The check ends by comparing the file with what Save would write, and building that listing
    // zeroes tiny coordinates in the model as Save does: the plain load goes the same way.
    h.files.Put(h.input, bytes);
    Load(h.scratch, h.input, nullptr);
    h.scratch.BuildListing(false);
    Require(ModelBits(h.scratch) == ModelBits(h.form), "the check explains the model the load makes");

    Require(!report.lines.isEmpty() && report.lines.last() == Tally(report.findings),
            "the check ends with its tally of findings");
    for (const QString& line : report.lines)
        RequirePrintable(line);
    return 0;
}
