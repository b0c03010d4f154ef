// The translations shipped with the program, as built from the .ts files in
// resources/translations/, for what shows texts without Qt: orvalen-cli, and
// the window on the test host. The Qt window reads the .qm files instead, so
// that a language can be added without building the program.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/translation.h"

namespace orvalen {

struct TranslatedText {
    std::string_view context;
    std::string_view source;
    std::string_view translation;
};

struct ShippedTranslation {
    std::string_view language;  // "en"
    std::span<const TranslatedText> texts;
};

// One per .ts file (generated at build).
std::span<const ShippedTranslation> ShippedTranslations();

// The source language and every shipped one.
std::vector<std::string_view> ShippedLanguages();

// A lookup in the table of `language`; empty for the source language or one
// that is not shipped.
TextLookup BuiltInTextLookup(std::string_view language);

}  // namespace orvalen
