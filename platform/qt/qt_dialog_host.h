// One live dialog window on Qt: real widgets built from the dialog's
// template, positioned in dialog units, their events routed into the dialog.
#pragma once

#include <QKeySequence>
#include <QMetaObject>
#include <QSize>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/picture.h"

class QDialog;
class QScrollArea;
class QStyle;
class QObject;
class QWidget;

namespace orvalen {

class QtDialogWindow;
class EditLimiter;

// Dialog units to pixels, from the average character width and the height of
// the dialog's font, as dialog templates are meant to be read; `widen`
// stretches the horizontal unit where the font's texts need more room,
// `heighten` the vertical one where the style's controls need it.
struct DialogUnits {
    int baseX = 0;
    int baseY = 0;
    double widen = 1.0;
    double heighten = 1.0;
    int X(int du) const { return static_cast<int>(std::lround(du * baseX * widen / 4.0)); }
    int Y(int du) const { return static_cast<int>(std::lround(du * baseY * heighten / 8.0)); }
};

// The end of the session (logout, a termination signal): every open box and
// file chooser closes and every dialog gets its cancel command, so the main
// window ends as on Escape; a box or dialog asked for later ends at once.
// Window thread.
void EndAllDialogs();
// Whether EndAllDialogs has run.
bool SessionEnding();

class QtDialogHost : public DialogHost {
  public:
    QtDialogHost(Dialog& dialog, PictureLookup pictures, QWidget* owner);
    ~QtDialogHost() override;
    QtDialogHost(const QtDialogHost&) = delete;
    QtDialogHost& operator=(const QtDialogHost&) = delete;

    // The modal run: initialisation, the window shown until EndDialog, then
    // the dialog's destroy step while the widgets still exist. Returns the
    // EndDialog result.
    int Run();
    bool Ended() const { return m_ended; }

    // The window and the widget of a control key (nullptr when unknown):
    // for owners of nested dialogs and for tests.
    QDialog* Window() const;
    QWidget* Widget(int key) const;
    const DialogUnits& Units() const { return m_units; }

    // Brings a window larger than `available` inside it: a smaller font, down
    // to 7 points, then a scroll area. Building does it for the screen.
    void FitInto(QSize available);

    // DialogHost. GetFocus is the dialog's focus: a control disabled or hidden
    // while focused keeps it. BeginDraw gives nullptr for a control that is no
    // picture box.
    std::string GetText(int key) const override;
    void SetText(int key, std::string_view utf8) override;
    bool IsEnabled(int key) const override;
    void SetEnabled(int key, bool enabled) override;
    bool IsVisible(int key) const override;
    void SetVisible(int key, bool visible) override;
    bool IsReadOnly(int key) const override;
    void SetReadOnly(int key, bool readOnly) override;
    int GetCheck(int key) const override;
    void SetCheck(int key, int state) override;
    int GetCurSel(int key) const override;
    void SetCurSel(int key, int index) override;
    void SetOpenItemText(int key, int index, std::string_view utf8) override;
    void SetTextLimit(int key, int characters) override;
    void SelectAllText(int key) override;
    int GetFocus() const override { return m_focusKey; }
    void SetFocus(int key) override;
    void Invalidate(int key, bool erase) override;
    void UpdateNow(int key) override;
    void SetButtonPicture(int key, int bitmapResource) override;
    void SetWindowIcon(int iconResource) override;
    bool IsMinimized() const override;
    PixelSize ClientSize(int key) const override;
    std::unique_ptr<Painter> BeginDraw(int key) override;
    // A blank picture box is drawn whole.
    std::unique_ptr<Painter> BeginPartialDraw(int key, const PixelRect& area) override;
    int MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) override;
    bool ChooseOpenFile(const FileFilter& filter, std::string_view defaultExtension,
                        std::string& path) override;
    void EndDialog(int result) override;
    MessageTarget& Poster() override { return m_poster; }
    void SetToolTip(int key, std::string_view utf8) override;
    void SetComboItems(int key, const std::vector<std::string>& utf8Items) override;
    void SetAppShortcut(std::string_view keys, int id) override;
    std::unique_ptr<CanvasWindow> OpenCanvasWindow(std::string_view title,
                                                   const CanvasGeometry& geometry,
                                                   CanvasEvents& events) override;

  private:
    friend class QtDialogWindow;

    struct Control {
        const ControlTemplate* layout;
        int key;
        QWidget* widget;
        std::string text;  // as set, with its '&' marks
        QWidget* mnemonicTarget = nullptr;
        EditLimiter* limiter = nullptr;  // edits only
    };

    // Hands posted messages to the window thread; safe to call from any
    // thread until the run has ended, and a no-op once the window is going.
    class PostBox : public MessageTarget {
      public:
        void Post(unsigned message, std::uintptr_t wParam) override;
        void Attach(QObject* receiver);

      private:
        std::mutex m_mutex;
        QObject* m_receiver = nullptr;
    };

    // Qt moves the focus on from a control that is disabled or hidden; the
    // dialog's focus stays where it was until the program or the user moves it.
    class FocusFreeze {
      public:
        explicit FocusFreeze(QtDialogHost& host) : m_host(host) { ++m_host.m_frozen; }
        ~FocusFreeze() { --m_host.m_frozen; }
        FocusFreeze(const FocusFreeze&) = delete;
        FocusFreeze& operator=(const FocusFreeze&) = delete;

      private:
        QtDialogHost& m_host;
    };

    void Build(QWidget* owner);
    // The focus on the first tab stop, as after an initialisation that
    // returned true; no notification.
    void FocusFirstTabStop();
    void MakeWidget(Control& c);
    void SetDialogFont(int pointSize);
    void LayOut();
    void PlaceControls();
    bool TextsFit() const;
    bool HeightsFit() const;
    QWidget* MnemonicTarget(std::size_t index) const;
    void OnMnemonic(std::size_t index);
    void ShowText(Control& c);
    void ConnectSignals(Control& c);
    void ClickRadio(const Control& c);
    std::pair<std::size_t, std::size_t> GroupOf(std::size_t at) const;  // [first, end)
    std::size_t IndexOf(const Control& c) const;
    void MakeRadioGroups();
    void UpdateRadioTabStop(std::size_t anyInGroup);
    void MoveInRadioGroup(const Control& from, bool forward);
    void NameForAssistiveTechnologies();

    Control* Find(int key);
    const Control* Find(int key) const;
    const Control* ControlOf(const QWidget* widget) const;
    void ClearSurfaces();

    // The focus as the dialog sees it; leaving an edit reports its kill-focus.
    void MoveLogicalFocus(int key);
    void OnFocusChanged(QWidget* now);
    void Notify(int id, int code);

    // Events of the window.
    void OnEnterKey();
    void OnCancel();
    void OnPainted();
    void OnShown();
    void OnRestored();
    void OnPosted(unsigned message, std::uintptr_t wParam);

    Dialog& m_dialog;
    PictureLookup m_pictures;
    DialogUnits m_units;
    // The edits' style, when the application's can be made again; it
    // outlives the widgets.
    std::unique_ptr<QStyle> m_editStyle;
    std::unique_ptr<QtDialogWindow> m_window;
    // Catches the window's shortcuts while a box or dialog over it is modal.
    std::unique_ptr<QObject> m_shortcutsOverBoxes;
    std::vector<std::pair<QKeySequence, std::function<bool()>>> m_boxShortcuts;
    QScrollArea* m_scroll = nullptr;  // only for a window larger than the screen
    std::vector<Control> m_controls;
    QMetaObject::Connection m_focusConnection;
    PostBox m_poster;

    int m_focusKey = 0;
    int m_frozen = 0;
    bool m_settingText = false;  // a programmatic text passes the edit limits
    bool m_closing = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
    bool m_paintPending = true;
    bool m_inPaint = false;
};

}  // namespace orvalen
