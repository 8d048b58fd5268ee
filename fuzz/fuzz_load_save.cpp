// Fuzzes loading: any byte string as a listing file, opened (replace), explained as the listing
// check does, saved in both flavours and appended; a saved listing must load back to the same
// model.
#include "ModelInvariants.h"

#include "app/TForm1.h"
#include "listing/ListingCheck.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Message boxes answer OK without showing anything; no other prompt is raised.
class SilentPrompts : public PromptSeam {
public:
    bool RunOpenDialog(TOpenDialog&, QWidget*) override { return false; }
    bool RunSaveDialog(TSaveDialog&, QWidget*) override { return false; }
    int MessageBox(QWidget*, const QString&, const QString&, int) override { return IDOK; }
    void InformationDialog(QWidget*, const QString&, const QString&, const QString&) override {}
    int ShowModal(QDialog&) override { return 0; }
    void OpenUrl(const QUrl&) override {}
    void Beep() override {}
};

struct Harness {
    QTemporaryDir folder;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm1> reloaded;
    SilentPrompts prompts;
    QString input, saved;
};

Harness* harness = nullptr;

void WriteFile(const QString& path, const char* data, qint64 size)
{
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "write the input file");
    Require(file.write(data, size) == size, "write the input file in full");
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly), "read the saved file");
    return file.readAll();
}

void Load(TForm1& form, const QString& path, QObject* sender)
{
    form.OpenDialog1.FileName = QFile::encodeName(path);
    form.LoadFile(sender);
}

bool Save(TForm1& form, const QString& path, int filterIndex)
{
    form.FHasFileName = true;
    form.SaveDialog1.FileName = QFile::encodeName(path);
    form.SaveDialog1.FilterIndex = filterIndex;
    form.FileSaveClick(nullptr);
    return form.FLastSaveSucceeded;
}

void RequireSameModel(const TForm1& a, const TForm1& b)
{
    Require(a.FVertexCount == b.FVertexCount && a.FFaceCount == b.FFaceCount, "same counts after reload");
    for (std::int32_t f = 0; f < a.FFaceCount; ++f)
        for (int k = 0; k < 4; ++k)
            Require(a.FFaces[f][k] == b.FFaces[f][k], "same faces after reload");
    for (std::int32_t i = 0; i < a.FVertexCount; ++i) {
        const float pa[3] = {a.FVertexX[i], a.FVertexY[i], a.FVertexZ[i]};
        const float pb[3] = {b.FVertexX[i], b.FVertexY[i], b.FVertexZ[i]};
        for (int c = 0; c < 3; ++c)  // seven significant digits survive the text
            Require(std::fabs(double(pa[c]) - pb[c]) <= 1e-6 * std::fabs(double(pa[c])) + 1e-30,
                    "same coordinates after reload");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    harness = new Harness;
    SetPromptSeam(&harness->prompts);
    harness->form = std::make_unique<TForm1>();
    harness->reloaded = std::make_unique<TForm1>();
    harness->input = harness->folder.filePath(QStringLiteral("input.b"));
    harness->saved = harness->folder.filePath(QStringLiteral("saved.b"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TForm1& form = *harness->form;
    TForm1& reloaded = *harness->reloaded;
    WriteFile(harness->input, reinterpret_cast<const char*>(data), qint64(size));

    Load(form, harness->input, nullptr);
    CheckModel(form, true);

    // The explanation of how the listing reads must agree with what the load did.
    const ListingCheckReport report =
        ExplainListing(form, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& line : report.lines)
        Require(!line.startsWith(QStringLiteral("note:")), "the check agrees with the load");
    CheckModel(form, true);
    for (int filterIndex : {1, 2}) {
        Require(Save(form, harness->saved, filterIndex), "save succeeds");
        const QByteArray first = ReadFile(harness->saved);
        Load(reloaded, harness->saved, nullptr);
        CheckModel(reloaded, true);
        RequireSameModel(form, reloaded);
        Require(Save(reloaded, harness->saved, filterIndex), "second save succeeds");
        Require(ReadFile(harness->saved) == first, "a saved listing saves back byte for byte");
    }

    // Appending the input to what it loaded (refused when the totals would pass 1000).
    Load(form, harness->input, form.ToolButton17);
    CheckModel(form, true);
    return 0;
}
