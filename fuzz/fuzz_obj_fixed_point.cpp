// Fuzzes the OBJ export fixed point: a model built from the fuzz bytes (any finite float32 in the
// listing's range, up to the full 1000 vertices and faces, cleaned as the editor cleans a model)
// exports, imports back to the same model bit for bit, and exports again to the same bytes.
#include "ObjRoundTrip.h"
#include "OffscreenApplication.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <limits>

namespace {

ObjWindows* windows = nullptr;

// Floats the listing and OBJ texts treat specially, and their neighbours.
const float SpecialCoordinates[] = {
    0.0f, -0.0f, 1024.0f, -1024.0f, std::nextafter(1024.0f, 0.0f), 0.00001f,
    std::nextafter(0.00001f, 1.0f), -std::nextafter(0.00001f, 0.0f), 0.0000100000010004f,
    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 0.1f, 1.0f / 3.0f,
    1023.99994f, 999.99994f, 0.0001f, 1e-7f};

float Coordinate(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {  // any bit pattern that is a coordinate
        const float raw = std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
        return std::isfinite(raw) && std::fabs(raw) <= ObjCoordinateLimit ? raw : 0.0f;
    }
    case 1:
        return in.PickValueInArray(SpecialCoordinates);
    case 2:
        return in.ConsumeFloatingPointInRange(-1024.0f, 1024.0f);
    default:
        return in.ConsumeFloatingPointInRange(-0.0001f, 0.0001f);
    }
}

void BuildModel(FuzzedDataProvider& in, TForm1& model)
{
    model.NewModel();
    model.FVertexCount = in.ConsumeIntegralInRange(0, MaxVertices);
    for (std::int32_t i = 0; i < model.FVertexCount; ++i) {
        model.FVertexX[i] = Coordinate(in);
        model.FVertexY[i] = Coordinate(in);
        model.FVertexZ[i] = Coordinate(in);
    }
    model.FFaceCount = model.FVertexCount == 0 ? 0 : in.ConsumeIntegralInRange(0, MaxFaces);
    for (std::int32_t f = 0; f < model.FFaceCount; ++f)
        for (int k = 0; k < 4; ++k)
            model.FFaces[f][k] = in.ConsumeIntegralInRange(0, model.FVertexCount - 1);
    model.NormalizeFaces();
    model.PurgeOrphanVertices();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartOffscreenApplication(argc, argv);
    windows = new ObjWindows;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    BuildModel(in, windows->form);
    CheckModel(windows->form, true);
    RequireObjRoundTrip(windows->form, windows->again);
    return 0;
}
