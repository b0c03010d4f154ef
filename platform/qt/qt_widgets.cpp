/*
 * Converts text and pictures between the dialog layer and Qt, and gives the dialog widgets their
 * own keys, painting and accessibility. Group titles, edit panels and the picture box keep what
 * they last measured or drew, and each has its own rule for when that is thrown away. Typing
 * limits depend on signal order: the limiter compares an edit's new text with the one its last
 * textChanged reported. The picture box works in a loop: Image gives the buffer to draw on,
 * Changed records and schedules the area, and the paint event copies it out and strikes it off.
 */
#include "platform/qt/qt_widgets.h"

#include <qdrawutil.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/number_text.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

// Code points of a UTF-16 text.
qsizetype CharacterCount(const QString& text) {
    qsizetype count = 0;
    for (QChar c : text) {
        // A surrogate pair counts once, through its high half: a letter followed by an emoji is
        // three code units and gives 2.
        count += c.isLowSurrogate() ? 0 : 1;
    }
    return count;
}

// Code units of the first `characters` code points.
qsizetype CodeUnitsOf(const QString& text, qsizetype characters) {
    qsizetype units = 0;
    for (; units < text.size() && characters > 0; --characters) {
        // A high surrogate that ends the text counts as one unit, so the result stays within the
        // text's size.
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    return units;
}

// Qt names a list after its chosen item on Linux, which leaves the four
// hemisphere lists all called "N" or "E": ours keep their own name, the item
// being their value.
class FieldComboBoxAccessible : public QAccessibleWidget {
  public:
    explicit FieldComboBoxAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            // The cast holds because the factory below makes this interface for a FieldComboBox
            // only.
            return static_cast<const QComboBox*>(widget())->currentText();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* FieldComboBoxAccessibility(const QString&, QObject* object) {
    // FieldComboBox declares no Q_OBJECT, so the class name Qt passes is not its own; dynamic_cast
    // tells it from a plain QComboBox. Null leaves the object to Qt's other factories.
    auto* list = dynamic_cast<FieldComboBox*>(object);
    return list != nullptr ? new FieldComboBoxAccessible(list) : nullptr;
}

}  // namespace

QString ToQt(std::string_view utf8) {
    // The length goes along because a string_view need not end in a null character.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

void MakeReadOnly(QLineEdit& edit, bool readOnly) {
    edit.setReadOnly(readOnly);
    // Starting from the parent's palette, not the edit's, brings the normal Base colour back when
    // a field becomes writable again. The edit must therefore have a parent.
    QPalette palette = edit.parentWidget()->palette();
    if (readOnly) {
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    }
    edit.setPalette(palette);
}

QImage ToImage(const Picture& picture) {
    // Checked before any copying, since the loop below trusts width and height. Both factors are
    // widened first, so that the product is not computed in int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return {};
    }
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        // Row y starts at element y * width: in a picture 3 pixels wide, row 2 starts at element
        // 6.
        std::memcpy(image.scanLine(y),
                    picture.argb.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                    static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
    }
    return image;
}

void ShowPicture(QPushButton& button, const Picture& picture) {
    const QImage image = ToImage(picture);
    // Clearing the text would drop the mnemonic the template gave.
    const QKeySequence shortcut = button.shortcut();
    button.setText(QString());
    // Must follow setText, which replaces the shortcut with the new text's mnemonic, here none.
    button.setShortcut(shortcut);
    const QString name = ToQt(Translate(kPictureNameContext, picture.name));
    button.setToolTip(name);
    button.setAccessibleName(name);
    // A picture that gives no image clears the icon a former one left; the name and tooltip are
    // set all the same.
    button.setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    if (!image.isNull()) {
        button.setIconSize(image.size());
    }
}

// ---- mnemonics ----

bool MnemonicFilter::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        m_onMnemonic();
        // Stops the event here, so the label never sees it and does not focus its buddy.
        return true;
    }
    return QObject::eventFilter(watched, e);
}

// ---- group box ----

void GroupFrame::SetTitle(const QString& title, bool mnemonic, std::function<void()> onMnemonic) {
    m_title = title;
    m_flags = Qt::AlignLeft | Qt::AlignTop | (mnemonic ? Qt::TextShowMnemonic : 0);
    m_onMnemonic = std::move(onMnemonic);
    // The old key is given up before the new one is grabbed, or it would go on triggering this
    // box. An id of 0 means no shortcut and is ignored.
    releaseShortcut(m_shortcut);
    m_shortcut = mnemonic ? grabShortcut(QKeySequence::mnemonic(title)) : 0;
    m_titleRect.reset();
    update();
}

QSize GroupFrame::minimumSizeHint() const {
    // QRect::right() is the last pixel inside, hence the 1: a title from x 6 to 55 with an indent
    // of 6 asks for 62 pixels.
    return {TitleRect().right() + 1 + Indent(), fontMetrics().height()};
}

bool GroupFrame::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Shortcut:
            if (m_onMnemonic) {
                m_onMnemonic();
            }
            return true;
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            // These events change something TitleRect measures with. The rectangle is dropped
            // first, and the event still goes on to QWidget.
            m_titleRect.reset();
            break;
        default:
            break;
    }
    return QWidget::event(e);
}

void GroupFrame::paintEvent(QPaintEvent* e) {
    // A field that changes over the frame repaints the frame beneath it;
    // the frame's lines and its title are drawn only where they show.
    QPainter p(this);
    // The frame starts at half the text height, so its top line runs through the middle of the
    // title: at a height of 16 it starts at y 8.
    const int top = fontMetrics().height() / 2;
    const QRect frame(0, top, width(), height() - top);
    const QRegion& exposed = e->region();
    constexpr int kShadeWidth = 2;  // the etched frame's two lines
    // What remains after taking out the frame's inside touches the lines or lies outside them. In
    // a box of 100 by 50 with top at 8, the inside is x 2 to 97 and y 10 to 47; a repaint wholly
    // within it draws no line.
    if (!exposed.subtracted(frame.adjusted(kShadeWidth, kShadeWidth, -kShadeWidth, -kShadeWidth))
             .isEmpty()) {
        qDrawShadeRect(&p, frame, palette(), true);
    }
    if (!m_title.isEmpty() &&
        exposed.intersects(TitleRect().adjusted(-kTitleGap, 0, kTitleGap, 0))) {
        const QRect title = TitleRect();
        // Comes after the frame, since it wipes the piece of the top line behind the title and the
        // gap on both sides.
        p.fillRect(title.adjusted(-kTitleGap, 0, kTitleGap, 0), palette().window());
        style()->drawItemText(&p, title, m_flags, palette(), isEnabled(), m_title,
                              QPalette::WindowText);
    }
}

int GroupFrame::Indent() const {
    return fontMetrics().averageCharWidth();
}

QRect GroupFrame::TitleRect() const {
    if (!m_titleRect) {
        // A box narrower than two indents still gets a width of 1 to measure in.
        m_titleRect = style()->itemTextRect(
            fontMetrics(),
            QRect(Indent(), 0, std::max(width() - 2 * Indent(), 1), fontMetrics().height()),
            m_flags, isEnabled(), m_title);
    }
    return *m_titleRect;
}

// ---- radio button ----

void GroupRadio::keyPressEvent(QKeyEvent* e) {
    // The arrows return without the base call, so Qt's own move among sibling buttons does not run
    // on top of m_move; false goes back, true forward.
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

// ---- drop-down list ----

namespace {

constexpr int kOpenTextRole = Qt::UserRole + 1;

// Draws and measures the open list's items with their open text, so that the
// popup also grows to fit it.
class OpenTextDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base fills in the item's own text, so it has to run before the open text replaces
        // it.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString open = index.data(kOpenTextRole).toString();
        if (!open.isEmpty()) {
            option->text = open;
        }
    }
};

}  // namespace

FieldComboBox::FieldComboBox(QWidget* parent) : QComboBox(parent) {
    // The static's initialiser runs once, when the first list is made, and serves all later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(&FieldComboBoxAccessibility);
        return true;
    }();
    static_cast<void>(accessible);
}

void FieldComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    // With its text and icon emptied, the option makes the style draw just the box and arrow; the
    // text kept above is drawn once, below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // No mnemonic flag is passed, so an ampersand in an item shows as itself.
    style()->drawItemText(&painter, field, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          text, QPalette::ButtonText);
}

void FieldComboBox::SetOpenItemText(int index, const QString& text) {
    if (index < 0 || index >= count()) {
        return;
    }
    // Only a list with open texts leaves its style's own item drawing.
    if (!text.isEmpty() && dynamic_cast<OpenTextDelegate*>(itemDelegate()) == nullptr) {
        // The list owns the delegate as its parent. It stays once set, even if the open texts are
        // emptied later; items without one then draw their own.
        setItemDelegate(new OpenTextDelegate(this));
    }
    setItemData(index, text.isEmpty() ? QVariant() : QVariant(text), kOpenTextRole);
}

QString FieldComboBox::OpenItemText(int index) const {
    const QString open = itemData(index, kOpenTextRole).toString();
    return open.isEmpty() ? itemText(index) : open;
}

void FieldComboBox::showPopup() {
    // Has to come first: it lays out and places the popup that the rest measures and widens.
    QComboBox::showPopup();
    // The list sized its popup for its item texts; open texts are longer, so
    // the rows' own measure widens it, kept on the screen.
    if (dynamic_cast<OpenTextDelegate*>(itemDelegate()) == nullptr) {
        return;
    }
    QAbstractItemView* rows = view();
    QWidget* popup = rows->window();
    // The widest row, the view's frame on both sides, and what the popup has around the view. With
    // a row of 180, a frame of 1, a popup of 104 and a view of 100, that is 180 + 2 + 4 = 186.
    const int wanted =
        rows->sizeHintForColumn(0) + 2 * rows->frameWidth() + popup->width() - rows->width();
    if (popup->width() >= wanted) {
        return;
    }
    QRect place = popup->geometry();
    place.setWidth(wanted);
    if (const QScreen* screen = popup->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen from 0 to 1919, a popup 186 wide at x 1800 would end at 1985 and is moved to
        // start at 1734. The left edge is settled last, so it wins when the popup is wider than
        // the screen.
        place.moveRight(std::min(place.right(), room.right()));
        place.moveLeft(std::max(place.left(), room.left()));
    }
    popup->setGeometry(place);
}

bool ListShowsWholeItems(const QComboBox& list) {
    QStyleOptionComboBox option;
    // Takes the list's present size, so the answer holds only for a list already laid out, and
    // until its size, font or items change.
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

// ---- edits ----

DecimalCommaEdit::DecimalCommaEdit(QWidget* parent) : QLineEdit(parent) {
    // textChanged also fires for texts the program sets, which textEdited would not.
    connect(this, &QLineEdit::textChanged, this, &DecimalCommaEdit::FollowText);
}

void DecimalCommaEdit::FollowText(const QString& text) {
    // Looks at the characters, not the form: "48,512" passes, and so do "1-2" and an empty text.
    const bool number = std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-';
    });
    // Setting the font lays the field out again, so it happens only when the kind of text changes.
    if (number == m_unshaped) {
        return;
    }
    m_unshaped = number;
    // Only the strategy is the edit's own: the rest follows the dialog's font.
    QFont font;
    if (number) {
        font.setStyleStrategy(QFont::PreferNoShaping);
    }
    setFont(font);
}

void DecimalCommaEdit::keyPressEvent(QKeyEvent* e) {
    if ((e->modifiers() & Qt::KeypadModifier) && e->text() == QStringLiteral(".") &&
        DecimalSeparator() == ',') {
        QKeyEvent comma(e->type(), Qt::Key_Comma, e->modifiers(), QStringLiteral(","),
                        e->isAutoRepeat(), static_cast<ushort>(e->count()));
        QLineEdit::keyPressEvent(&comma);
        e->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// The flag is held by reference and read at each validation, so it must outlive the limiter, which
// the edit owns as its child. Installing it as the edit's validator is left to the caller.
EditLimiter::EditLimiter(QLineEdit& edit, const bool& programmatic, bool digitsOnly)
    : QValidator(&edit), m_programmatic(programmatic), m_digitsOnly(digitsOnly) {
    // The edit validates before it emits textChanged, so during validate m_previous is still the
    // text before the change.
    QObject::connect(&edit, &QLineEdit::textChanged, this,
                     [this](const QString& text) { m_previous = text; });
}

QValidator::State EditLimiter::validate(QString& input, int& pos) const {
    const auto nonDigits = [](const QString& text) {
        return std::count_if(text.begin(), text.end(),
                             [](QChar c) { return c < u'0' || c > u'9'; });
    };
    if (m_programmatic) {
        return Acceptable;
    }
    // Counts are compared so that a field the program filled with "12 m" stays editable: another
    // digit keeps two non-digits and passes, a letter makes three and is refused.
    if (m_digitsOnly && nonDigits(input) > nonDigits(m_previous)) {
        return Invalid;
    }
    // A limit of 0 or less means none. Lengths are in code points, while the cursor and the sizes
    // below are in code units.
    if (m_limit <= 0 || CharacterCount(input) <= m_limit || pos < 0 || pos > input.size()) {
        return Acceptable;
    }
    // An edit puts its new text just before the cursor; what follows the
    // cursor, and what precedes the new text, were there before.
    const qsizetype after = input.size() - pos;
    qsizetype start = 0;
    // The second bound keeps the matching start from running into the tail. Typing 1 between the
    // digits of "11" would otherwise count an old digit twice and find nothing inserted.
    const qsizetype mostBefore = std::min<qsizetype>(pos, m_previous.size() - after);
    while (start < mostBefore && input[start] == m_previous[start]) {
        ++start;
    }
    const QString kept = input.left(start) + input.right(after);
    // If the kept text is already over the limit, room is 0: the whole insertion is dropped and
    // the rest is left alone.
    const qsizetype room = std::max<qsizetype>(0, m_limit - CharacterCount(kept));
    QString inserted = input.mid(start, pos - start);
    // Cuts between code points, so a surrogate pair is never split.
    inserted.truncate(CodeUnitsOf(inserted, room));
    input = input.left(start) + inserted + input.right(after);
    pos = static_cast<int>(start + inserted.size());
    return Acceptable;
}

// ---- edit panels ----

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QTransform& t = painter->worldTransform();
    // Only where the image lands on whole pixels and blends as the panel would.
    const bool plain = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
                       t.dy() == std::floor(t.dy()) && painter->opacity() == 1 &&
                       painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    // Other elements, and edit panels that are scaled, rotated, translucent or off the pixel grid,
    // are drawn directly by the base style.
    if (element != PE_PanelLineEdit || frame == nullptr || !plain || frame->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const double ratio = painter->device()->devicePixelRatioF();
    // Edits equal in all these values share one image. If the base style's panel comes to depend
    // on something else, that must join the key, or a wrong panel is shown. The position is left
    // out on purpose.
    const Key key{frame->rect.width(),
                  frame->rect.height(),
                  static_cast<int>(frame->state),
                  static_cast<int>(frame->direction),
                  frame->lineWidth,
                  frame->midLineWidth,
                  static_cast<int>(frame->features),
                  frame->palette.cacheKey(),
                  ratio};
    auto found = m_panels.find(key);
    if (found == m_panels.end()) {
        if (m_panels.size() >= kMostPanels) {
            // The whole cache goes at once, and panels still in use are drawn again when next
            // needed. This invalidates iterators, but found is set anew below.
            m_panels.clear();
        }
        // Sized in device pixels: a panel of 100 by 24 at ratio 1.5 takes 150 by 36. With the
        // ratio set on the image, the drawing below still uses logical units.
        QImage image(frame->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        {
            // The inner block ends this painter before the image is moved into the map.
            QPainter p(&image);
            QProxyStyle::drawPrimitive(element, &atOrigin, &p, widget);
        }
        found = m_panels.emplace(key, std::move(image)).first;
    }
    painter->drawImage(frame->rect.topLeft(), found->second);
}

// ---- picture box ----

PictureSurface::PictureSurface(QWidget* parent) : QWidget(parent) {
    // Fully painted: an update never repaints the dialog beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PictureSurface::Image() {
    // A new size replaces the image: earlier drawing is lost and the box is blank again, so the
    // caller has to draw afresh.
    if (m_image.size() != size()) {
        m_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        Clear();
    }
    return m_image;
}

void PictureSurface::Clear() {
    m_image.fill(palette().color(QPalette::Window));
    Changed(rect());
    // Set last, because Changed marks the image as drawn on.
    m_blank = true;
}

void PictureSurface::Changed(const QRect& area) {
    // Parts outside the widget are never painted, so left in m_unshown they would keep Shown false
    // for good.
    const QRect changed = area & rect();
    m_blank = false;
    m_unshown += changed;
    update(changed);
}

void PictureSurface::mouseDoubleClickEvent(QMouseEvent* e) {
    if (m_doubleClick && e->button() == Qt::LeftButton) {
        m_doubleClick();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

void PictureSurface::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect area = e->rect();
    // Image may make a fresh buffer here, at the first paint or after a resize, and then marks the
    // whole box changed. The subtraction below must therefore follow it.
    p.drawImage(area.topLeft(), Image(), area);
    m_painted = true;
    // The region, not its bounding rectangle, is taken off: painting is clipped to it, and the
    // areas between its parts have not reached the screen.
    m_unshown -= e->region();
}

}  // namespace orvalen
