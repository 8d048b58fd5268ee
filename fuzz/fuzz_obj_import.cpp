// Fuzzes OBJ import: any byte string is imported or refused; an imported model is consistent,
// and its export imports back to the same model and exports to the same text on the first pass.
#include "ObjRoundTrip.h"
#include "OffscreenApplication.h"
#include "SilentPrompts.h"

namespace {

ObjWindows* windows = nullptr;

// A refusal is printed on a terminal: it holds no control character but tab, and the words it
// quotes from the text are cut short.
void RequirePrintable(const QString& error)
{
    for (const QChar c : error)
        Require(c == QLatin1Char('\t') || (c.unicode() >= 0x20 && c.unicode() != 0x7F), "a refusal holds no control characters");
    Require(error.size() < 300, "a refusal is short");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartOffscreenApplication(argc, argv);
    static SilentPrompts prompts;
    SetPromptSeam(&prompts);
    windows = new ObjWindows;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TForm1& form = windows->form;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const QByteArray before = ModelBits(form);
    if (!ImportObjText(form, text, QStringLiteral("input.obj"), error)) {
        Require(!error.isEmpty(), "a refusal says why");
        RequirePrintable(error);
        Require(ModelBits(form) == before, "a refusal leaves the model as it was");
        CheckModel(form, true);
        return 0;
    }
    CheckModel(form, true);
    RequireObjRoundTrip(form, windows->again);
    return 0;
}
