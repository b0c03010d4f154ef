// Building a dialog's window from its template: a widget per control, in
// template order, placed in dialog units that grow until the texts are whole,
// and the names assistive technologies give the controls.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>

#include "platform/mnemonic.h"
#include "platform/qt/control_text.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_widgets.h"
#include "platform/translation.h"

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
        return ToQt(ORV_TR("Accessibility", "minutes"));
    }
    if (mark == QStringLiteral("'")) {
        return ToQt(ORV_TR("Accessibility", "secondes"));
    }
    if (mark == QStringLiteral("\"")) {
        return ToQt(ORV_TR("Accessibility", "hémisphère"));
    }
    return {};
}

// A list's template height includes its dropped-down part: its top counts.
bool Inside(const ControlTemplate& box, const ControlTemplate& c) {
    return c.x >= box.x && c.y >= box.y && c.x + c.cx <= box.x + box.cx && c.y < box.y + box.cy;
}

}  // namespace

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
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name())) {
        m_editStyle = std::make_unique<PanelCacheStyle>(base);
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
            if (c.layout->kind == ControlKind::Label) {
                c.widget->installEventFilter(
                    new MnemonicFilter(c.widget, [this, i] { OnMnemonic(i); }));
            }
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
            if (m_editStyle) {
                edit->setStyle(m_editStyle.get());
            }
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

// The widget whose shortcut a label's or group box's mnemonic grabs: the
// next control that can take the focus, in template order. Where the focus
// goes is OnMnemonic's choice.
QWidget* QtDialogHost::MnemonicTarget(std::size_t index) const {
    for (std::size_t i = index + 1; i < m_controls.size(); ++i) {
        if (!IsStatic(m_controls[i].layout->kind)) {
            return m_controls[i].widget;
        }
    }
    return nullptr;
}

void QtDialogHost::OnMnemonic(std::size_t index) {
    FollowMnemonic(m_dialog.Layout(), *this, index);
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
        case ControlKind::PictureBox:
            static_cast<PictureSurface*>(c.widget)->OnDoubleClick(
                [this, id] { Notify(id, STN_DBLCLK); });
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

}  // namespace orvalen
