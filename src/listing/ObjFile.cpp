// Wavefront OBJ import into the window's model and export from it.
#include "listing/ObjFile.h"

#include "app/TForm1.h"
#include "listing/ListingFile.h"
#include "listing/Read.h"
#include "model/StagedModel.h"
#include "files/FileAccess.h"
#include "dialogs/PrintableText.h"
#include "dialogs/SaveMessages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal number as OBJ writers spell it: optional sign, digits with an optional fraction (at
// least one digit in all), optional exponent with at least one digit.
bool IsDecimalNumber(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

bool IsNonFiniteWord(std::string_view text)
{
    std::string lower;
    for (const char c : text)
        if (c != '+' && c != '-')
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return lower == "inf" || lower == "infinity" || lower == "nan";
}

bool IsInteger(std::string_view text)
{
    size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), IsDigit);
}

// A word of the file as a message shows it: control bytes and invalid UTF-8 escaped and a long
// word cut, so that a message cannot harm the terminal it is printed on.
QString Text(std::string_view text)
{
    return QString::fromUtf8(PrintableText(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))));
}

QString Quoted(std::string_view text) { return QLatin1Char('"') + Text(text) + QLatin1Char('"'); }

// Statement keywords are words of letters, digits and underscores ("v", "vt", "usemtl",
// "c_interp"); anything else means the text is not OBJ, or was split at the wrong bytes.
bool IsKeyword(std::string_view word)
{
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
    });
}

// The most values a `v` statement carries: x y z and a colour r g b (or x y z w).
constexpr size_t MaxVertexValues = 6;

// The longest number text the listing scanner reads as a value, and so the longest the number
// conversion takes.
constexpr size_t MaxNumberText = 254;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The end of the physical line that starts at `at`, and where the next one starts: lines end
// with LF, CR LF or a lone CR.
struct LineEnd {
    size_t end;
    size_t next;
};

LineEnd FindLineEnd(std::string_view all, size_t at)
{
    const size_t end = all.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
        return {all.size(), all.size()};
    const bool crLf = all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n';
    return {end, end + (crLf ? 2 : 1)};
}

class ObjReader {
public:
    explicit ObjReader(StagedModel& staged) : staged_(staged) {}

    // Reads the whole text; false with line() and problem() set at the first refusal.
    bool ReadAll(const QByteArray& text)
    {
        const std::string_view all(text.constData(), static_cast<size_t>(text.size()));
        // A byte-order mark some editors put first is not part of the first statement.
        size_t at = all.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
        int physical = 0;
        std::string logical;
        while (at < all.size()) {
            // One logical line: physical lines joined where one ends with a backslash.
            logical.clear();
            line_ = physical + 1;
            for (;;) {
                const LineEnd lineEnd = FindLineEnd(all, at);
                std::string_view piece = all.substr(at, lineEnd.end - at);
                at = lineEnd.next;
                ++physical;
                if (!piece.empty() && piece.back() == '\\' && at < all.size()) {
                    piece.remove_suffix(1);
                    logical.append(piece);
                    logical += ' ';
                    continue;
                }
                logical.append(piece);
                break;
            }
            std::string_view statement = logical;
            statement = statement.substr(0, statement.find('#'));
            if (!ReadStatement(Words(statement)))
                return false;
        }
        return true;
    }

    int line() const { return line_; }
    const QString& problem() const { return problem_; }

private:
    bool Refuse(const QString& what)
    {
        problem_ = what;
        return false;
    }

    bool ReadStatement(const std::vector<std::string_view>& words)
    {
        if (words.empty())
            return true;
        if (!IsKeyword(words[0]))
            return Refuse(Quoted(words[0]) + QStringLiteral(" is not an OBJ statement"));
        if (words[0] == "v")
            return ReadVertex(words);
        if (words[0] == "f")
            return ReadFace(words);
        return true;  // normals, texture coordinates, groups, materials, curves: not geometry we keep
    }

    bool ReadVertex(const std::vector<std::string_view>& words)
    {
        if (words.size() < 4)
            return Refuse(QStringLiteral("a vertex needs three coordinates"));
        if (words.size() > MaxVertexValues + 1)
            return Refuse(QStringLiteral("a vertex has more than %1 values").arg(MaxVertexValues));
        if (staged_.vertexCount >= MaxVertices)
            return Refuse(QStringLiteral("more than %1 vertices").arg(MaxVertices));
        float xyz[3];
        for (int k = 0; k < 3; ++k)  // w, or the colour some programs add, is ignored
            if (!ReadCoordinate(words[static_cast<size_t>(k) + 1], xyz[k]))
                return false;
        const std::int32_t i = staged_.vertexCount++;
        staged_.x[i] = xyz[0];
        staged_.y[i] = xyz[1];
        staged_.z[i] = xyz[2];
        return true;
    }

    bool ReadCoordinate(std::string_view word, float& value)
    {
        if (word.size() > MaxNumberText)
            return Refuse(Quoted(word) + QStringLiteral(" is longer than %1 characters").arg(MaxNumberText));
        if (IsNonFiniteWord(word))
            return Refuse(Quoted(word) + QStringLiteral(" is not a finite number"));
        // Converted as the listing scanner converts, so a value means the same in both files.
        if (!IsDecimalNumber(word) || !Read::ParseNumber(word, value))
            return Refuse(Quoted(word) + QStringLiteral(" is not a number"));
        if (std::fabs(static_cast<double>(value)) >= static_cast<double>(std::numeric_limits<float>::max()))
            return Refuse(QStringLiteral("coordinate %1 is out of float range").arg(Text(word)));
        if (std::fabs(static_cast<double>(value)) > ObjCoordinateLimit)
            return Refuse(QStringLiteral("coordinate %1 is outside -1024 to 1024, more than a listing holds")
                              .arg(Text(word)));
        return true;
    }

    bool ReadFace(const std::vector<std::string_view>& words)
    {
        std::vector<std::int32_t> corners;
        for (size_t w = 1; w < words.size(); ++w) {
            std::int32_t corner = 0;
            if (!ReadCorner(words[w], corner))
                return false;
            corners.push_back(corner);
        }
        const size_t n = corners.size();
        if (n < 3)
            return Refuse(QStringLiteral("a face needs at least three corners"));
        if (n == 4)
            return AddFace(corners[0], corners[1], corners[2], corners[3]);
        // Three corners give one triangle; more a fan around the first corner.
        for (size_t k = 1; k + 1 < n; ++k)
            if (!AddFace(corners[0], corners[k], corners[k + 1], corners[k + 1]))
                return false;
        return true;
    }

    // One corner in any of the forms i, i/t, i//n, i/t/n; only the position index is kept.
    bool ReadCorner(std::string_view word, std::int32_t& corner)
    {
        std::string_view parts[3];
        size_t count = 0;
        size_t start = 0;
        for (;;) {
            const size_t slash = word.find('/', start);
            if (count == 3)
                return Refuse(QStringLiteral("face corner %1 is malformed").arg(Quoted(word)));
            parts[count++] = word.substr(start, slash == std::string_view::npos ? slash : slash - start);
            if (slash == std::string_view::npos)
                break;
            start = slash + 1;
        }
        const bool wellFormed = IsInteger(parts[0]) && (count < 2 || parts[1].empty() || IsInteger(parts[1])) &&
                                (count != 2 || !parts[1].empty()) && (count < 3 || IsInteger(parts[2]));
        if (!wellFormed)
            return Refuse(QStringLiteral("face corner %1 is malformed").arg(Quoted(word)));

        long long index = 0;
        const std::string_view digits = parts[0][0] == '+' ? parts[0].substr(1) : parts[0];
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        const long long available = staged_.vertexCount;
        // Positive indices count from 1; negative ones back from the last vertex defined so far.
        long long resolved = -1;
        if (result.ec == std::errc()) {
            if (index > 0)
                resolved = index - 1;
            else if (index < 0)
                resolved = available + index;
        }
        if (resolved < 0 || resolved >= available)
            return Refuse(QStringLiteral("face index %1 is out of range (%2 %3)")
                              .arg(Text(parts[0]))
                              .arg(available)
                              .arg(available == 1 ? "vertex" : "vertices"));
        corner = static_cast<std::int32_t>(resolved);
        return true;
    }

    bool AddFace(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
    {
        if (staged_.faceCount >= MaxFaces)
            return Refuse(QStringLiteral("more than %1 faces").arg(MaxFaces));
        std::int32_t* face = staged_.faces[staged_.faceCount++];
        face[0] = a;
        face[1] = b;
        face[2] = c;
        face[3] = d;
        return true;
    }

    StagedModel& staged_;
    int line_ = 0;
    QString problem_;
};

}  // namespace

bool ImportObjText(TForm1& form, const QByteArray& text, const QString& name, QString& error)
{
    StagedModel staged;
    ObjReader reader(staged);
    if (!reader.ReadAll(text)) {
        error = QStringLiteral("%1:%2: %3").arg(name, QString::number(reader.line()), reader.problem());
        return false;
    }
    form.NewModel();
    CommitStagedModel(form, staged, 0, 0);
    return true;
}

bool ImportObjFile(TForm1& form, const TFileName& path, QString& error)
{
    // Messages quote the name as a terminal can show it: its bytes need not be text.
    const QString name = QString::fromUtf8(PrintableText(path, path.size()));
    QByteArray bytes;
    if (!ReadListingFile(path, bytes)) {
        error = name + QStringLiteral(": cannot be read");
        return false;
    }
    return ImportObjText(form, bytes, name, error);
}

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
