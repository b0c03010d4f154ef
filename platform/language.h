// Which language the program speaks: the setting, else the system's choice
// made the way gettext makes it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvalen {

// The French texts are the program's own: French is always there.
inline constexpr std::string_view kSourceLanguage = "fr";
// What the system falls back to when it asks for a language we do not ship.
inline constexpr std::string_view kFallbackLanguage = "en";

// The locale variables as the process sees them; unset and empty are alike.
struct LocaleEnvironment {
    std::optional<std::string> lcAll = {};
    std::optional<std::string> lcMessages = {};
    std::optional<std::string> lang = {};
    std::optional<std::string> language = {};  // LANGUAGE, a colon-separated list
};

LocaleEnvironment ProcessLocaleEnvironment();

// The locale that names the message language: LC_ALL, else LC_MESSAGES, else LANG.
const std::optional<std::string>& MessageLocale(const LocaleEnvironment& env);

// The language code of a locale name or list entry: "fr_CA.UTF-8" -> "fr",
// "pt_BR" -> "pt", "C" -> "C".
std::string LanguageOfLocale(std::string_view locale);

// `setting` ("" or a code) and the environment to the language to speak, one
// of `shipped` (which holds the source language):
//  - a shipped code as setting chooses it; anything else follows the system;
//  - the system: the message locale (LC_ALL, else LC_MESSAGES, else LANG)
//    C or POSIX or none gives the source language; otherwise the first entry
//    of LANGUAGE that is shipped, else the locale's language if shipped, else
//    the fallback language.
std::string ChooseLanguage(std::string_view setting, const LocaleEnvironment& env,
                           std::span<const std::string_view> shipped);

}  // namespace orvalen
