// A small raster picture (icon or button bitmap) handed to the hosts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvalen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row, top first, 0xAARRGGBB
    std::string name;  // UTF-8: what a button showing it is called (tooltip, screen readers)
};

// The translation context of the pictures' names, translated where shown.
inline constexpr const char* kPictureNameContext = "Pictures";

// Finds the picture of a resource number; an empty picture when unknown.
using PictureLookup = const Picture& (*)(int resourceId);

}  // namespace orvalen
