#include "platform/system_error_text.h"

#include <locale.h>
#include <string.h>

#include <cctype>

#include "platform/language.h"

namespace orvalen {

namespace {

std::string g_language;

// Messages in the program's language, encoded in UTF-8 like every text of the
// program: the environment's message locale when it speaks that language (or
// is C), else the language's own locale if installed, else the environment's.
locale_t MessagesLocale() {
    locale_t base = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t{});
    if (base == locale_t{}) {
        base = newlocale(LC_ALL_MASK, "C", locale_t{});
    }
    if (base == locale_t{}) {
        return base;
    }
    const LocaleEnvironment env = ProcessLocaleEnvironment();
    const std::optional<std::string>& chosen = MessageLocale(env);
    const std::string own = chosen ? LanguageOfLocale(*chosen) : "C";
    if (!g_language.empty() && own != g_language && own != "C" && own != "POSIX") {
        if (g_language == "en") {
            return base;  // the system's own texts are English
        }
        std::string name = g_language + "_";
        for (const char c : g_language) {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        name += ".UTF-8";
        const locale_t wanted = newlocale(LC_MESSAGES_MASK, name.c_str(), base);
        if (wanted != locale_t{}) {
            return wanted;
        }
    }
    const locale_t user = newlocale(LC_MESSAGES_MASK, "", base);
    return user != locale_t{} ? user : base;  // a failed newlocale leaves base intact
}

}  // namespace

void SetSystemMessagesLanguage(std::string_view language) {
    g_language = language;
}

std::string SystemErrorText(int error) {
    // Codes the system does not know get a made-up "Unknown error" text.
    if (strerrorname_np(error) == nullptr) {
        return {};
    }
    static const locale_t messages = MessagesLocale();
    if (messages == locale_t{}) {
        return {};
    }
    return strerror_l(error, messages);
}

}  // namespace orvalen
