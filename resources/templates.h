// The program's three dialog layouts.
#pragma once

#include "platform/dialog_template.h"

namespace orvalen {

const DialogTemplate& AboutBoxTemplate();       // 100
const DialogTemplate& StationDialogTemplate();  // 102
const DialogTemplate& ConfigDialogTemplate();   // 133

}  // namespace orvalen
