/*
 * Supplies the stock objects, turns the recorded pens, brushes and fonts into the forms the
 * painter takes, and reduces raster operations to two-input mixes. Pens and fonts take their scale
 * from the logical-to-surface mapping, so a result holds just for the mapping passed in; brushes
 * need none. Sizes that are NaN or out of range are replaced or clamped here before the painter
 * gets them. Raster operations are handled as truth tables, and comparing parts of a table shows
 * which inputs the result depends on.
 */
#include "compass/emf_objects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvalen {

namespace emf {
namespace {

enum Stock : std::uint32_t {
    kWhiteBrush = 0,
    kLtGrayBrush = 1,
    kGrayBrush = 2,
    kDkGrayBrush = 3,
    kBlackBrush = 4,
    kNullBrush = 5,
    kWhitePen = 6,
    kBlackPen = 7,
    kNullPen = 8,
    kOemFixedFont = 10,
    kAnsiFixedFont = 11,
    kAnsiVarFont = 12,
    kSystemFont = 13,
    kDeviceDefaultFont = 14,
    kSystemFixedFont = 16,
    kDefaultGuiFont = 17,
    kDcBrush = 18,
    kDcPen = 19,
};

// Pen style bits.
constexpr std::uint32_t kPenStyleMask = 0xF, kPenCapMask = 0xF00, kPenJoinMask = 0xF000;
constexpr std::uint32_t kPenTypeMask = 0xF0000, kPenGeometric = 0x10000;
enum PenStyleValue : std::uint32_t {
    kPsSolid = 0,
    kPsDash = 1,
    kPsDot = 2,
    kPsDashDot = 3,
    kPsDashDotDot = 4,
    kPsNull = 5,
    kPsUserStyle = 7,
    kPsAlternate = 8,
};
constexpr std::uint32_t kCapSquare = 0x100, kCapFlat = 0x200;
constexpr std::uint32_t kJoinBevel = 0x1000, kJoinMiter = 0x2000;

enum BrushStyleValue : std::uint32_t { kBsSolid = 0, kBsNull = 1, kBsHatched = 2 };

// Wider pens or taller glyphs than these cover any compass box anyway.
constexpr double kMaxPenWidth = 1'000;
constexpr double kMaxFontHeight = 2'000;
constexpr double kMaxStretch = 100;  // glyphs at most this much wider or narrower

}  // namespace

PenDef StockPen(Rgb colour, bool null) {
    return PenDef{null ? kPsNull : kPsSolid, 0, colour, false, false};
}

BrushDef SolidBrush(std::uint8_t grey) {
    return BrushDef{kBsSolid, {grey, grey, grey}, 0};
}

FontDef StockFont(bool fixedPitch, int weight) {
    return FontDef{kDefaultFontHeight, 0, weight, false, false, false, fixedPitch, {}};
}

std::optional<Object> StockObject(std::uint32_t which) {
    switch (which) {
        case kWhiteBrush:
        case kDcBrush:
            return SolidBrush(255);
        case kLtGrayBrush:
            return SolidBrush(192);
        case kGrayBrush:
            return SolidBrush(128);
        case kDkGrayBrush:
            return SolidBrush(64);
        case kBlackBrush:
            return SolidBrush(0);
        case kNullBrush:
            return BrushDef{kBsNull, {}, 0};
        case kWhitePen:
            return StockPen({255, 255, 255}, false);
        case kBlackPen:
        case kDcPen:
            return StockPen({0, 0, 0}, false);
        case kNullPen:
            return StockPen({}, true);
        case kOemFixedFont:
        case kAnsiFixedFont:
        case kSystemFixedFont:
            return StockFont(true, 400);
        case kAnsiVarFont:
        case kDeviceDefaultFont:
        case kDefaultGuiFont:
            return StockFont(false, 400);
        case kSystemFont:
            return StockFont(false, 700);
        default:
            return std::nullopt;
    }
}

PenSpec ToPenSpec(const PenDef& d, const Affine& toDevice) {
    PenSpec wanted;
    wanted.colour = d.colour;
    const std::uint32_t style = d.style & kPenStyleMask;
    // A plain pen counts as geometric whatever its type bits hold; an extended one has to say so
    // in them.
    const bool geometric = !d.extended || (d.style & kPenTypeMask) == kPenGeometric;
    if (style == kPsNull || d.hollowBrush) {
        wanted.style = PenStyle::Null;
        return wanted;
    }
    // Logical widths scale with the mapping; nothing is thinner than a pixel,
    // and lines of a pixel or less are drawn as the device's own thin lines.
    const double scale = std::sqrt(std::abs(toDevice.Det()));
    // The root of the determinant is the geometric mean of the two axis scales: a mapping of 2 by
    // 8 gives 4, so a pen 3 units wide becomes 12 pixels. Cosmetic pens and width 0 take one
    // pixel.
    const double width = geometric && d.width > 0 ? d.width * scale : 1.0;
    wanted.width = std::clamp(std::isnan(width) ? 1.0 : width, 1.0, kMaxPenWidth);
    // Written as a negation so that a NaN width counts as thin too.
    wanted.thin = !(width > 1.0);
    // Plain pens wider than one unit are always solid.
    const bool styled = d.extended || d.width <= 1;
    switch (styled ? style : kPsSolid) {
        case kPsDash:
        case kPsUserStyle:
            wanted.style = PenStyle::Dash;
            break;
        case kPsDot:
            wanted.style = PenStyle::Dot;
            break;
        case kPsAlternate:
            wanted.style = PenStyle::Alternate;
            break;
        case kPsDashDot:
            wanted.style = PenStyle::DashDot;
            break;
        case kPsDashDotDot:
            wanted.style = PenStyle::DashDotDot;
            break;
        default:
            wanted.style = PenStyle::Solid;
            break;
    }
    if (d.extended && geometric) {
        const std::uint32_t cap = d.style & kPenCapMask, join = d.style & kPenJoinMask;
        wanted.cap = cap == kCapSquare ? PenCap::Square
                     : cap == kCapFlat ? PenCap::Flat
                                       : PenCap::Round;
        wanted.join = join == kJoinBevel   ? PenJoin::Bevel
                      : join == kJoinMiter ? PenJoin::Miter
                                           : PenJoin::Round;
    }
    return wanted;
}

BrushSpec ToBrushSpec(const BrushDef& d) {
    BrushSpec wanted;
    wanted.colour = d.colour;
    if (d.style == kBsNull) {
        wanted.hollow = true;
    } else if (d.style == kBsHatched) {
        static constexpr HatchStyle kHatches[] = {
            HatchStyle::Horizontal,       HatchStyle::Vertical, HatchStyle::ForwardDiagonal,
            HatchStyle::BackwardDiagonal, HatchStyle::Cross,    HatchStyle::DiagonalCross};
        // A hatch number past the table gives None, the value solid fills use, in place of a read
        // beyond its end.
        wanted.hatch = d.hatch < std::size(kHatches) ? kHatches[d.hatch] : HatchStyle::None;
    }
    return wanted;
}

// The lengths of the mapped x and y unit vectors scale the font apart from any rotation. With m11
// = 2 and m22 = 3, a height of -10 becomes an em of 30 and a stretch of 2/3; the turn itself is
// left to the caller.
FontSpec ToFontSpec(const FontDef& d, const Affine& m) {
    const double xScale = std::hypot(m.m11, m.m12);
    const double yScale = std::hypot(m.m21, m.m22);
    FontSpec wanted;
    wanted.face = d.face;
    // Negative heights give the em, positive ones the whole cell.
    const double logical = d.height == 0 ? kDefaultFontHeight : std::abs(double(d.height));
    wanted.cellHeight = d.height >= 0;
    const double height = logical * yScale;
    wanted.height = std::clamp(std::isnan(height) ? 0.0 : height, 0.0, kMaxFontHeight);
    const double stretch = yScale > 0 ? xScale / yScale : 1.0;
    wanted.stretch = std::clamp(std::isnan(stretch) ? 1.0 : stretch, 1 / kMaxStretch, kMaxStretch);
    wanted.weight = d.weight <= 0 ? 400 : std::min(d.weight, 1000);
    wanted.italic = d.italic;
    wanted.underline = d.underline;
    wanted.strikeOut = d.strikeOut;
    wanted.fixedPitch = d.fixedPitch;
    const double width = std::abs(double(d.width)) * xScale;
    wanted.width = std::clamp(std::isnan(width) ? 0.0 : width, 0.0, kMaxFontHeight * kMaxStretch);
    return wanted;
}

}  // namespace emf

namespace emf {
namespace {

// Truth tables: a mix's number is its table over (S, D), bit 2 S + D; a
// three-input operation's index (bits 16 to 23 of its code) is its table
// over (P, S, D), bit 4 P + 2 S + D.
constexpr std::uint32_t kRopIndexShift = 16;
constexpr std::uint32_t kMergeCopy = 0xC0;  // P & S
constexpr std::uint32_t kSrcCopy = 0xCC;

// Relies on the values of Mix being the four-bit tables themselves; renumbering that enum would
// change what is painted.
Mix MixOfTable(std::uint32_t table) {
    return static_cast<Mix>(table & 0xF);
}

}  // namespace

BlockOp ClassifyRop3(std::uint32_t rop, bool hasSource) {
    const std::uint32_t index = rop >> kRopIndexShift & 0xFF;
    const std::uint32_t withoutP = index & 0xF, withP = index >> 4;
    // Keep the bits where S is 0 (table bits 0, 1 and 4, 5), in (P, D) order.
    const std::uint32_t sourceless = (index & 0x3) | (index >> 2 & 0xC);
    // The result depends on P when the two halves of the table differ: 0xCC has 0xC in both, so P
    // does not matter.
    const bool usesP = withoutP != withP;
    // Shifting by 2 lays the entries with S = 1 over those with S = 0. For 0xF0 both sides are
    // 0x30, so S does not matter, and sourceless is 0xC, a plain copy of the brush.
    const bool usesS = (index & 0x33) != (index >> 2 & 0x33);
    if (!usesS) {
        return {BlockOp::Kind::Fill, MixOfTable(sourceless)};
    }
    if (!hasSource) {
        // Nop tells the caller to draw nothing, as the source it needs is absent.
        return {BlockOp::Kind::Fill, Mix::Nop};
    }
    if (!usesP) {
        return {BlockOp::Kind::Image, MixOfTable(withoutP)};
    }
    if (index == kMergeCopy) {
        return {BlockOp::Kind::ImageAndBrush, Mix::Copy};
    }
    return {BlockOp::Kind::Image, MixOfTable(kSrcCopy)};
}

std::optional<Mix> MixOfRop2(std::uint32_t rop2) {
    constexpr std::uint32_t kFirst = 1, kLast = 16;
    if (rop2 < kFirst || rop2 > kLast) {
        return std::nullopt;
    }
    // The numbering is the table plus one: 13 gives table 12, where the result equals S. Zero is
    // refused above, as the subtraction would wrap.
    return MixOfTable(rop2 - kFirst);
}

bool MixReadsSurface(Mix mix) {
    const auto t = static_cast<std::uint32_t>(mix);
    // Neighbouring bits differ in D alone. Table 0x6 gives 0x6 ^ 0x3 = 0x5, so it reads the
    // surface; 0xC gives 0xA, and masked with 0x5 that is 0.
    return ((t ^ t >> 1) & 0x5) != 0;  // a table bit changes with D
}

bool MixUsesSource(Mix mix) {
    const auto t = static_cast<std::uint32_t>(mix);
    // Bits two apart differ in S alone: table 0x5 gives 0x4, and masked with 0x3 that is 0, so S
    // is unused.
    return ((t ^ t >> 2) & 0x3) != 0;  // a table bit changes with S
}

}  // namespace emf

}  // namespace orvalen
