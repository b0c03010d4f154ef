// The program's icon and button pictures, kept as editable pixel sources.
#pragma once

#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row, top first, 0xAARRGGBB
};

// The picture of a resource number (resources/resource_ids.h); empty when unknown.
const Picture& PictureResource(int resourceId);
