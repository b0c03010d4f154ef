// The window's language: Qt's translators over the .qm files of the data
// folders, behind the program's text lookup.
#pragma once

#include <string>

#include "platform/translation.h"

namespace orvalen {

// The texts of `language` from translations/orvalen_<language>.qm (found as
// the compass card is), else from the table built in; none for the source
// language's own texts.
TextLookup QtTextLookup(const std::string& language);

// Installs Qt's own translations of `language` (its file chooser's buttons)
// in the running application.
void InstallQtOwnTexts(const std::string& language);

}  // namespace orvalen
