// Texts of enhanced metafiles: the code pages they come in, and the symbol
// fonts whose letters stand for other characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compass/emf_view.h"

namespace orvalen {

namespace emf {

// Characters of a text and, for each, how many code units it took.
struct DecodedText {
    std::u32string chars;
    std::vector<std::uint8_t> units;
};

// UTF-16LE units up to the first NUL; unpaired surrogates become U+FFFD.
DecodedText DecodeUtf16(const View& v, std::uint64_t at, std::uint64_t units);
// Windows-1252 bytes up to the first NUL.
DecodedText DecodeCp1252(const View& v, std::uint64_t at, std::uint64_t bytes);

std::string ToUtf8(std::u32string_view text);

// Unmapped: picture fonts whose encodings are not known here; their codes draw blank.
enum class SymbolFont { None, Symbol, Wingdings, Unmapped };

// Which symbol encoding a font's letters follow, by its face and character set.
SymbolFont SymbolFontOf(std::string_view face, std::uint8_t charset);
// The character a symbol font's code shows; codes in U+F000 to U+F0FF stand
// for their low byte. Codes without a known character give U+0020, so that
// they keep their place without drawing a wrong glyph.
char32_t SymbolToUnicode(SymbolFont font, char32_t code);

// The face that has the glyphs of mapped symbol texts.
inline constexpr std::string_view kSymbolFace = "DejaVu Sans";

}  // namespace emf

}  // namespace orvalen
