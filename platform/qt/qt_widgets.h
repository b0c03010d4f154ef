// The widgets a dialog host makes from a template where Qt's own do not
// behave as the templates expect, and the conversions between the dialog
// layer's plain values and Qt's.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "platform/picture.h"
#include "platform/qt/qt_painter.h"

class QPushButton;

namespace orvalen {

QString ToQt(std::string_view utf8);
std::string ToUtf8(const QString& text);

inline bool IsPushButton(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::DefPushButton;
}

// Controls that never take the focus.
inline bool IsStatic(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::GroupBox || k == ControlKind::Icon ||
           k == ControlKind::PictureBox;
}

// Read-only fields take the window's colour, as dialog fields do.
void MakeReadOnly(QLineEdit& edit, bool readOnly);

// A null image for a picture whose pixels do not match its size.
QImage ToImage(const Picture& picture);

// A picture button shows its picture, at its own size, and no text; the
// picture's name is its tooltip and its name for assistive technologies.
void ShowPicture(QPushButton& button, const Picture& picture);

// A group box as the templates draw it: the title on the top edge of an
// etched frame (Qt's own boxes put it above). Its mnemonic moves the focus to
// the control after it.
class GroupFrame : public QWidget {
  public:
    using QWidget::QWidget;

    // `onMnemonic` runs when the title's mnemonic is pressed.
    void SetTitle(const QString& title, bool mnemonic, std::function<void()> onMnemonic);
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    static constexpr int kTitleGap = 2;  // pixels of frame left out around the title
    int Indent() const;
    // Measured once for each title, size, font, style and state: the frame
    // is repainted beneath every change of the fields over it.
    QRect TitleRect() const;

    QString m_title;
    mutable std::optional<QRect> m_titleRect;
    int m_flags = Qt::AlignLeft | Qt::AlignTop;
    std::function<void()> m_onMnemonic;
    int m_shortcut = 0;
};

// Takes a label's mnemonic from it: `onMnemonic` decides where the focus
// goes, instead of the label's buddy.
class MnemonicFilter : public QObject {
  public:
    MnemonicFilter(QObject* parent, std::function<void()> onMnemonic)
        : QObject(parent), m_onMnemonic(std::move(onMnemonic)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    std::function<void()> m_onMnemonic;
};

// A radio button whose arrow keys stay in its template group (the host moves
// the focus and clicks, as the dialogs the templates come from do).
class GroupRadio : public QRadioButton {
  public:
    GroupRadio(QWidget* parent, std::function<void(bool forward)> move)
        : QRadioButton(parent), m_move(std::move(move)) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::function<void(bool)> m_move;
};

// A drop-down list that draws its chosen item itself, in the text field the
// style leaves beside the arrow: some styles drop the whole text when their
// own padding does not fit, and the narrow hemisphere lists then show nothing.
// Assistive technologies get the list's own name, not its item's.
// An item may show a longer text while the list is open (the device behind a
// port name); the closed list keeps the item's own.
class FieldComboBox : public QComboBox {
  public:
    explicit FieldComboBox(QWidget* parent);

    // Empty gives the item back its own text in the open list.
    void SetOpenItemText(int index, const QString& text);
    QString OpenItemText(int index) const;

    void showPopup() override;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// Whether each item of a drop-down list is whole in its text field, beside
// the arrow, as the list's style lays it out.
bool ListShowsWholeItems(const QComboBox& list);

// While the window's numbers take the decimal comma, the keypad's decimal key
// types it; the full stop of the main keyboard stays a full stop.
class DecimalCommaEdit : public QLineEdit {
  public:
    explicit DecimalCommaEdit(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    // Numbers are laid out glyph by glyph, any other text shaped: a number
    // looks the same either way, and a field rewritten at every fix is laid
    // out again each time, which shaping makes the larger part of its cost.
    void FollowText(const QString& text);
    bool m_unshaped = false;
};

// The style of the edits: their panels come from images drawn once for each
// size, state and palette, since a field that a receiver rewrites at every
// fix repaints its whole frame each time. Everything else is `base`'s own,
// which it takes over.
class PanelCacheStyle : public QProxyStyle {
  public:
    explicit PanelCacheStyle(QStyle* base) : QProxyStyle(base) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

  private:
    struct Key {
        int width, height, state, direction, lineWidth, midLineWidth, features;
        qint64 palette;
        double pixelRatio;
        auto operator<=>(const Key&) const = default;
    };
    static constexpr std::size_t kMostPanels = 64;  // states, sizes and palettes at once
    mutable std::map<Key, QImage> m_panels;
};

// Typing limits of an edit: no typing or paste takes the text beyond `limit`
// characters (a longer text that the program put there may only shrink; what
// does not fit of a paste is dropped) and digit fields take digits only.
// While `programmatic` is set, any text passes.
class EditLimiter : public QValidator {
  public:
    EditLimiter(QLineEdit& edit, const bool& programmatic, bool digitsOnly);
    void SetLimit(int characters) { m_limit = characters; }

    State validate(QString& input, int& pos) const override;

  private:
    const bool& m_programmatic;
    bool m_digitsOnly;
    int m_limit = 0;
    QString m_previous;
};

// The picture box: an off-screen image of its own size that the dialog draws
// on; painting shows the image.
class PictureSurface : public QWidget {
  public:
    explicit PictureSurface(QWidget* parent);

    QImage& Image();
    // Plain, as the window system paints an empty picture box.
    void Clear();
    // Whether the image is plain since the last Clear: nothing drawn on it.
    bool Blank() const { return m_blank; }
    // The image was drawn on, within `area`: that part shows at the next paint.
    void Changed(const QRect& area);
    // Whether the screen shows the image as it is now.
    bool Shown() const { return m_painted && m_unshown.isEmpty(); }
    void OnDoubleClick(std::function<void()> handler) { m_doubleClick = std::move(handler); }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QImage m_image;
    QRegion m_unshown;  // changed since the screen showed it
    bool m_painted = false;
    bool m_blank = true;
    std::function<void()> m_doubleClick;
};

// What a draw on the picture box produced shows once the painter is gone.
class SurfacePainter : public QtPainter {
  public:
    explicit SurfacePainter(PictureSurface& surface)
        : QtPainter(surface.Image()), m_surface(surface), m_area(surface.rect()) {}
    // Draws only within `area`, and only that part is shown again.
    SurfacePainter(PictureSurface& surface, const QRect& area)
        : QtPainter(surface.Image(), area), m_surface(surface), m_area(area) {}
    ~SurfacePainter() override { m_surface.Changed(m_area); }
    SurfacePainter(const SurfacePainter&) = delete;
    SurfacePainter& operator=(const SurfacePainter&) = delete;

  private:
    PictureSurface& m_surface;
    QRect m_area;
};

}  // namespace orvalen
