// Fuzzes OBJ import: any byte string is imported or refused; an imported model is consistent,
// and its export imports back to the same model and exports to the same text on the first pass.
#include "ModelInvariants.h"
#include "TinyView.h"
#include "SilentPrompts.h"

#include "app/TForm1.h"
#include "listing/ObjFile.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TForm1> form;
std::unique_ptr<TForm1> again;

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    static SilentPrompts prompts;
    SetPromptSeam(&prompts);
    form = std::make_unique<TForm1>();
    again = std::make_unique<TForm1>();
    ShrinkDrawingArea(*form);
    ShrinkDrawingArea(*again);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::int32_t verticesBefore = form->FVertexCount, facesBefore = form->FFaceCount;
    if (!ImportObjText(*form, text, QStringLiteral("input.obj"), error)) {
        Require(!error.isEmpty(), "a refusal says why");
        RequirePrintable(error);
        Require(form->FVertexCount == verticesBefore && form->FFaceCount == facesBefore,
                "a refusal leaves the model as it was");
        CheckModel(*form, true);
        return 0;
    }
    CheckModel(*form, true);
    const QByteArray exported = BuildObj(*form);
    Require(ImportObjText(*again, exported, QStringLiteral("exported.obj"), error), "an export imports back");
    CheckModel(*again, true);
    Require(again->FVertexCount == form->FVertexCount && again->FFaceCount == form->FFaceCount,
            "same counts after the round trip");
    Require(std::equal(form->FVertexX, form->FVertexX + form->FVertexCount, again->FVertexX) &&
                std::equal(form->FVertexY, form->FVertexY + form->FVertexCount, again->FVertexY) &&
                std::equal(form->FVertexZ, form->FVertexZ + form->FVertexCount, again->FVertexZ),
            "same coordinates after the round trip");
    Require(BuildObj(*again) == exported, "an export exports back byte for byte");
    return 0;
}
