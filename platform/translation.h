// How a text reaches the user's language without the logic knowing Qt.
//
// The French texts of the program are the source texts. A text is marked
// where it is written with one of the two macros below; `lupdate` reads both
// as QT_TRANSLATE_NOOP (the translations' lupdate target gives it the
// aliases), so every marked text lands in the .ts files under its context.
// Where the text is shown, Translate looks it up through the lookup the
// program installed: Qt's translators in the window, the table built from
// the same .ts files in orvalen-cli and in tests. Without one, or for a text
// the lookup does not know, the source text is shown.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// A marked text kept as it is: for tables of texts translated where shown.
#define ORV_TR_NOOP(context, source) source
// A marked text translated here (a std::string).
#define ORV_TR(context, source) ::orvalen::Translate(context, source)

namespace orvalen {

// The translation of `source` in `context`, or nothing when there is none.
using TextLookup =
    std::function<std::optional<std::string>(std::string_view context, std::string_view source)>;

// Installed once at start, before any other thread runs; an empty lookup
// shows the source texts.
void SetTextLookup(TextLookup lookup);

// UTF-8, in the chosen language; the source text when it has no translation.
std::string Translate(std::string_view context, std::string_view source);

// `pattern` with %1 … %9 replaced by the arguments in order (a translation may
// move them); "%%" is one '%', and a number without an argument stays.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args);

// A name or value quoted as the language quotes: « COM1 » in French.
std::string Quoted(std::string_view text);

}  // namespace orvalen
