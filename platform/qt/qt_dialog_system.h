// The dialog platform on Qt Widgets: modal runs of real windows built from
// the dialogs' templates, and owner-less message boxes. A QApplication exists
// before one is made; every call is made on its thread.
#pragma once

#include "platform/dialog.h"
#include "platform/picture.h"

class QWidget;

namespace orvalen {

// A message box over `owner` (none: no owner) with one "OK" button; IDOK.
// Once the session ends it is only written to the journal.
int ShowQtMessageBox(QWidget* owner, std::string_view text, std::string_view caption, BoxIcon icon);

class QtDialogSystem : public DialogSystem {
  public:
    explicit QtDialogSystem(PictureLookup pictures);

    // The owner, when given, must be a host of this system; the window is
    // modal over it.
    int RunModal(Dialog& dialog, DialogHost* owner) override;
    int MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) override;

  private:
    PictureLookup m_pictures;
};

}  // namespace orvalen
