#include "platform/system_error_text.h"

#include <locale.h>
#include <string.h>

namespace orvalen {

namespace {

// Messages in the language the environment asks for, encoded in UTF-8 like
// every text of the program.
locale_t MessagesLocale() {
    locale_t base = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t{});
    if (base == locale_t{}) {
        base = newlocale(LC_ALL_MASK, "C", locale_t{});
    }
    if (base == locale_t{}) {
        return base;
    }
    const locale_t user = newlocale(LC_MESSAGES_MASK, "", base);
    return user != locale_t{} ? user : base;  // a failed newlocale leaves base intact
}

}  // namespace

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
