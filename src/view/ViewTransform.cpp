// View transform: the orbit rotation, projection to the drawing area and back, view presets.
#include "app/TForm1.h"

#include "view/Matrix3.h"
#include "view/Projection.h"

#include <cmath>

namespace {

// The perspective factor 1600 / t with t rounded to float32 first; false when t is 0, where a
// point sits in the eye's plane and has no projection.
bool PerspectiveFactor(float depth, double& factor)
{
    const float t = static_cast<float>(static_cast<double>(depth) + EyeDistance);
    if (t == 0.0f)
        return false;
    factor = EyeDistance / t;
    return true;
}

}  // namespace

void TForm1::SetRotation(float pitch, float yaw)
{
    const double sp = std::sin(static_cast<double>(pitch)), cp = std::cos(static_cast<double>(pitch));
    const double sy = std::sin(static_cast<double>(yaw)), cy = std::cos(static_cast<double>(yaw));
    const double m[9] = {cy, 0.0, -sy, sy * sp, cp, cy * sp, sy * cp, -sp, cy * cp};
    for (int i = 0; i < 9; ++i)
        FMatrix[i] = static_cast<float>(m[i]);
}

// False when the point has no image (see ProjectThroughView); the results are then not to be used.
bool TForm1::Project(float x, float y, float z)
{
    ProjectedPoint3 p;
    const bool valid = ProjectThroughView(FMatrix, FParallel, FScale, x, y, z, p);
    FProjX = p.x;
    FProjY = p.y;
    FProjZ = p.z;
    return valid;
}

// False as for Project: the depth lies in the eye's plane, or a result is out of float range.
bool TForm1::Unproject(float sx, float sy, float depth)
{
    float X = static_cast<float>(double(sx) / FScale);
    float Y = static_cast<float>(double(sy) / FScale);
    const float Z = static_cast<float>(double(depth) / FScale);
    double factor = 1.0;
    bool valid = true;
    if (!FParallel) {
        valid = PerspectiveFactor(Z, factor) && factor != 0.0;
        if (valid) {
            X = static_cast<float>(X / factor);
            Y = static_cast<float>(Y / factor);
        }
    }
    const Vector3 world = Matrix3{FMatrix}.TransposeTimes(X, Y, Z);
    FProjX = world.x;
    FProjY = world.y;
    FProjZ = world.z;
    return valid && std::isfinite(FProjX) && std::isfinite(FProjY) && std::isfinite(FProjZ);
}

void TForm1::ToolButton3Click(QObject*)
{
    FParallel = true;
    FPitch = 0.0f;
    FYaw = 0.0f;
    Redraw();
}

void TForm1::ToolButton7Click(QObject*)
{
    FParallel = true;
    FPitch = 0.0f;
    FYaw = ThreeQuarterTurn;
    Redraw();
}

void TForm1::ToolButton8Click(QObject*)
{
    FParallel = true;
    FPitch = ThreeQuarterTurn;
    FYaw = 0.0f;
    Redraw();
}
