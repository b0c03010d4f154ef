// The About box: the program's name, version and command-line keys.
#pragma once

#include "platform/dialog.h"
#include "resources/templates.h"

namespace orvalen {

class CAboutDlg : public Dialog {
  public:
    CAboutDlg() : Dialog(AboutBoxTemplate()) {}
};

}  // namespace orvalen
