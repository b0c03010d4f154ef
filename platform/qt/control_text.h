// How the texts of a template's controls become what a widget shows: '&'
// marks the next character as the keyboard mnemonic and "&&" is a literal '&'.
#pragma once

#include <string>
#include <string_view>

namespace orvalen {

// Whether the text names a mnemonic character.
bool HasMnemonic(std::string_view text);
// The text as shown without mnemonic processing: "&&" -> "&", "&x" -> "x".
std::string StripMnemonic(std::string_view text);
// A text that Qt shows literally where it would take '&' as a mnemonic.
std::string EscapeAmpersands(std::string_view text);

}  // namespace orvalen
