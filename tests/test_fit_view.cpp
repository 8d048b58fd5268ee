// The view fitted to the model: every vertex inside the picture, the model filling it, and the
// frame and zoom within the ranges the editor keeps.
#include "ModelFixture.h"
#include "ScriptedPrompts.h"

#include "view/FitView.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// One view to fit: the example to load, the rotation in radians, the projection and the picture
// size in pixels.
struct FitCase {
    const char* name;
    float pitch, yaw;
    bool parallel;
    int width, height;
};

// Pixel bounds of the model's vertices as the next redraw places them.
struct Bounds {
    // The limits start inside out, so the first vertex replaces all four. With no vertices they
    // stay that way.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

// SetRotation comes first because Project works with the rotation it prepares. Project leaves its
// result in FProjX and FProjY as offsets from the picture's centre, so half the size is added: in
// a 300 by 100 picture, an offset of (0, 0) is pixel (150, 50).
Bounds VertexBounds(TForm1& form)
{
    form.SetRotation(form.FPitch, form.FYaw);
    const double originX = form.PaintBox1->width() / 2, originY = form.PaintBox1->height() / 2;
    Bounds b;
    for (std::int32_t i = 0; i < form.FVertexCount; ++i) {
        EXPECT_TRUE(form.Project(form.FVertexX[i], form.FVertexY[i], form.FVertexZ[i]));
        b.left = std::min(b.left, originX + form.FProjX);
        b.right = std::max(b.right, originX + form.FProjX);
        b.top = std::min(b.top, originY + form.FProjY);
        b.bottom = std::max(b.bottom, originY + form.FProjY);
    }
    return b;
}

// LoadFile takes the preset name, as if it had been chosen in the dialog. A load error would show
// up as a recorded message, so a broken example fails here and not later as a puzzling bounds
// error.
std::unique_ptr<TForm1> Loaded(const char* example)
{
    ScriptedPrompts prompts;
    auto form = MakeForm();
    form->OpenDialog1.FileName = QFile::encodeName(QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + example);
    form->LoadFile(nullptr);
    EXPECT_TRUE(prompts.messages.empty());
    return form;
}

}  // namespace

TEST(FitView, ModelFillsThePictureInAnyViewAndSize)
{
    const FitCase cases[] = {{"house.b", 0, 0, true, 128, 128},     {"house.b", 0.5f, 0.6f, true, 256, 256},
                             {"pyramid.d", 0.5f, 0.6f, false, 128, 128}, {"cube.b", 4.712389f, 0, true, 300, 100},
                             {"cube.b", 0.3f, 5.0f, false, 64, 400},     {"house.d", 0, 4.712389f, true, 32, 32}};
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        auto form = Loaded(c.name);
        // The size has to be set before the fit, which depends on it.
        form->PaintBox1->resize(c.width, c.height);
        form->FPitch = c.pitch;
        form->FYaw = c.yaw;
        form->FParallel = c.parallel;
        FitViewToModel(*form);
        EXPECT_GE(form->FScale, 0.1f);
        EXPECT_LE(form->FScale, 40.0f);
        EXPECT_GT(form->FFrameHalf, 0);
        EXPECT_LE(form->FFrameHalf, 176);

        // Inside with room for the corner marks, and reaching close to an edge.
        const Bounds b = VertexBounds(*form);
        // At a width of 128 the vertices must lie between 2 and 125, leaving two free pixel
        // columns on either side (0 and 1, 126 and 127).
        EXPECT_GE(b.left, 2);
        EXPECT_GE(b.top, 2);
        EXPECT_LE(b.right, c.width - 3);
        EXPECT_LE(b.bottom, c.height - 3);
        // Only the tighter direction can be filled, hence the larger ratio. A model 80 pixels
        // square in a 300 by 100 picture covers 0.27 of the width but 0.8 of the height, and
        // passes.
        const double reach = std::max((b.right - b.left) / c.width, (b.bottom - b.top) / c.height);
        EXPECT_GT(reach, 0.6) << "the model should fill the picture";

        // The picture the redraw makes has the model's face colours in it.
        form->Redraw();
        const QImage image = form->PaintBox1->Screen().convertToFormat(QImage::Format_RGB32);
        int faceColoured = 0;
        // Counts pixels with no red and full green, as in the lime of a face seen from its front.
        // The count must exceed a quarter of the square on the shorter side: 4096 for 128 by 128,
        // 2500 for 300 by 100.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                faceColoured += qRed(image.pixel(x, y)) == 0 && qGreen(image.pixel(x, y)) == 255;
        EXPECT_GT(faceColoured, std::min(c.width, c.height) * std::min(c.width, c.height) / 4);
    }
}

TEST(FitView, FrameFollowsTheModelsReachWithinTheDialogsRange)
{
    // The frame is a whole number from 1 to 176: a reach of 99.5 gives 100, 0.01 is lifted to 1,
    // and 1024 is held at 176.
    const struct {
        float reach;
        int frame;
    } cases[] = {{0.01f, 1}, {50.0f, 50}, {99.5f, 100}, {176.0f, 176}, {1024.0f, 176}};
    for (const auto& c : cases) {
        auto form = MakeForm();
        form->PaintBox1->resize(128, 128);
        // The farthest coordinate is negative, so the reach has to be taken from absolute values.
        // For 50 the vertices extend to -50, 25 and about 16.7, and the frame is 50.
        AddVertex(*form, -c.reach, 0, 0);
        AddVertex(*form, 0, c.reach / 2, 0);
        AddVertex(*form, 0, 0, c.reach / 3);
        AddFace(*form, 0, 1, 2, 2);
        FitViewToModel(*form);
        EXPECT_EQ(form->FFrameHalf, c.frame) << c.reach;
        EXPECT_TRUE(std::isfinite(form->FScale));
        EXPECT_GE(form->FScale, 0.1f) << c.reach;
        EXPECT_LE(form->FScale, 40.0f) << c.reach;
    }
}

TEST(FitView, EmptyModelAndPointsWithoutAnImageLeaveASoundView)
{
    auto empty = MakeForm();
    empty->PaintBox1->resize(128, 128);
    FitViewToModel(*empty);
    // With no vertices there is no extent to divide by, so fixed values are expected: zoom 1 and
    // frame 160.
    EXPECT_EQ(empty->FScale, 1.0f);
    EXPECT_EQ(empty->FFrameHalf, 160);

    // A vertex in the eye's plane (perspective depth -1600) cannot be projected; it is skipped.
    auto form = MakeForm();
    form->PaintBox1->resize(128, 128);
    // Only perspective has an eye plane; in the parallel view this vertex would project like the
    // others.
    form->FParallel = false;
    AddVertex(*form, 10, 10, -1600);
    AddVertex(*form, 10, 0, 0);
    AddVertex(*form, 0, 10, 0);
    AddFace(*form, 0, 1, 2, 2);
    FitViewToModel(*form);
    // Had the skipped vertex entered the measurement, a division by zero could have made the zoom
    // infinite or not a number.
    EXPECT_TRUE(std::isfinite(form->FScale));
    EXPECT_GE(form->FScale, 0.1f);
    EXPECT_LE(form->FScale, 40.0f);
}
