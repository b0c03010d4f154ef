// Graphics objects: the stock objects, and pens, brushes and fonts as the
// painter wants them once the mapping has scaled them.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "compass/emf_picture.h"
#include "compass/emf_transform.h"

namespace orvalen {

namespace emf {

// Stock objects are selected by this flag and their number.
inline constexpr std::uint32_t kStockFlag = 0x80000000;

inline constexpr std::int32_t kDefaultFontHeight = 16;  // cell height of the stock fonts

using Object = std::variant<PenDef, BrushDef, FontDef>;

PenDef StockPen(Rgb colour, bool null);
BrushDef SolidBrush(std::uint8_t grey);
FontDef StockFont(bool fixedPitch, int weight);
// The stock object of a number (without the flag); none for unknown numbers.
std::optional<Object> StockObject(std::uint32_t which);

// `toDevice` maps logical units to the surface.
PenSpec ToPenSpec(const PenDef& pen, const Affine& toDevice);
BrushSpec ToBrushSpec(const BrushDef& brush);
FontSpec ToFontSpec(const FontDef& font, const Affine& toDevice);

}  // namespace emf

namespace emf {

// A raster operation of three inputs (brush P, source S, surface D), as far
// as the painter's two-input mixes express it.
struct BlockOp {
    enum class Kind {
        Image,          // the source, mixed with the surface
        ImageAndBrush,  // the source masked with the brush's colour, copied
        Fill,           // the brush, mixed with the surface
    };
    Kind kind;
    Mix mix;
};

// Operations that need all three inputs fall back to copying the source.
BlockOp ClassifyRop3(std::uint32_t rop, bool hasSource);
// Mix of a two-input code as the line-mixing setting numbers them (1 to 16).
std::optional<Mix> MixOfRop2(std::uint32_t rop2);
bool MixReadsSurface(Mix mix);
bool MixUsesSource(Mix mix);

}  // namespace emf

}  // namespace orvalen
