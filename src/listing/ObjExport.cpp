// Wavefront OBJ export of the window's model: shortest round-trip coordinates, faces of three
// or four one-based corners.
#include "listing/ObjFile.h"

#include "app/TForm1.h"
#include "files/FileAccess.h"
#include "dialogs/PrintableText.h"
#include "dialogs/SaveMessages.h"

#include <algorithm>
#include <charconv>

namespace {

// The shortest text that reads back to the same float32, so that an exported model imports as
// it is and exports again to the same bytes. Nothing is zeroed: OBJ has no 0.00001 rule.
void AppendCoordinate(QByteArray& out, float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr - text);
}

}  // namespace

QByteArray BuildObj(const TForm1& form)
{
    const std::int32_t vertices = std::clamp(form.FVertexCount, 0, MaxVertices);
    const std::int32_t faces = std::clamp(form.FFaceCount, 0, MaxFaces);
    QByteArray out;
    out += "# Quelmora model\n";
    out += "# " + QByteArray::number(vertices) + (vertices == 1 ? " vertex, " : " vertices, ") +
           QByteArray::number(faces) + (faces == 1 ? " face\n" : " faces\n");
    for (std::int32_t i = 0; i < vertices; ++i) {
        out += "v ";
        AppendCoordinate(out, form.FVertexX[i]);
        out += ' ';
        AppendCoordinate(out, form.FVertexY[i]);
        out += ' ';
        AppendCoordinate(out, form.FVertexZ[i]);
        out += '\n';
    }
    for (std::int32_t j = 0; j < faces; ++j) {
        const std::int32_t* c = form.FFaces[j];
        out += "f " + QByteArray::number(c[0] + 1) + ' ' + QByteArray::number(c[1] + 1) + ' ' +
               QByteArray::number(c[2] + 1);
        if (c[3] != c[2])
            out += ' ' + QByteArray::number(c[3] + 1);
        out += '\n';
    }
    return out;
}

bool ExportObjFile(const TForm1& form, const TFileName& path, QString& error)
{
    // As the listing save: a failed write leaves the previous file as it was.
    const bool written = Files().WriteWhole(path, [&form] { return BuildObj(form); });
    if (!written) {
        error = QString::fromUtf8(PrintableText(path, path.size())) + QStringLiteral(": cannot be written");
        if (const SaveNote note = Files().LastSaveNote(); note.kind != SaveNote::Kind::None)
            error += '\n' + SaveErrorText(note);
    }
    return written;
}
