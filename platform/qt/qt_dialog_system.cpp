#include "platform/qt/qt_dialog_system.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <cstdio>

#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_widgets.h"
#include "platform/translation.h"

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

int ShowQtMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                     BoxIcon icon) {
    // The journal keeps what every box said, also one nobody is left to answer.
    const std::string line = FillText(ORV_TR("orvalen", "orvalen : %1 : %2"), {caption, text});
    std::fprintf(stderr, "%s\n", line.c_str());
    if (SessionEnding()) {
        return IDOK;
    }
    QMessageBox::Icon shown = QMessageBox::Warning;
    switch (icon) {
        case BoxIcon::Exclamation:
        case BoxIcon::Warning:
            shown = QMessageBox::Warning;
            break;
        case BoxIcon::Information:
            shown = QMessageBox::Information;
            break;
        case BoxIcon::Error:
            shown = QMessageBox::Critical;
            break;
    }
    QMessageBox box(shown, ToQt(caption), ToQt(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // a command-line token is shown as typed
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // A short text would make the box too narrow for its caption, which the
    // window manager then cuts ("Ouverture port GPS").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont title = box.font();
        title.setBold(true);
        constexpr int kTitleBarButtons = 120;  // room for the frame's own buttons
        const int width =
            QFontMetrics(title).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    return IDOK;
}

}  // namespace orvalen
