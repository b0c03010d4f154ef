// Device-independent bitmaps as enhanced metafiles embed them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "compass/emf_view.h"
#include "platform/picture.h"

namespace orvalen {

namespace emf {

// The part of the bitmap a record uses, in bitmap pixels from its top-left.
struct SourceRect {
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;
};

// Decodes `source`, clipped to the bitmap, from the bitmap information
// (`info`) and the pixel rows (`bits`) into top-down ARGB rows. Unsupported
// forms, and images larger than `pixelBudget` pixels, give nothing; a decoded
// image's pixels are taken from the budget.
std::optional<Picture> DecodeDib(const View& info, const View& bits, const SourceRect& source,
                                 std::size_t& pixelBudget);

}  // namespace emf

}  // namespace orvalen
