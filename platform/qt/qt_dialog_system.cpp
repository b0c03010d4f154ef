#include "platform/qt/qt_dialog_system.h"

#include <QDialog>

#include "platform/qt/qt_dialog_host.h"

namespace orvalen {

QtDialogSystem::QtDialogSystem(PictureLookup pictures) : m_pictures(pictures) {}

int QtDialogSystem::RunModal(Dialog& dialog, DialogHost* owner) {
    const auto* ownerHost = dynamic_cast<const QtDialogHost*>(owner);
    QtDialogHost host(dialog, m_pictures, ownerHost != nullptr ? ownerHost->Window() : nullptr);
    return host.Run();
}

int QtDialogSystem::MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) {
    return ShowQtMessageBox(nullptr, text, caption, icon);
}

}  // namespace orvalen
