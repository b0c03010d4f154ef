// The language the programs speak, and putting it to use.
#pragma once

#include <string>

#include "platform/language.h"
#include "platform/profile_store.h"
#include "platform/translation.h"

namespace orvalen {

// `[Config] Langue` of the store and the environment, among the shipped languages.
std::string ProgramLanguage(ProfileStore& store, const LocaleEnvironment& env);

// Installs the lookup and the decimal separator it gives; once, at start.
void UseTextLookup(TextLookup lookup);

}  // namespace orvalen
