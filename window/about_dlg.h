// The About box: the program's name, version and command-line keys.
#pragma once

#include "platform/dialog.h"
#include "resources/templates.h"

class CAboutDlg : public Dialog {
  public:
    CAboutDlg() : Dialog(AboutBoxTemplate()) {}
};
