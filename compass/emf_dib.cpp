/*
 * Turns an embedded bitmap into top-down ARGB pixels. The header is read and checked first, then
 * the source rectangle is clipped, and the pixel budget and the size of the stored rows are tested
 * before memory is reserved or a pixel is read. Depths up to 8 bits look their colours up in a
 * palette, 24 bits are copied channel by channel, and 16 and 32 bits go through channel masks. A
 * refusal returns no picture and leaves the budget as it was.
 */
#include "compass/emf_dib.h"

#include <algorithm>
#include <vector>

namespace orvalen {

namespace emf {
namespace {

// The bitmap information header's fields.
namespace info_header {
constexpr std::uint64_t kSize = 0, kWidth = 4, kHeight = 8, kBitCount = 14, kCompression = 16,
                        kColoursUsed = 32;
constexpr std::uint32_t kBytes = 40;  // the shortest header
}  // namespace info_header

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kMaxPaletteEntries = 256;
constexpr std::uint32_t kMaskBytes = 12;  // red, green and blue masks

// Position of the lowest set bit and the mask's largest value.
struct Channel {
    std::uint32_t mask, shift, max;
};

// A zero mask has no set bit for the loop to stop at, so it is answered first. For 0x7C00 the
// shift comes to 10 and max to 31.
Channel MakeChannel(std::uint32_t mask) {
    if (mask == 0) {
        return {0, 0, 0};
    }
    std::uint32_t shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    return {mask, shift, mask >> shift};
}

std::uint8_t Extract(const Channel& c, std::uint32_t pixel) {
    if (c.max == 0) {
        return 0;
    }
    // Scales the channel to 0 to 255 in 64 bits, as v * 255 overflows 32 bits for a wide mask.
    // With mask 0x7C00 a pixel of 0x4000 gives v = 16 and 16 * 255 / 31 = 131.
    const std::uint64_t v = (pixel & c.mask) >> c.shift;
    return static_cast<std::uint8_t>(v * 255 / c.max);
}

bool SupportedDepth(std::uint32_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

std::vector<std::uint32_t> ReadPalette(const View& info, std::uint64_t at, std::uint32_t bitCount) {
    std::vector<std::uint32_t> palette;
    std::uint64_t entries = info.U32(info_header::kColoursUsed);
    const std::uint64_t most = std::uint64_t{1} << bitCount;
    if (entries == 0 || entries > most) {
        entries = most;
    }
    // Cuts the count to the entries that fit behind `at`, and to none when `at` lies past the end.
    // A 4-bit bitmap that states 0 colours asks for 16, but 40 bytes left hold 10.
    entries = std::min<std::uint64_t>(entries,
                                      (info.Size() - std::min<std::uint64_t>(at, info.Size())) / 4);
    entries = std::min<std::uint64_t>(entries, kMaxPaletteEntries);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t p = at + 4 * i;
        palette.push_back(0xFF000000u | std::uint32_t{info.U8(p + 2)} << 16 |
                          std::uint32_t{info.U8(p + 1)} << 8 | info.U8(p));
    }
    return palette;
}

}  // namespace

std::optional<Picture> DecodeDib(const View& info, const View& bits, const SourceRect& source,
                                 std::size_t& pixelBudget) {
    const std::uint32_t headerBytes = info.U32(info_header::kSize);
    const std::int64_t width = info.I32(info_header::kWidth);
    const std::int64_t rawHeight = info.I32(info_header::kHeight);
    const std::uint32_t bitCount = info.U16(info_header::kBitCount);
    const std::uint32_t compression = info.U32(info_header::kCompression);
    if (headerBytes < info_header::kBytes || !info.Holds(0, headerBytes) || width <= 0 ||
        rawHeight == 0) {
        return std::nullopt;
    }
    const bool topDown = rawHeight < 0;
    // Held in 64 bits, so negating the lowest 32-bit height does not overflow.
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    const bool masked = compression == kBiBitfields && (bitCount == 16 || bitCount == 32);
    if (!(compression == kBiRgb || masked) || !SupportedDepth(bitCount)) {
        return std::nullopt;
    }

    // The source rectangle, clipped to the bitmap; bottom-up rows count from the bottom.
    const std::int64_t x0 = std::max<std::int64_t>(source.x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{source.x} + source.cx, width);
    const std::int64_t y0 = std::max<std::int64_t>(source.y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{source.y} + source.cy, height);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    const std::uint64_t outW = static_cast<std::uint64_t>(x1 - x0);
    const std::uint64_t outH = static_cast<std::uint64_t>(y1 - y0);
    // Each side is below 2^32, so the product fits 64 bits; the test precedes the reserve below,
    // which would otherwise follow sizes taken from the file.
    if (outW * outH > pixelBudget) {
        return std::nullopt;
    }

    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    // Dividing avoids the overflow that height * stride could have, and the stride is at least 4
    // here. Passing this keeps the row offsets below inside `bits`.
    if (static_cast<std::uint64_t>(height) > bits.Size() / stride) {
        return std::nullopt;
    }

    std::uint64_t paletteAt = headerBytes;
    Channel red = MakeChannel(bitCount == 16 ? 0x7C00 : 0xFF0000);
    Channel green = MakeChannel(bitCount == 16 ? 0x03E0 : 0x00FF00);
    Channel blue = MakeChannel(bitCount == 16 ? 0x001F : 0x0000FF);
    if (masked) {
        // Masks follow a plain info header, or sit inside a longer one.
        const std::uint64_t at = info_header::kBytes;
        if (!info.Holds(at, kMaskBytes)) {
            return std::nullopt;
        }
        red = MakeChannel(info.U32(at));
        green = MakeChannel(info.U32(at + 4));
        blue = MakeChannel(info.U32(at + 8));
        if (headerBytes == info_header::kBytes) {
            paletteAt += kMaskBytes;
        }
    }
    const std::vector<std::uint32_t> palette =
        bitCount <= 8 ? ReadPalette(info, paletteAt, bitCount) : std::vector<std::uint32_t>{};

    Picture out;
    out.width = static_cast<int>(outW);
    out.height = static_cast<int>(outH);
    out.argb.reserve(outW * outH);
    for (std::uint64_t k = 0; k < outH; ++k) {
        // Output rows go top first; bottom-up bitmaps store and count rows from the bottom.
        const std::int64_t stored =
            topDown ? y0 + static_cast<std::int64_t>(k) : y1 - 1 - static_cast<std::int64_t>(k);
        const std::uint64_t line = static_cast<std::uint64_t>(stored) * stride;
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::uint64_t ux = static_cast<std::uint64_t>(x);
            std::uint32_t argb = 0xFF000000u;
            if (bitCount <= 8) {
                const std::uint64_t bit = ux * bitCount;
                const std::uint32_t byte = bits.U8(line + bit / 8);
                // The leftmost pixel sits in the high bits. At 4 bits, x = 3 gives bit 12, so byte
                // 1 and shift 8 - 4 - 4 = 0, the low half.
                const std::uint32_t shift = 8 - bitCount - static_cast<std::uint32_t>(bit % 8);
                const std::uint32_t index = (byte >> shift) & ((1u << bitCount) - 1);
                // An index past a short palette keeps opaque black.
                argb = index < palette.size() ? palette[index] : argb;
            } else if (bitCount == 24) {
                const std::uint64_t p = line + ux * 3;
                argb |= std::uint32_t{bits.U8(p + 2)} << 16 | std::uint32_t{bits.U8(p + 1)} << 8 |
                        bits.U8(p);
            } else {
                const std::uint32_t pixel =
                    bitCount == 16 ? bits.U16(line + ux * 2) : bits.U32(line + ux * 4);
                argb |= std::uint32_t{Extract(red, pixel)} << 16 |
                        std::uint32_t{Extract(green, pixel)} << 8 | Extract(blue, pixel);
            }
            out.argb.push_back(argb);
        }
    }
    pixelBudget -= outW * outH;
    return out;
}

}  // namespace emf

}  // namespace orvalen
