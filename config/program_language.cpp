/*
 * Resolves the stored language setting against the environment and the shipped languages, and
 * separately installs a text lookup with its decimal separator.
 */
#include "config/program_language.h"

#include <utility>

#include "config/settings.h"
#include "platform/number_text.h"
#include "resources/translations.h"

namespace orvalen {

std::string ProgramLanguage(ProfileStore& store, const LocaleEnvironment& env) {
    const std::vector<std::string_view> shipped = ShippedLanguages();
    return ChooseLanguage(ReadSetting(store, kLanguageSetting), env, shipped);
}

void UseTextLookup(TextLookup lookup) {
    SetTextLookup(std::move(lookup));
    // Must come after SetTextLookup: the separator is taken from the lookup just installed.
    SetDecimalSeparator(DecimalSeparatorOfLanguage());
}

}  // namespace orvalen
