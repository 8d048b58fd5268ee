// Models described by the fuzz bytes and written out as listing or OBJ text, so that a fuzz
// target reaches what raw bytes rarely do: counts around the 1000 limit, numbers at the clamp and
// at the zeroing threshold, both listing flavours and hand-written ones. A procedural fill lets a
// few bytes describe a full model (40 KB of listing text), with fuzzed values at chosen places.
#pragma once

#include "app/TForm1.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

struct BuiltModel {
    std::string vertexCount;  // the count as written, which need not match the entries
    std::vector<std::array<std::string, 3>> vertices;
    std::string faceCount;
    std::vector<std::vector<int>> faces;  // zero-based corners as written, any number of them
};

// Numbers the scanner and the OBJ reader treat specially, and texts next to them.
inline const char* const SpecialNumbers[] = {
    "0", "-0", "1024", "-1024", "1024.0001", "-1024.0001", "1025", "1E4", "-5000", "1e39", "-1e39",
    "0.00001", "-0.00001", "0.0000100000010004", "1E-5", "1.00001E-5", "9.99999E-6", "0.000009999999",
    "1.0000001e-05", "-1.0000001e-05", "5E-5", "1024.063", "1023.9999", "1023.99994", "+2.5e1",
    " 3 ", "1e", ".5", "5.", ".", "", "abc", "1 2", "nan", "inf", "0x10", "1e-45", "1e-50", "00012"};

// Counts written in ways the loader must truncate, clamp or refuse.
inline const char* const SpecialCounts[] = {"0", "1", "3", "998", "999", "1000", "1001", "1500", "-3",
                                            "2.9", "999.9", "1E3", "abc", ""};

inline std::string FloatText(float value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

inline std::string NumberText(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return FloatText(in.ConsumeFloatingPointInRange(-1030.0f, 1030.0f));
    case 1:
        return in.PickValueInArray(SpecialNumbers);
    case 2:
        return FloatText(in.ConsumeFloatingPointInRange(-0.00002f, 0.00002f));
    default:
        return in.ConsumeRandomLengthString(16);
    }
}

// A number of entries near the limit, or small, or anywhere in 0 to 1001.
inline int EntryCount(FuzzedDataProvider& in)
{
    static const int NearLimit[] = {998, 999, 1000, 1001};
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return in.ConsumeIntegralInRange(0, 8);
    case 1:
        return in.PickValueInArray(NearLimit);
    default:
        return in.ConsumeIntegralInRange(0, MaxVertices + 1);
    }
}

// The count written for a block of entries: mostly the true number, sometimes one off, or a
// text the loader has to interpret.
inline std::string CountText(FuzzedDataProvider& in, int entries)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
    case 1:
        return std::to_string(entries);
    case 2:
        return std::to_string(entries + (in.ConsumeBool() ? 1 : -1));
    default:
        return in.PickValueInArray(SpecialCounts);
    }
}

inline std::vector<int> FuzzedFace(FuzzedDataProvider& in, int vertices)
{
    static const int Corners[] = {3, 4, 4, 3, 2, 5};
    std::vector<int> face(static_cast<size_t>(in.PickValueInArray(Corners)));
    for (int& corner : face)  // mostly valid, now and then one past either end
        corner = in.ConsumeIntegralInRange(-1, vertices);
    return face;
}

// Vertex and face entries as described; with fill, a regular grid of quads and triangles with
// a few fuzzed entries in it, so that a short input still makes a full model.
inline void FillEntries(FuzzedDataProvider& in, BuiltModel& model, int vertices, int faces)
{
    const bool fill = in.ConsumeBool();
    model.vertices.resize(static_cast<size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        if (fill)
            model.vertices[size_t(i)] = {FloatText(float(i % 40) * 25.5f - 512.0f), FloatText(float(i / 40) * 40.0f - 500.0f),
                                         FloatText(float(i % 7) * 0.125f)};
        else
            model.vertices[size_t(i)] = {NumberText(in), NumberText(in), NumberText(in)};
    }
    model.faces.resize(static_cast<size_t>(faces));
    for (int j = 0; j < faces; ++j) {
        if (fill && vertices > 0)
            model.faces[size_t(j)] = j % 2 == 0 ? std::vector<int>{j % vertices, (j + 1) % vertices, (j + 41) % vertices}
                                                : std::vector<int>{j % vertices, (j + 1) % vertices, (j + 41) % vertices,
                                                                   (j + 40) % vertices};
        else
            model.faces[size_t(j)] = FuzzedFace(in, vertices);
    }
    if (!fill)
        return;
    for (int edits = in.ConsumeIntegralInRange(0, 8); edits > 0; --edits) {
        if (vertices > 0 && in.ConsumeBool())
            model.vertices[size_t(in.ConsumeIntegralInRange(0, vertices - 1))][size_t(in.ConsumeIntegralInRange(0, 2))] =
                NumberText(in);
        else if (faces > 0)
            model.faces[size_t(in.ConsumeIntegralInRange(0, faces - 1))] = FuzzedFace(in, vertices);
    }
}

inline BuiltModel BuildModel(FuzzedDataProvider& in, int vertices, int faces)
{
    BuiltModel model;
    model.vertexCount = CountText(in, vertices);
    model.faceCount = CountText(in, faces);
    FillEntries(in, model, vertices, faces);
    return model;
}

enum class ListingStyle { Plain, Numbered, HandWritten };

// The model as a listing: the writer's two flavours, or a hand-written one (lower-case keyword,
// no marker, several values to a line with spaces, REM lines that hold commas). Line ends are
// CR LF, LF or CR.
inline QByteArray ListingOf(const BuiltModel& model, ListingStyle style, const std::string& lineEnd)
{
    std::string out;
    out.reserve(48 * (model.vertices.size() + model.faces.size()) + 256);
    const std::string_view data = style == ListingStyle::HandWritten ? "data " : "DATA ";
    // Starts a line: its number in the numbered style, then the keyword when asked for.
    auto begin = [&](int number, bool keyword) {
        if (style == ListingStyle::Numbered && number > 0)
            out.append(std::to_string(number)).append(" ");
        if (keyword)
            out.append(data);
    };
    auto line = [&](int number, std::string_view text) {
        begin(number, false);
        out.append(text).append(lineEnd);
    };
    if (style != ListingStyle::HandWritten)
        line(0, "'QMR1");
    if (style == ListingStyle::Numbered)
        line(10000, "REM  ----------");
    begin(10001, true);
    out.append(model.vertexCount).append(lineEnd);
    const std::string_view separator = style == ListingStyle::HandWritten ? ", " : ",";
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const auto& v = model.vertices[i];
        begin(10002 + int(i), true);
        out.append(v[0]).append(separator).append(v[1]).append(separator).append(v[2]).append(lineEnd);
    }
    if (style == ListingStyle::Numbered)
        line(20000, "REM ----------");
    if (style == ListingStyle::HandWritten)
        line(0, "REM faces: a, b, c");
    begin(20001, true);
    out.append(model.faceCount).append(lineEnd);
    for (size_t j = 0; j < model.faces.size(); ++j) {
        begin(20002 + int(j), true);
        out.append(",(");
        for (size_t k = 0; k < model.faces[j].size(); ++k)
            out.append(k ? "," : "").append(std::to_string(model.faces[j][k]));
        out.append(")").append(lineEnd);
    }
    return QByteArray::fromStdString(out);
}

// The model as OBJ text with one-based corners; counts are not written in OBJ.
inline QByteArray ObjOf(const BuiltModel& model, const std::string& lineEnd)
{
    std::string out;
    out.reserve(40 * (model.vertices.size() + model.faces.size()) + 16);
    out.append("# built").append(lineEnd);
    for (const auto& v : model.vertices)
        out.append("v ").append(v[0]).append(" ").append(v[1]).append(" ").append(v[2]).append(lineEnd);
    for (const auto& face : model.faces) {
        out.append("f");
        for (const int corner : face)
            out.append(" ").append(std::to_string(corner + 1));
        out.append(lineEnd);
    }
    return QByteArray::fromStdString(out);
}
