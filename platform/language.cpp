/*
 * Reduces the user's setting and the locale variables to one language code. ChooseLanguage
 * decides, using MessageLocale to pick the variable that counts and LanguageOfLocale to cut names
 * down to their code. The process environment is read only through ProcessLocaleEnvironment; the
 * choice itself works on the values it is given.
 */
#include "platform/language.h"

#include <algorithm>
#include <cstdlib>

namespace orvalen {

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

bool Ships(std::span<const std::string_view> shipped, std::string_view code) {
    return !code.empty() && std::find(shipped.begin(), shipped.end(), code) != shipped.end();
}

}  // namespace

// The reference points into `env`, which must outlive it.
const std::optional<std::string>& MessageLocale(const LocaleEnvironment& env) {
    if (env.lcAll && !env.lcAll->empty()) {
        return env.lcAll;
    }
    if (env.lcMessages && !env.lcMessages->empty()) {
        return env.lcMessages;
    }
    return env.lang;
}

LocaleEnvironment ProcessLocaleEnvironment() {
    return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG"), Variable("LANGUAGE")};
}

std::string LanguageOfLocale(std::string_view locale) {
    return std::string(locale.substr(0, locale.find_first_of("_.@")));
}

std::string ChooseLanguage(std::string_view setting, const LocaleEnvironment& env,
                           std::span<const std::string_view> shipped) {
    if (Ships(shipped, setting)) {
        return std::string(setting);
    }
    const std::optional<std::string>& locale = MessageLocale(env);
    std::string language = locale ? LanguageOfLocale(*locale) : std::string();
    // Tested before LANGUAGE: LANG "C.UTF-8" with LANGUAGE "de" still gives "fr".
    if (language.empty() || language == "C" || language == "POSIX") {
        return std::string(kSourceLanguage);
    }
    if (env.language) {
        std::string_view list = *env.language;
        // With "fr" and "en" shipped, "pt_BR::en" tries "pt", then an empty entry that Ships turns
        // down, then returns "en".
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            std::string entry = LanguageOfLocale(list.substr(0, colon));
            if (Ships(shipped, entry)) {
                return entry;
            }
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    if (Ships(shipped, language)) {
        return language;
    }
    return std::string(kFallbackLanguage);
}

}  // namespace orvalen
