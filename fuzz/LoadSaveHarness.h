// What the load and save targets share: files kept in memory behind the file seam, prompts that
// answer without a window, and the load, append, save and fixed-point steps with their checks.
#pragma once

#include "MemoryFiles.h"
#include "ModelInvariants.h"
#include "SilentPrompts.h"
#include "TinyView.h"

#include "app/TForm1.h"

#include <QAction>
#include <QFile>

#include <algorithm>

// The files and windows one target works with, made once.
struct LoadSaveHarness {
    MemoryFiles files;
    SilentPrompts prompts;
    TForm1 form;
    TForm1 scratch;
    const QString input = QStringLiteral("/memory/input.b");
    const QString appended = QStringLiteral("/memory/appended.b");
    const QString saved = QStringLiteral("/memory/saved.b");

    LoadSaveHarness()
    {
        SetFileAccess(&files);
        SetPromptSeam(&prompts);
        ShrinkDrawingArea(form);
        ShrinkDrawingArea(scratch);
    }
};

inline void Load(TForm1& form, const QString& path, QObject* sender)
{
    form.OpenDialog1.FileName = QFile::encodeName(path);
    form.LoadFile(sender);
}

inline void Save(TForm1& form, const QString& path, int filterIndex)
{
    form.FHasFileName = true;
    form.SaveDialog1.FileName = QFile::encodeName(path);
    form.SaveDialog1.FilterIndex = filterIndex;
    form.FileSaveClick(nullptr);
    Require(form.FLastSaveSucceeded, "save succeeds");
}

inline bool SameModelExactly(const TForm1& a, const TForm1& b)
{
    if (a.FVertexCount != b.FVertexCount || a.FFaceCount != b.FFaceCount)
        return false;
    const auto n = static_cast<std::ptrdiff_t>(a.FVertexCount);
    const auto m = static_cast<std::ptrdiff_t>(a.FFaceCount);
    return std::equal(a.FVertexX, a.FVertexX + n, b.FVertexX) &&
           std::equal(a.FVertexY, a.FVertexY + n, b.FVertexY) &&
           std::equal(a.FVertexZ, a.FVertexZ + n, b.FVertexZ) &&
           std::equal(&a.FFaces[0][0], &a.FFaces[0][0] + 4 * m, &b.FFaces[0][0]);
}

// The same counts and faces, coordinates equal to the seven digits a listing keeps.
inline void RequireSameListingModel(const TForm1& a, const TForm1& b)
{
    Require(a.FVertexCount == b.FVertexCount && a.FFaceCount == b.FFaceCount, "same counts after reload");
    const auto m = static_cast<std::ptrdiff_t>(a.FFaceCount);
    Require(std::equal(&a.FFaces[0][0], &a.FFaces[0][0] + 4 * m, &b.FFaces[0][0]), "same faces after reload");
    for (std::int32_t i = 0; i < a.FVertexCount; ++i) {
        const float pa[3] = {a.FVertexX[i], a.FVertexY[i], a.FVertexZ[i]};
        const float pb[3] = {b.FVertexX[i], b.FVertexY[i], b.FVertexZ[i]};
        for (int c = 0; c < 3; ++c)
            Require(std::fabs(double(pa[c]) - pb[c]) <= 1e-6 * std::fabs(double(pa[c])) + 1e-30,
                    "same coordinates after reload");
    }
}

// Saves the form's model and follows it through load and save twice. A listing reaches its
// fixed point at the second save: a value just above 0.00001 is written with seven digits as
// "1E-5", which reads back as the float just below the threshold and is zeroed by the next save.
// From the second save on, the bytes stay the same. When the first two saves already agree, the
// third would load and save those same bytes again, so it is left out.
inline void RequireListingFixedPoint(LoadSaveHarness& h, TForm1& form, int filterIndex)
{
    Save(form, h.saved, filterIndex);
    const QByteArray first = h.files.Get(h.saved);
    Load(h.scratch, h.saved, nullptr);
    CheckModel(h.scratch, true);
    RequireSameListingModel(form, h.scratch);
    Save(h.scratch, h.saved, filterIndex);
    const QByteArray second = h.files.Get(h.saved);
    if (second == first)
        return;
    Load(h.scratch, h.saved, nullptr);
    CheckModel(h.scratch, true);
    Save(h.scratch, h.saved, filterIndex);
    Require(h.files.Get(h.saved) == second, "a listing saves to the same bytes from its second save on");
}
