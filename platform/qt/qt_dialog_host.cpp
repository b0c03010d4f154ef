// The Qt host's event routing: the window's events, posted messages, the
// modal run, focus, Enter and Escape, radio groups, handed to the dialog as
// its notifications. What the dialog asks of its controls through
// DialogHost is in qt_dialog_controls.cpp; building the widgets from the
// template in qt_dialog_build.cpp.
#include "platform/qt/qt_dialog_host.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "platform/qt/control_text.h"
#include "platform/qt/qt_canvas_window.h"
#include "platform/qt/qt_dialog_system.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_widgets.h"

namespace orvalen {

namespace {

// Set once the session ends; never cleared.
bool g_sessionEnding = false;
// A dialog that refused its cancel (a refusal box of an exchange was open) is
// asked again after this long.
constexpr int kEndRetryMs = 50;

template <class F>
void Guarded(F&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& e) {
        qWarning("Orvalen: a handler failed: %s", e.what());
    } catch (...) {
        qWarning("Orvalen: a handler failed");
    }
}

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessageEvent : public QEvent {
  public:
    PostedMessageEvent(unsigned message, std::uintptr_t wParam)
        : QEvent(kPostedMessage), m_message(message), m_wParam(wParam) {}
    unsigned Message() const { return m_message; }
    std::uintptr_t WParam() const { return m_wParam; }

  private:
    unsigned m_message;
    std::uintptr_t m_wParam;
};

}  // namespace

bool SessionEnding() {
    return g_sessionEnding;
}

// ---- the window ----

void QtDialogWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_host.OnEnterKey();
        return;
    }
    QDialog::keyPressEvent(e);
}

void QtDialogWindow::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    m_host.OnPainted();
}

void QtDialogWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    m_host.OnShown();
}

void QtDialogWindow::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) &&
        !isMinimized()) {
        m_host.OnRestored();
    }
}

bool QtDialogWindow::event(QEvent* e) {
    if (e->type() == kPostedMessage) {
        const auto* m = static_cast<PostedMessageEvent*>(e);
        m_host.OnPosted(m->Message(), m->WParam());
        return true;
    }
    return QDialog::event(e);
}

// ---- posted messages ----

void QtDialogHost::PostBox::Post(unsigned message, std::uintptr_t wParam) {
    const std::lock_guard lock(m_mutex);
    if (m_receiver != nullptr) {
        QCoreApplication::postEvent(m_receiver, new PostedMessageEvent(message, wParam));
    }
}

void QtDialogHost::PostBox::Attach(QObject* receiver) {
    const std::lock_guard lock(m_mutex);
    m_receiver = receiver;
}

// ---- life ----

QtDialogHost::QtDialogHost(Dialog& dialog, PictureLookup pictures, QWidget* owner)
    : m_dialog(dialog), m_pictures(pictures) {
    Build(owner);
    m_poster.Attach(m_window.get());
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, m_window.get(),
                                         [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

QtDialogHost::~QtDialogHost() {
    m_closing = true;
    m_dialog.BeginClosing();  // widgets going away report nothing to it
    m_poster.Attach(nullptr);
    QObject::disconnect(m_focusConnection);
    m_shortcutsOverBoxes.reset();
    m_window.reset();  // pending posted messages go with it
}

// ---- texts and radio groups ----

void QtDialogHost::ShowText(Control& c) {
    const bool literal = (c.layout->style & ctl::kNoPrefix) != 0;
    const QString raw = ToQt(c.text);
    switch (c.layout->kind) {
        case ControlKind::Label: {
            auto* label = static_cast<QLabel*>(c.widget);
            // QLabel underlines a mnemonic only for a buddy; without one it
            // would show the '&'.
            if (!literal && c.mnemonicTarget != nullptr && HasMnemonic(c.text)) {
                label->setText(raw);
                label->setBuddy(c.mnemonicTarget);
            } else {
                label->setBuddy(nullptr);
                label->setText(literal ? raw : ToQt(StripMnemonic(c.text)));
            }
            break;
        }
        case ControlKind::GroupBox:
            static_cast<GroupFrame*>(c.widget)->SetTitle(
                raw, !literal, [this, index = IndexOf(c)] { OnMnemonic(index); });
            c.widget->setAccessibleName(literal ? raw : ToQt(StripMnemonic(c.text)));
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            // A picture button shows its picture only; its text gives it
            // its mnemonic.
            if (c.layout->resource == 0) {
                static_cast<QAbstractButton*>(c.widget)->setText(
                    literal ? ToQt(EscapeAmpersands(c.text)) : raw);
            } else {
                static_cast<QAbstractButton*>(c.widget)->setShortcut(
                    literal ? QKeySequence() : QKeySequence::mnemonic(raw));
            }
            break;
        case ControlKind::Edit: {
            // An unchanged text is left alone, keeping the caret and selection.
            auto* edit = static_cast<QLineEdit*>(c.widget);
            if (edit->text() != raw) {
                // The field just tabbed into had its whole text selected; a
                // recomputation that rewrites it keeps it so, so that typing
                // replaces the value.
                const bool wholeSelected = edit->hasFocus() && !edit->text().isEmpty() &&
                                           edit->selectedText() == edit->text();
                m_settingText = true;
                edit->setText(raw);
                m_settingText = false;
                if (wholeSelected) {
                    edit->selectAll();
                }
            }
            break;
        }
        case ControlKind::ComboBox:
        case ControlKind::PictureBox:
        case ControlKind::Icon:
            break;
    }
}

// A group runs from a group-starting control to before the next one.
std::pair<std::size_t, std::size_t> QtDialogHost::GroupOf(std::size_t at) const {
    std::size_t first = at;
    while (first > 0 && !(m_controls[first].layout->style & ctl::kGroup)) {
        --first;
    }
    std::size_t end = first + 1;
    while (end < m_controls.size() && !(m_controls[end].layout->style & ctl::kGroup)) {
        ++end;
    }
    return {first, end};
}

std::size_t QtDialogHost::IndexOf(const Control& c) const {
    return static_cast<std::size_t>(&c - m_controls.data());
}

// Tab enters a radio group on its checked button (the first enabled one when
// none is checked); the others are reached with the arrow keys.
void QtDialogHost::UpdateRadioTabStop(std::size_t anyInGroup) {
    const auto [first, end] = GroupOf(anyInGroup);
    std::size_t stop = end;
    std::size_t firstRadio = end;
    for (std::size_t j = first; j < end; ++j) {
        const Control& c = m_controls[j];
        if (c.layout->kind != ControlKind::RadioButton) {
            continue;
        }
        firstRadio = std::min(firstRadio, j);
        if (static_cast<QAbstractButton*>(c.widget)->isChecked()) {
            stop = j;
            break;
        }
        if (stop == end && c.widget->isEnabledTo(m_window.get())) {
            stop = j;
        }
    }
    if (stop == end) {
        stop = firstRadio;
    }
    for (std::size_t j = first; j < end; ++j) {
        if (m_controls[j].layout->kind == ControlKind::RadioButton) {
            m_controls[j].widget->setFocusPolicy(j == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

// An automatic radio button: it checks itself and clears the others of its
// group.
void QtDialogHost::ClickRadio(const Control& clicked) {
    const std::size_t at = IndexOf(clicked);
    const auto [first, end] = GroupOf(at);
    for (std::size_t i = first; i < end; ++i) {
        const Control& c = m_controls[i];
        if (c.layout->kind == ControlKind::RadioButton) {
            static_cast<QAbstractButton*>(c.widget)->setChecked(i == at);
        }
    }
    Notify(clicked.layout->id, BN_CLICKED);
}

// The arrow keys: the next (or previous) enabled radio button of the group,
// round at the ends, takes the focus and is clicked; the focus never leaves
// the group.
void QtDialogHost::MoveInRadioGroup(const Control& from, bool forward) {
    if (m_closing) {
        return;
    }
    const std::size_t at = IndexOf(from);
    const auto [first, end] = GroupOf(at);
    const std::size_t count = end - first;
    for (std::size_t step = 1; step < count; ++step) {
        const std::size_t i = first + (at - first + (forward ? step : count - step)) % count;
        const Control& c = m_controls[i];
        if (c.layout->kind == ControlKind::RadioButton && c.widget->isEnabled() &&
            !c.widget->isHidden()) {
            c.widget->setFocus(Qt::TabFocusReason);
            MoveLogicalFocus(c.key);
            ClickRadio(c);
            return;
        }
    }
}

// ---- lookup ----

QtDialogHost::Control* QtDialogHost::Find(int key) {
    const int index = ControlIndex(m_dialog.Layout(), key);
    return index < 0 ? nullptr : &m_controls[static_cast<std::size_t>(index)];
}

const QtDialogHost::Control* QtDialogHost::Find(int key) const {
    const int index = ControlIndex(m_dialog.Layout(), key);
    return index < 0 ? nullptr : &m_controls[static_cast<std::size_t>(index)];
}

const QtDialogHost::Control* QtDialogHost::ControlOf(const QWidget* widget) const {
    for (; widget != nullptr && widget != m_window.get(); widget = widget->parentWidget()) {
        for (const Control& c : m_controls) {
            if (c.widget == widget) {
                return &c;
            }
        }
    }
    return nullptr;
}

QDialog* QtDialogHost::Window() const {
    return m_window.get();
}

QWidget* QtDialogHost::Widget(int key) const {
    const Control* c = Find(key);
    return c != nullptr ? c->widget : nullptr;
}

// ---- running ----

void QtDialogHost::FocusFirstTabStop() {
    for (const Control& c : m_controls) {
        if ((c.layout->style & ctl::kTabStop) && c.widget->isEnabled() && !c.widget->isHidden()) {
            m_focusKey = c.key;  // the window's first focus: nothing is left
            c.widget->setFocus(Qt::TabFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
                edit->selectAll();
            }
            return;
        }
    }
}

int QtDialogHost::Run() {
    m_dialog.AttachHost(this);
    bool focusFirst = true;
    Guarded([&] { focusFirst = m_dialog.HandleInitDialog(); });
    if (g_sessionEnding && !m_ended) {
        OnCancel();
    }
    // A dialog that ended itself while initialising is never shown.
    if (!m_ended) {
        if (focusFirst) {
            FocusFirstTabStop();
        }
        m_window->show();
        m_window->activateWindow();
        m_window->exec();
    }
    Guarded([&] { m_dialog.HandleDestroy(); });
    m_dialog.AttachHost(nullptr);
    return m_result;
}

void QtDialogHost::EndDialog(int result) {
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_closing = true;  // from here on, no focus move is taken for the user's
    m_result = result;
    m_window->done(result);
}

void QtDialogHost::Notify(int id, int code) {
    // Whether the dialog's handler runs is the dialog's to decide.
    if (id == kNoId) {
        return;
    }
    Guarded([&] { m_dialog.HandleCommand(id, code); });
}

void QtDialogHost::MoveLogicalFocus(int key) {
    const int previous = m_focusKey;
    m_focusKey = key;
    if (previous == key) {
        return;
    }
    const Control* left = Find(previous);
    if (left != nullptr && left->layout->kind == ControlKind::Edit) {
        Notify(left->layout->id, EN_KILLFOCUS);
    }
}

// Only a move to another control of this window is a focus loss: the window
// being deactivated, a box or a nested dialog taking the focus leave the
// focused control as it is.
void QtDialogHost::OnFocusChanged(QWidget* now) {
    if (m_closing || m_frozen > 0 || now == nullptr || now->window() != m_window.get()) {
        return;
    }
    if (const Control* c = ControlOf(now)) {
        MoveLogicalFocus(c->key);
    }
}

void QtDialogHost::OnEnterKey() {
    const Control* focused = Find(m_focusKey);
    if (focused != nullptr && IsPushButton(focused->layout->kind)) {
        if (focused->widget->isEnabled()) {
            Notify(focused->layout->id, BN_CLICKED);
        }
        return;
    }
    for (const Control& c : m_controls) {
        if (c.layout->kind == ControlKind::DefPushButton) {
            if (c.widget->isEnabled()) {
                Notify(c.layout->id, BN_CLICKED);
            }
            return;
        }
    }
    Notify(IDOK, 0);
}

void QtDialogHost::OnCancel() {
    Notify(IDCANCEL, 0);
}

void QtDialogHost::OnPainted() {
    if (!m_paintPending || m_window->isMinimized()) {
        return;
    }
    m_paintPending = false;
    m_inPaint = true;
    Guarded([&] { m_dialog.HandlePaint(); });
    m_inPaint = false;
}

void QtDialogHost::OnShown() {
    m_paintPending = true;
    m_window->update();
}

void QtDialogHost::OnRestored() {
    ClearSurfaces();
    OnShown();
}

void QtDialogHost::OnPosted(unsigned message, std::uintptr_t wParam) {
    Guarded([&] { m_dialog.HandleMessage(message, wParam); });
}

void QtDialogHost::ClearSurfaces() {
    for (Control& c : m_controls) {
        if (c.layout->kind == ControlKind::PictureBox) {
            static_cast<PictureSurface*>(c.widget)->Clear();
        }
    }
}

void EndAllDialogs() {
    g_sessionEnding = true;
    bool dialogLeft = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* ours = dynamic_cast<QtDialogWindow*>(window)) {
            ours->reject();  // the dialog's cancel command
            dialogLeft = dialogLeft || !ours->Ended();
        } else if (auto* other = qobject_cast<QDialog*>(window); other && other->isVisible()) {
            other->reject();
        }
    }
    if (dialogLeft) {
        QTimer::singleShot(kEndRetryMs, qApp, &EndAllDialogs);
    }
}

std::unique_ptr<CanvasWindow> QtDialogHost::OpenCanvasWindow(std::string_view title,
                                                             const CanvasGeometry& geometry,
                                                             CanvasEvents& events) {
    // A child of the dialog's window: its modal run leaves the map's window free.
    return std::make_unique<QtCanvasWindow>(m_window.get(), title, geometry, events);
}

}  // namespace orvalen
