// Numbers as the window shows and reads them, with the decimal separator of
// the window's language (the comma in French, the full stop in English)
// whatever the process locale. No locale-dependent call is used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvalen {

// The separator FormatGeneral15, FormatFixedComma and ParseDecimalComma use:
// ',' until the program sets its language's, once, before other threads run.
void SetDecimalSeparator(char separator);
char DecimalSeparator();
// The separator of the language the text lookup speaks: its translation of
// the marked text ",".
char DecimalSeparatorOfLanguage();

// %.15g with a decimal comma: 48.5 -> "48,5", 1e-05 -> "1e-05".
std::string FormatGeneral15(double value);
// %.<decimals>f with a decimal comma: FormatFixedComma(2.5, 1) -> "2,5".
std::string FormatFixedComma(double value, int decimals);
std::string FormatInt(long long value);

// What std::to_chars(first, last, value, std::chars_format::fixed, decimals)
// writes (a full stop, the exact binary value rounded half to even), without
// its general digit generation for values below 2^50 with up to nine
// decimals. The end of the text, or nullptr when it does not fit.
char* WriteFixedFullStop(char* first, char* last, double value, int decimals);

// Blanks and tabs around the number are allowed; anything else refuses it.
std::optional<int> ParseWholeNumber(std::string_view text);          // optional sign
std::optional<unsigned> ParseUnsignedNumber(std::string_view text);  // no sign
// Decimal comma (the separator above), optional sign and exponent; finite
// values only.
std::optional<double> ParseDecimalComma(std::string_view text);

// Number of characters (UTF-8 code points) in a text.
std::size_t CharacterCount(std::string_view utf8);

}  // namespace orvalen
