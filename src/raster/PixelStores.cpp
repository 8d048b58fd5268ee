// Long spans of one colour, through the C library.
#include "raster/PixelStores.h"

#include <cwchar>

namespace raster {

void FillLong(std::uint32_t* first, std::int64_t count, std::uint32_t colour)
{
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(colour), static_cast<size_t>(count));
}

}  // namespace raster
