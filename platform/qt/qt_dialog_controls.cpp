// The Qt host's side of DialogHost: what the dialog reads from and does to
// its controls by id (texts, states, lists, focus, repaints, pictures,
// shortcuts, painters, boxes, the file chooser).
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>

#include "platform/qt/control_text.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_dialog_system.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_widgets.h"

namespace orvalen {

// ---- DialogHost ----

std::string QtDialogHost::GetText(int key) const {
    const Control* c = Find(key);
    if (c == nullptr) {
        return {};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) {
        return ToUtf8(edit->text());
    }
    if (auto* combo = qobject_cast<QComboBox*>(c->widget)) {
        return ToUtf8(combo->currentText());
    }
    return c->text;
}

// The setters below change a widget only when what it shows changes: a
// handler may rewrite every control after each fix, and an unchanged one must
// cost neither a repaint nor, for an edit, its caret and selection.
void QtDialogHost::SetText(int key, std::string_view utf8) {
    Control* c = Find(key);
    if (c == nullptr) {
        return;
    }
    if (c->text == utf8) {
        // An edit's text may have been typed since it was set; one the user
        // has not changed since (or has undone back to it) still holds it.
        const auto* edit =
            c->layout->kind == ControlKind::Edit ? static_cast<QLineEdit*>(c->widget) : nullptr;
        if (edit == nullptr || !edit->isModified()) {
            return;
        }
    }
    c->text = std::string(utf8);
    ShowText(*c);
}

bool QtDialogHost::IsEnabled(int key) const {
    const Control* c = Find(key);
    return c != nullptr && c->widget->isEnabledTo(m_window.get());
}

void QtDialogHost::SetEnabled(int key, bool enabled) {
    Control* c = Find(key);
    // Qt keeps the state set here apart from what the window's own state adds.
    if (c != nullptr && c->widget->testAttribute(Qt::WA_ForceDisabled) == enabled) {
        const FocusFreeze freeze(*this);
        c->widget->setEnabled(enabled);
        if (c->layout->kind == ControlKind::RadioButton) {
            UpdateRadioTabStop(IndexOf(*c));
        }
    }
}

bool QtDialogHost::IsVisible(int key) const {
    const Control* c = Find(key);
    return c != nullptr && !c->widget->isHidden();
}

void QtDialogHost::SetVisible(int key, bool visible) {
    if (Control* c = Find(key)) {
        const FocusFreeze freeze(*this);
        c->widget->setVisible(visible);
    }
}

bool QtDialogHost::IsReadOnly(int key) const {
    const Control* c = Find(key);
    auto* edit = c != nullptr ? qobject_cast<QLineEdit*>(c->widget) : nullptr;
    return edit != nullptr && edit->isReadOnly();
}

void QtDialogHost::SetReadOnly(int key, bool readOnly) {
    const Control* c = Find(key);
    auto* edit = c != nullptr ? qobject_cast<QLineEdit*>(c->widget) : nullptr;
    if (edit != nullptr && edit->isReadOnly() != readOnly) {
        MakeReadOnly(*edit, readOnly);
    }
}

int QtDialogHost::GetCheck(int key) const {
    const Control* c = Find(key);
    auto* button = c != nullptr ? qobject_cast<QAbstractButton*>(c->widget) : nullptr;
    return button != nullptr && button->isChecked() ? 1 : 0;
}

void QtDialogHost::SetCheck(int key, int state) {
    const Control* c = Find(key);
    if (c != nullptr &&
        (c->layout->kind == ControlKind::CheckBox || c->layout->kind == ControlKind::RadioButton)) {
        auto* button = static_cast<QAbstractButton*>(c->widget);
        if (button->isChecked() != (state != 0)) {
            button->setChecked(state != 0);
        }
    }
}

int QtDialogHost::GetCurSel(int key) const {
    const Control* c = Find(key);
    auto* combo = c != nullptr ? qobject_cast<QComboBox*>(c->widget) : nullptr;
    return combo != nullptr ? combo->currentIndex() : -1;
}

void QtDialogHost::SetCurSel(int key, int index) {
    const Control* c = Find(key);
    auto* combo = c != nullptr ? qobject_cast<QComboBox*>(c->widget) : nullptr;
    const int shown = index >= 0 && combo != nullptr && index < combo->count() ? index : -1;
    if (combo != nullptr && combo->currentIndex() != shown) {
        combo->setCurrentIndex(shown);
    }
}

void QtDialogHost::SetOpenItemText(int key, int index, std::string_view utf8) {
    const Control* c = Find(key);
    if (auto* combo = c != nullptr ? dynamic_cast<FieldComboBox*>(c->widget) : nullptr) {
        combo->SetOpenItemText(index, ToQt(utf8));
    }
}

void QtDialogHost::SetTextLimit(int key, int characters) {
    const Control* c = Find(key);
    if (c != nullptr && c->limiter != nullptr) {
        c->limiter->SetLimit(characters);
    }
}

void QtDialogHost::SelectAllText(int key) {
    const Control* c = Find(key);
    if (auto* edit = c != nullptr ? qobject_cast<QLineEdit*>(c->widget) : nullptr) {
        edit->selectAll();
    }
}

void QtDialogHost::SetFocus(int key) {
    const Control* c = Find(key);
    if (c == nullptr) {
        return;
    }
    // On an active window this reports the move through focusChanged; on an
    // inactive one Qt only remembers the widget, so the move is made here.
    c->widget->setFocus(Qt::OtherFocusReason);
    MoveLogicalFocus(key);
}

void QtDialogHost::Invalidate(int key, bool) {
    if (key == 0) {
        // The window system repaints the whole window, the picture boxes plain,
        // then the dialog paints.
        ClearSurfaces();
        m_paintPending = true;
        m_window->update();
        return;
    }
    const Control* c = Find(key);
    if (c == nullptr) {
        return;
    }
    if (c->layout->kind == ControlKind::PictureBox) {
        static_cast<PictureSurface*>(c->widget)->Clear();
    }
    c->widget->update();
}

void QtDialogHost::UpdateNow(int key) {
    const Control* c = key == 0 ? nullptr : Find(key);
    QWidget* w = key == 0 ? m_window.get() : c != nullptr ? c->widget : nullptr;
    // Painting is already under way when the dialog draws from its paint
    // event; a picture box whose image is on screen has nothing pending.
    if (w == nullptr || m_inPaint ||
        (c != nullptr && c->layout->kind == ControlKind::PictureBox &&
         static_cast<const PictureSurface*>(w)->Shown())) {
        return;
    }
    w->repaint();
}

void QtDialogHost::SetComboItems(int key, const std::vector<std::string>& utf8Items) {
    const Control* c = Find(key);
    auto* combo = c != nullptr ? qobject_cast<QComboBox*>(c->widget) : nullptr;
    if (combo == nullptr) {
        return;
    }
    // The program's change: no selection-change notification (that comes
    // from the user's choice alone).
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& item : utf8Items) {
        combo->addItem(ToQt(item));
    }
    combo->setCurrentIndex(-1);
}

void QtDialogHost::SetToolTip(int key, std::string_view utf8) {
    if (const Control* c = Find(key)) {
        c->widget->setToolTip(ToQt(utf8));
    }
}

namespace {

// Qt blocks a window's shortcuts while a modal box over it is open: this
// filter, on the application, hands the keys pressed in such a box to the
// window.
class KeysOverModal : public QObject {
  public:
    KeysOverModal(QWidget* window, std::function<bool(const QKeySequence&)> press)
        : m_window(window), m_press(std::move(press)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_window || modal->parentWidget() != m_window ||
            !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != modal) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        return m_press(QKeySequence(key->keyCombination()));
    }

  private:
    QWidget* m_window;
    std::function<bool(const QKeySequence&)> m_press;
};

}  // namespace

void QtDialogHost::SetAppShortcut(std::string_view keys, int id) {
    const QKeySequence sequence(ToQt(keys));
    const auto press = [this, id] {
        const Control* c = Find(id);
        if (c == nullptr || !c->widget->isEnabled()) {
            return false;  // a disabled button stays still
        }
        Notify(id, BN_CLICKED);
        return true;
    };
    auto* shortcut = new QShortcut(sequence, m_window.get());
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, m_window.get(), press);
    if (!m_shortcutsOverBoxes) {
        m_shortcutsOverBoxes =
            std::make_unique<KeysOverModal>(m_window.get(), [this](const QKeySequence& pressed) {
                for (const auto& [s, act] : m_boxShortcuts) {
                    if (s == pressed) {
                        return act();
                    }
                }
                return false;
            });
        qApp->installEventFilter(m_shortcutsOverBoxes.get());
    }
    m_boxShortcuts.emplace_back(sequence, press);
}

void QtDialogHost::SetButtonPicture(int key, int bitmapResource) {
    const Control* c = Find(key);
    if (c != nullptr && IsPushButton(c->layout->kind)) {
        ShowPicture(*static_cast<QPushButton*>(c->widget), m_pictures(bitmapResource));
    }
}

void QtDialogHost::SetWindowIcon(int iconResource) {
    const QImage image = ToImage(m_pictures(iconResource));
    m_window->setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

bool QtDialogHost::IsMinimized() const {
    return m_window->isMinimized();
}

PixelSize QtDialogHost::ClientSize(int key) const {
    if (key == 0) {
        return {m_window->width(), m_window->height()};
    }
    const Control* c = Find(key);
    if (c == nullptr) {
        return {};
    }
    const QSize size = c->layout->kind == ControlKind::PictureBox
                           ? c->widget->size()
                           : c->widget->contentsRect().size();
    return {size.width(), size.height()};
}

std::unique_ptr<Painter> QtDialogHost::BeginDraw(int key) {
    const Control* c = Find(key);
    if (c == nullptr || c->layout->kind != ControlKind::PictureBox) {
        return nullptr;
    }
    return std::make_unique<SurfacePainter>(*static_cast<PictureSurface*>(c->widget));
}

std::unique_ptr<Painter> QtDialogHost::BeginPartialDraw(int key, const PixelRect& area) {
    const Control* c = Find(key);
    if (c == nullptr || c->layout->kind != ControlKind::PictureBox) {
        return nullptr;
    }
    auto& surface = *static_cast<PictureSurface*>(c->widget);
    surface.Image();  // a box that changed size is plain again
    if (surface.Blank()) {
        return std::make_unique<SurfacePainter>(surface);
    }
    return std::make_unique<SurfacePainter>(
        surface, QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1)));
}

int QtDialogHost::MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) {
    return ShowQtMessageBox(m_window.get(), text, caption, icon);
}

bool QtDialogHost::ChooseOpenFile(const FileFilter& filter, std::string_view defaultExtension,
                                  std::string& path) {
    // Qt takes the patterns from the last parentheses of a filter; a label
    // that already names them is used as it is.
    if (SessionEnding()) {
        return false;
    }
    QString name = ToQt(filter.label);
    const QString patterns = QStringLiteral("(%1)").arg(ToQt(filter.pattern));
    if (!name.endsWith(patterns)) {
        name += QLatin1Char(' ') + patterns;
    }
    QFileDialog chooser(m_window.get(), QString(), QString(), name);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
    chooser.setDefaultSuffix(ToQt(defaultExtension));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return false;
    }
    path = ToUtf8(chooser.selectedFiles().constFirst());
    return true;
}

}  // namespace orvalen
