#include "platform/qt/qt_dialog_host.h"

#include <qdrawutil.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>

#include "platform/qt/control_text.h"
#include "platform/qt/qt_painter.h"

namespace orvalen {

namespace {

// "MS Sans Serif" of the templates does not exist here: the desktop's own
// general font family takes its place, at the template's size. Its texts may
// run wider, and the style's controls taller, than the templates were drawn
// for, so the layout may grow (LayOut).
constexpr double kGrowthStep = 0.01;  // of a dialog unit
constexpr double kMostGrowth = 2.0;
// A window larger than the screen first takes a smaller font, down to this.
constexpr int kSmallestPointSize = 7;
// Room left on the screen for the window manager's frame and title bar.
constexpr int kFrameAllowance = 48;

// Set once the session ends; never cleared.
bool g_sessionEnding = false;
// A dialog that refused its cancel (a refusal box of an exchange was open) is
// asked again after this long.
constexpr int kEndRetryMs = 50;

QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

bool IsPushButton(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::DefPushButton;
}

bool IsStatic(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::GroupBox || k == ControlKind::Icon ||
           k == ControlKind::PictureBox;
}

// Code points of a UTF-16 text.
qsizetype CharacterCount(const QString& text) {
    qsizetype count = 0;
    for (QChar c : text) {
        count += c.isLowSurrogate() ? 0 : 1;
    }
    return count;
}

// Code units of the first `characters` code points.
qsizetype CodeUnitsOf(const QString& text, qsizetype characters) {
    qsizetype units = 0;
    for (; units < text.size() && characters > 0; --characters) {
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    return units;
}

// Read-only fields take the window's colour, as on the original platform.
void MakeReadOnly(QLineEdit& edit, bool readOnly) {
    edit.setReadOnly(readOnly);
    QPalette palette = edit.parentWidget()->palette();
    if (readOnly) {
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    }
    edit.setPalette(palette);
}

QImage ToImage(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return {};
    }
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(image.scanLine(y),
                    picture.argb.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                    static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
    }
    return image;
}

// A picture button shows its picture, at its own size, and no text; the
// picture's name is its tooltip and its name for assistive technologies.
void ShowPicture(QPushButton& button, const Picture& picture) {
    const QImage image = ToImage(picture);
    button.setText(QString());
    button.setToolTip(ToQt(picture.name));
    button.setAccessibleName(ToQt(picture.name));
    button.setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    if (!image.isNull()) {
        button.setIconSize(image.size());
    }
}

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

// A group box as the templates draw it: the title on the top edge of an
// etched frame (Qt's own boxes put it above). Its mnemonic moves the focus to
// the control after it.
class GroupFrame : public QWidget {
  public:
    using QWidget::QWidget;

    void SetTitle(const QString& title, bool mnemonic, QWidget* target) {
        m_title = title;
        m_flags = Qt::AlignLeft | Qt::AlignTop | (mnemonic ? Qt::TextShowMnemonic : 0);
        m_target = target;
        releaseShortcut(m_shortcut);
        m_shortcut = mnemonic ? grabShortcut(QKeySequence::mnemonic(title)) : 0;
        update();
    }
    QSize minimumSizeHint() const override {
        return {TitleRect().right() + 1 + Indent(), fontMetrics().height()};
    }

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            if (m_target != nullptr) {
                m_target->setFocus(Qt::ShortcutFocusReason);
            }
            return true;
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent* e) override {
        // A field that changes over the frame repaints the frame beneath it;
        // the frame's lines and its title are drawn only where they show.
        QPainter p(this);
        const int top = fontMetrics().height() / 2;
        const QRect frame(0, top, width(), height() - top);
        const QRegion& exposed = e->region();
        constexpr int kShadeWidth = 2;  // the etched frame's two lines
        if (!exposed
                 .subtracted(frame.adjusted(kShadeWidth, kShadeWidth, -kShadeWidth, -kShadeWidth))
                 .isEmpty()) {
            qDrawShadeRect(&p, frame, palette(), true);
        }
        if (!m_title.isEmpty() &&
            exposed.intersects(TitleRect().adjusted(-kTitleGap, 0, kTitleGap, 0))) {
            const QRect title = TitleRect();
            p.fillRect(title.adjusted(-kTitleGap, 0, kTitleGap, 0), palette().window());
            style()->drawItemText(&p, title, m_flags, palette(), isEnabled(), m_title,
                                  QPalette::WindowText);
        }
    }

  private:
    static constexpr int kTitleGap = 2;  // pixels of frame left out around the title
    int Indent() const { return fontMetrics().averageCharWidth(); }
    QRect TitleRect() const {
        return style()->itemTextRect(
            fontMetrics(),
            QRect(Indent(), 0, std::max(width() - 2 * Indent(), 1), fontMetrics().height()),
            m_flags, isEnabled(), m_title);
    }

    QString m_title;
    int m_flags = Qt::AlignLeft | Qt::AlignTop;
    QWidget* m_target = nullptr;
    int m_shortcut = 0;
};

// A radio button whose arrow keys stay in its template group (the host moves
// the focus and clicks, as the dialogs the templates come from do).
class GroupRadio : public QRadioButton {
  public:
    GroupRadio(QWidget* parent, std::function<void(bool forward)> move)
        : QRadioButton(parent), m_move(std::move(move)) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                m_move(false);
                return;
            case Qt::Key_Down:
            case Qt::Key_Right:
                m_move(true);
                return;
            default:
                QRadioButton::keyPressEvent(e);
        }
    }

  private:
    std::function<void(bool)> m_move;
};

// A drop-down list that draws its chosen item itself, in the text field the
// style leaves beside the arrow: some styles drop the whole text when their
// own padding does not fit, and the narrow hemisphere lists then show nothing.
class FieldComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QString text = option.currentText;
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        style()->drawItemText(&painter, field, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                              isEnabled(), text, QPalette::ButtonText);
    }
};

// Qt names a list after its chosen item on Linux, which leaves the four
// hemisphere lists all called "N" or "E": ours keep their own name, the item
// being their value.
class FieldComboBoxAccessible : public QAccessibleWidget {
  public:
    explicit FieldComboBoxAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return static_cast<const QComboBox*>(widget())->currentText();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* FieldComboBoxAccessibility(const QString&, QObject* object) {
    auto* list = dynamic_cast<FieldComboBox*>(object);
    return list != nullptr ? new FieldComboBoxAccessible(list) : nullptr;
}

// The keypad's decimal key types the decimal comma, as the window's numbers
// are written; the full stop of the main keyboard stays a full stop.
class DecimalCommaEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->modifiers() & Qt::KeypadModifier) && e->text() == QStringLiteral(".")) {
            QKeyEvent comma(e->type(), Qt::Key_Comma, e->modifiers(), QStringLiteral(","),
                            e->isAutoRepeat(), static_cast<ushort>(e->count()));
            QLineEdit::keyPressEvent(&comma);
            e->setAccepted(comma.isAccepted());
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// The picture box: an off-screen image of its own size that the dialog draws
// on; painting shows the image.
class PictureSurface : public QWidget {
  public:
    explicit PictureSurface(QWidget* parent) : QWidget(parent) {
        // Fully painted: an update never repaints the dialog beneath.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QImage& Image() {
        if (m_image.size() != size()) {
            m_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            Clear();
        }
        return m_image;
    }
    // Plain, as the window system paints an empty picture box.
    void Clear() {
        m_image.fill(palette().color(QPalette::Window));
        Changed();
    }
    // The image was drawn on: it shows at the next paint.
    void Changed() {
        m_shown = false;
        update();
    }
    // Whether the screen shows the image as it is now.
    bool Shown() const { return m_shown; }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRect area = e->rect();
        p.drawImage(area.topLeft(), Image(), area);
        m_shown = m_shown || area.contains(rect());
    }

  private:
    QImage m_image;
    bool m_shown = false;
};

// What a draw on the picture box produced shows once the painter is gone.
class SurfacePainter : public QtPainter {
  public:
    explicit SurfacePainter(PictureSurface& surface)
        : QtPainter(surface.Image()), m_surface(surface) {}
    ~SurfacePainter() override { m_surface.Changed(); }

  private:
    PictureSurface& m_surface;
};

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

// Typing limits of an edit: no typing or paste takes the text beyond `limit`
// characters (a longer text that the program put there may only shrink; what
// does not fit of a paste is dropped) and digit fields take digits only.
class EditLimiter : public QValidator {
  public:
    EditLimiter(QLineEdit& edit, const bool& programmatic, bool digitsOnly)
        : QValidator(&edit), m_programmatic(programmatic), m_digitsOnly(digitsOnly) {
        QObject::connect(&edit, &QLineEdit::textChanged, this,
                         [this](const QString& text) { m_previous = text; });
    }
    void SetLimit(int characters) { m_limit = characters; }

    State validate(QString& input, int& pos) const override {
        if (m_programmatic) {
            return Acceptable;
        }
        if (m_digitsOnly && NonDigits(input) > NonDigits(m_previous)) {
            return Invalid;
        }
        if (m_limit <= 0 || CharacterCount(input) <= m_limit || pos < 0 || pos > input.size()) {
            return Acceptable;
        }
        // An edit puts its new text just before the cursor; what follows the
        // cursor, and what precedes the new text, were there before.
        const qsizetype after = input.size() - pos;
        qsizetype start = 0;
        const qsizetype mostBefore = std::min<qsizetype>(pos, m_previous.size() - after);
        while (start < mostBefore && input[start] == m_previous[start]) {
            ++start;
        }
        const QString kept = input.left(start) + input.right(after);
        const qsizetype room = std::max<qsizetype>(0, m_limit - CharacterCount(kept));
        QString inserted = input.mid(start, pos - start);
        inserted.truncate(CodeUnitsOf(inserted, room));
        input = input.left(start) + inserted + input.right(after);
        pos = static_cast<int>(start + inserted.size());
        return Acceptable;
    }

  private:
    static qsizetype NonDigits(const QString& text) {
        return std::count_if(text.begin(), text.end(),
                             [](QChar c) { return c < u'0' || c > u'9'; });
    }

    const bool& m_programmatic;
    bool m_digitsOnly;
    int m_limit = 0;
    QString m_previous;
};

// The window itself: its keys, close box, painting and posted messages go to
// the host.
class QtDialogWindow : public QDialog {
  public:
    QtDialogWindow(QtDialogHost& host, QWidget* owner, Qt::WindowFlags flags)
        : QDialog(owner, flags), m_host(host) {}

    void reject() override { m_host.OnCancel(); }  // Escape and the close box
    bool Ended() const { return m_host.Ended(); }
    void accept() override {}  // only EndDialog ends a run

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            m_host.OnEnterKey();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        QDialog::paintEvent(e);
        m_host.OnPainted();
    }
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        m_host.OnShown();
    }
    void changeEvent(QEvent* e) override {
        QDialog::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange &&
            (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) &&
            !isMinimized()) {
            m_host.OnRestored();
        }
    }
    bool event(QEvent* e) override {
        if (e->type() == kPostedMessage) {
            const auto* m = static_cast<PostedMessageEvent*>(e);
            m_host.OnPosted(m->Message(), m->WParam());
            return true;
        }
        return QDialog::event(e);
    }

  private:
    QtDialogHost& m_host;
};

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

// ---- building ----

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
    m_window.reset();  // pending posted messages go with it
}

void QtDialogHost::Build(QWidget* owner) {
    const DialogTemplate& t = m_dialog.Layout();

    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Its own task bar button: a window of its own rather than a transient dialog.
    flags |= (t.style & dlg::kTaskbarButton) ? Qt::Window : Qt::Dialog;
    if (t.style & dlg::kSystemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (t.style & dlg::kMinimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    m_window = std::make_unique<QtDialogWindow>(*this, owner, flags);
    m_window->setWindowTitle(ToQt(t.caption));
    m_window->setWindowModality(Qt::ApplicationModal);

    SetDialogFont(t.pointSize);

    // Widgets are made in template order, which makes that order the tab order.
    m_controls.reserve(t.controls.size());
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        Control& c =
            m_controls.emplace_back(Control{&t.controls[i], ControlKey(t, i), nullptr, {}});
        MakeWidget(c);
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        Control& c = m_controls[i];
        c.text = c.layout->text;
        if (IsStatic(c.layout->kind) && !(c.layout->style & ctl::kNoPrefix)) {
            c.mnemonicTarget = MnemonicTarget(i);
        }
        ShowText(c);
        ConnectSignals(c);
    }

    MakeRadioGroups();
    NameForAssistiveTechnologies();

    LayOut();
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QSize available = screen->availableGeometry().size();
        FitInto(QSize(available.width(), available.height() - kFrameAllowance));
    }
}

void QtDialogHost::SetDialogFont(int pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    m_window->setFont(font);
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_units = {(alphabet + 26) / 52, metrics.height()};
}

// The horizontal unit grows, for the whole layout alike, until every text is
// whole; then the vertical one until every edit, list and button is as tall
// as the style needs.
void QtDialogHost::LayOut() {
    const DialogTemplate& t = m_dialog.Layout();
    PlaceControls();
    while (!TextsFit() && m_units.widen < kMostGrowth) {
        m_units.widen += kGrowthStep;
        PlaceControls();
    }
    while (!HeightsFit() && m_units.heighten < kMostGrowth) {
        m_units.heighten += kGrowthStep;
        PlaceControls();
    }
    m_window->setFixedSize(m_units.X(t.cx), m_units.Y(t.cy));
}

void QtDialogHost::FitInto(QSize available) {
    const DialogTemplate& t = m_dialog.Layout();
    const auto fits = [&] {
        return m_window->width() <= available.width() && m_window->height() <= available.height();
    };
    const int from = m_window->font().pointSize();
    for (int points = from - 1; !fits() && points >= kSmallestPointSize; --points) {
        SetDialogFont(points);
        LayOut();
    }
    if (fits() || m_scroll != nullptr) {
        return;
    }
    // Still too large: the controls move into a scrolled surface of their
    // size, at the smallest font whose texts are all whole (the style's fixed
    // parts, such as a list's arrow, do not shrink with the font).
    for (int points = kSmallestPointSize; points < from && !(TextsFit() && HeightsFit());
         ++points) {
        SetDialogFont(points + 1);
        LayOut();
    }
    auto* surface = new QWidget;
    for (Control& c : m_controls) {
        const bool hidden = c.widget->isHidden();
        const QRect place = c.widget->geometry();
        c.widget->setParent(surface);
        c.widget->setGeometry(place);
        c.widget->setVisible(!hidden);
    }
    surface->setFixedSize(m_units.X(t.cx), m_units.Y(t.cy));
    m_scroll = new QScrollArea(m_window.get());
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(surface);
    const QSize shown(std::min(available.width(), surface->width()),
                      std::min(available.height(), surface->height()));
    m_scroll->setGeometry(QRect(QPoint(0, 0), shown));
    m_window->setFixedSize(shown);
}

void QtDialogHost::PlaceControls() {
    for (Control& control : m_controls) {
        const ControlTemplate& c = *control.layout;
        QWidget* w = control.widget;
        int height = m_units.Y(c.y + c.cy) - m_units.Y(c.y);
        if (c.kind == ControlKind::ComboBox) {
            // The template's height includes the dropped-down list.
            height = std::min(height, w->sizeHint().height());
        }
        const int width = m_units.X(c.x + c.cx) - m_units.X(c.x);
        if (c.kind == ControlKind::PictureBox) {
            // Square, so that a round compass card is drawn round.
            const int side = std::min(width, height);
            w->setGeometry(m_units.X(c.x) + (width - side) / 2,
                           m_units.Y(c.y) + (height - side) / 2, side, side);
            continue;
        }
        w->setGeometry(m_units.X(c.x), m_units.Y(c.y), width, height);
        if (c.kind == ControlKind::Icon && !w->sizeHint().isEmpty()) {
            w->resize(w->sizeHint());  // an icon control takes the icon's own size
        }
    }
}

bool QtDialogHost::HeightsFit() const {
    return std::all_of(m_controls.begin(), m_controls.end(), [](const Control& c) {
        switch (c.layout->kind) {
            case ControlKind::ComboBox:
                // Its height is its size hint's, unless the template's is less.
                return c.widget->sizeHint().height() <= c.widget->height();
            case ControlKind::Edit:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                return c.widget->minimumSizeHint().height() <= c.widget->height();
            case ControlKind::PushButton:
            case ControlKind::DefPushButton:
                return c.layout->resource != 0 ||
                       c.widget->minimumSizeHint().height() <= c.widget->height();
            default:
                return true;
        }
    });
}

bool QtDialogHost::TextsFit() const {
    return std::all_of(m_controls.begin(), m_controls.end(), [](const Control& c) {
        QWidget* w = c.widget;
        switch (c.layout->kind) {
            case ControlKind::Label: {
                const auto* label = static_cast<QLabel*>(w);
                return label->wordWrap() ? label->heightForWidth(w->width()) <= w->height()
                                         : label->sizeHint().width() <= w->width();
            }
            case ControlKind::GroupBox:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                return w->minimumSizeHint().width() <= w->width();
            case ControlKind::ComboBox:
                return ListShowsWholeItems(*static_cast<const QComboBox*>(w));
            case ControlKind::PushButton:
            case ControlKind::DefPushButton:
                return c.layout->resource != 0 ||
                       w->fontMetrics().horizontalAdvance(ToQt(StripMnemonic(c.text))) +
                               2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin) <=
                           w->width();
            default:
                return true;
        }
    });
}

void QtDialogHost::MakeWidget(Control& control) {
    const ControlTemplate& c = *control.layout;
    QWidget* parent = m_window.get();
    QWidget* w = nullptr;
    const bool tabStop = (c.style & ctl::kTabStop) != 0;
    const Qt::FocusPolicy takesFocus = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    const Qt::Alignment horizontal = (c.style & ctl::kRightAlign) ? Qt::AlignRight
                                     : (c.style & ctl::kCentre)   ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
    const int height = m_units.Y(c.y + c.cy) - m_units.Y(c.y);

    switch (c.kind) {
        case ControlKind::GroupBox:
            w = new GroupFrame(parent);
            break;
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            // Static texts start at the top of their box and wrap when it has
            // room for more than one line.
            label->setAlignment(horizontal | Qt::AlignTop);
            label->setWordWrap(height >= 2 * m_units.baseY);
            if (c.style & ctl::kSunken) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                // Qt would indent a framed text by an 'x' on its aligned
                // sides, the top too: a two-line text would not fit.
                label->setIndent(0);
                label->setMargin(1);
            }
            w = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new DecimalCommaEdit(parent);
            edit->setAlignment(horizontal | Qt::AlignVCenter);
            edit->setFrame((c.style & ctl::kBorder) != 0);
            MakeReadOnly(*edit, (c.style & ctl::kReadOnly) != 0);
            control.limiter =
                new EditLimiter(*edit, m_settingText, (c.style & ctl::kDigitsOnly) != 0);
            edit->setValidator(control.limiter);
            edit->setFocusPolicy(takesFocus);
            w = edit;
            break;
        }
        case ControlKind::CheckBox:
            w = new QCheckBox(parent);
            w->setFocusPolicy(takesFocus);
            break;
        case ControlKind::RadioButton: {
            auto* radio = new GroupRadio(parent, [this, key = control.key](bool forward) {
                if (const Control* from = Find(key)) {
                    MoveInRadioGroup(*from, forward);
                }
            });
            // Auto-exclusive, so that it is a radio button to assistive
            // technologies too; its group (below) keeps Qt from making every
            // radio button of the window one group. See ClickRadio.
            radio->setAutoExclusive(true);
            radio->setFocusPolicy(takesFocus);
            w = radio;
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);  // Enter is the host's own
            button->setDefault(c.kind == ControlKind::DefPushButton);
            button->setFocusPolicy(takesFocus);
            w = button;
            break;
        }
        case ControlKind::ComboBox: {
            static const bool accessible = [] {
                QAccessible::installFactory(&FieldComboBoxAccessibility);
                return true;
            }();
            static_cast<void>(accessible);
            auto* combo = new FieldComboBox(parent);
            for (const std::string& item : c.items) {
                combo->addItem(ToQt(item));
            }
            combo->setCurrentIndex(-1);
            combo->setMaxVisibleItems(static_cast<int>(std::max<std::size_t>(c.items.size(), 1)));
            combo->setFocusPolicy(takesFocus);
            w = combo;
            break;
        }
        case ControlKind::PictureBox:
            w = new PictureSurface(parent);
            break;
        case ControlKind::Icon: {
            auto* icon = new QLabel(parent);
            const QImage image = ToImage(m_pictures(c.resource));
            icon->setPixmap(QPixmap::fromImage(image));
            w = icon;
            break;
        }
    }
    if (IsStatic(c.kind)) {
        w->setFocusPolicy(Qt::NoFocus);
    }
    if (IsPushButton(c.kind) && c.resource != 0) {
        ShowPicture(*static_cast<QPushButton*>(w), m_pictures(c.resource));
    }
    w->setEnabled(!(c.style & ctl::kDisabled));
    control.widget = w;
}

// A label's or group box's mnemonic leads to the next control that can take
// the focus, in template order.
QWidget* QtDialogHost::MnemonicTarget(std::size_t index) const {
    for (std::size_t i = index + 1; i < m_controls.size(); ++i) {
        if (!IsStatic(m_controls[i].layout->kind)) {
            return m_controls[i].widget;
        }
    }
    return nullptr;
}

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
            static_cast<GroupFrame*>(c.widget)->SetTitle(raw, !literal, c.mnemonicTarget);
            c.widget->setAccessibleName(literal ? raw : ToQt(StripMnemonic(c.text)));
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            // A picture button shows its picture only.
            if (c.layout->resource == 0) {
                static_cast<QAbstractButton*>(c.widget)->setText(
                    literal ? ToQt(EscapeAmpersands(c.text)) : raw);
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

void QtDialogHost::ConnectSignals(Control& c) {
    const int id = c.layout->id;
    switch (c.layout->kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::CheckBox:
            QObject::connect(static_cast<QAbstractButton*>(c.widget), &QAbstractButton::clicked,
                             m_window.get(), [this, id] { Notify(id, BN_CLICKED); });
            break;
        case ControlKind::RadioButton:
            QObject::connect(static_cast<QAbstractButton*>(c.widget), &QAbstractButton::clicked,
                             m_window.get(), [this, key = c.key] {
                                 if (const Control* radio = Find(key)) {
                                     ClickRadio(*radio);
                                 }
                             });
            break;
        case ControlKind::ComboBox:
            // Only the user's choice, never a programmatic selection.
            QObject::connect(static_cast<QComboBox*>(c.widget), &QComboBox::activated,
                             m_window.get(), [this, id] { Notify(id, CBN_SELCHANGE); });
            break;
        default:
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

// Each template group of radio buttons in a group of its own that enforces
// nothing: ClickRadio does, as the original platform does, so that the
// program may also clear every button of a group.
void QtDialogHost::MakeRadioGroups() {
    for (std::size_t i = 0; i < m_controls.size();) {
        const auto [first, end] = GroupOf(i);
        QButtonGroup* group = nullptr;
        for (std::size_t j = first; j < end; ++j) {
            if (m_controls[j].layout->kind != ControlKind::RadioButton) {
                continue;
            }
            if (group == nullptr) {
                group = new QButtonGroup(m_window.get());
                group->setExclusive(false);
            }
            auto* radio = static_cast<QAbstractButton*>(m_controls[j].widget);
            group->addButton(radio);
            QObject::connect(radio, &QAbstractButton::toggled, m_window.get(),
                             [this, j] { UpdateRadioTabStop(j); });
        }
        if (group != nullptr) {
            UpdateRadioTabStop(first);
        }
        i = end;
    }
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

namespace {

// Letters make a label a name; "°", "'" and "\"" are the unit marks of a
// coordinate line.
bool HasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

QString LabelName(const std::string& text) {
    QString name = ToQt(StripMnemonic(text)).trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

// In a coordinate line the field after a unit mark holds the next part.
QString PartAfterMark(const QString& mark) {
    if (mark == QStringLiteral("°")) {
        return QStringLiteral("minutes");
    }
    if (mark == QStringLiteral("'")) {
        return QStringLiteral("secondes");
    }
    if (mark == QStringLiteral("\"")) {
        return QStringLiteral("hémisphère");
    }
    return {};
}

// A list's template height includes its dropped-down part: its top counts.
bool Inside(const ControlTemplate& box, const ControlTemplate& c) {
    return c.x >= box.x && c.y >= box.y && c.x + c.cx <= box.x + box.cx && c.y < box.y + box.cy;
}

}  // namespace

// What a screen reader says of each control: an edit or list is named by the
// label (or group box) before it in template order, a picture button by its
// picture, a picture box by its template text; a control inside a group box
// is described by the box's title ("Local", "Correspondant").
void QtDialogHost::NameForAssistiveTechnologies() {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        Control& c = m_controls[i];
        const ControlKind kind = c.layout->kind;
        if (kind == ControlKind::Edit || kind == ControlKind::ComboBox) {
            QString part;
            QString name;
            for (std::size_t j = i; j-- > 0;) {
                const ControlTemplate& before = *m_controls[j].layout;
                if (before.kind != ControlKind::Label && before.kind != ControlKind::GroupBox) {
                    continue;
                }
                const QString text = LabelName(before.text);
                if (HasLetter(text)) {
                    name = text;
                    break;
                }
                if (j + 1 == i) {
                    part = PartAfterMark(text);
                }
            }
            c.widget->setAccessibleName(part.isEmpty() ? name : name + QStringLiteral(", ") + part);
        } else if (kind == ControlKind::PictureBox) {
            c.widget->setAccessibleName(LabelName(c.layout->text));
        }
        if (kind == ControlKind::GroupBox || kind == ControlKind::Label) {
            continue;
        }
        for (std::size_t j = i; j-- > 0;) {
            const ControlTemplate& box = *m_controls[j].layout;
            if (box.kind == ControlKind::GroupBox && Inside(box, *c.layout)) {
                c.widget->setAccessibleDescription(LabelName(box.text));
                break;
            }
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
    // An edit's text may have been typed since it was set: ShowText compares
    // with what the edit holds.
    if (c == nullptr || (c->layout->kind != ControlKind::Edit && c->text == utf8)) {
        return;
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

int QtDialogHost::MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) {
    return ShowQtMessageBox(m_window.get(), text, caption, icon);
}

bool QtDialogHost::ChooseOpenFile(const FileFilter& filter, std::string_view defaultExtension,
                                  std::string& path) {
    // Qt takes the patterns from the last parentheses of a filter; a label
    // that already names them is used as it is.
    if (g_sessionEnding) {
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

bool ListShowsWholeItems(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, &list);
    for (int i = 0; i < list.count(); ++i) {
        if (list.fontMetrics().horizontalAdvance(list.itemText(i)) > field.width()) {
            return false;
        }
    }
    return true;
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

int ShowQtMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                     BoxIcon icon) {
    // The journal keeps what every box said, also one nobody is left to answer.
    std::fprintf(stderr, "orvalen : %.*s : %.*s\n", static_cast<int>(caption.size()),
                 caption.data(), static_cast<int>(text.size()), text.data());
    if (g_sessionEnding) {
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
