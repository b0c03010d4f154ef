// Our small stand-in for a dialog class library: a dialog object with the
// usual overridable steps, reaching its controls by id through a host.
// The Qt host builds real widgets; the fake host keeps them in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/canvas_window.h"
#include "platform/dialog_template.h"
#include "platform/painter.h"

namespace orvalen {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Notification codes carried with a control's command.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int STN_DBLCLK = 1;  // a double click on a picture box

enum class BoxIcon { Exclamation, Warning, Information, Error };

struct FileFilter {
    std::string label;    // "Enhanced Meta File (*.emf)"
    std::string pattern;  // "*.emf"
};

// Delivers a message to a dialog's window thread, in the order posted.
// Post may be called from any thread.
class MessageTarget {
  public:
    virtual ~MessageTarget() = default;
    virtual void Post(unsigned message, std::uintptr_t wParam) = 0;
};

// One live dialog window. Every call is made on the window thread, except
// Poster().Post.
class DialogHost {
  public:
    virtual ~DialogHost() = default;

    virtual std::string GetText(int key) const = 0;  // UTF-8
    virtual void SetText(int key, std::string_view utf8) = 0;
    virtual bool IsEnabled(int key) const = 0;
    // Changes the state without running any handler of the dialog.
    virtual void SetEnabled(int key, bool enabled) = 0;
    virtual bool IsVisible(int key) const = 0;
    virtual void SetVisible(int key, bool visible) = 0;
    virtual bool IsReadOnly(int key) const = 0;
    virtual void SetReadOnly(int key, bool readOnly) = 0;
    virtual int GetCheck(int key) const = 0;  // 0 or 1
    virtual void SetCheck(int key, int state) = 0;
    virtual int GetCurSel(int key) const = 0;        // -1 when none
    virtual void SetCurSel(int key, int index) = 0;  // out of range clears
    // The text item `index` of a drop-down list shows while the list is open;
    // the closed list and GetText keep the item's own. Empty: the item's own.
    virtual void SetOpenItemText(int key, int index, std::string_view utf8) = 0;
    // Limits typing and pasting to this many characters (not bytes); a
    // longer text already there stays until shortened.
    virtual void SetTextLimit(int key, int characters) = 0;
    virtual void SelectAllText(int key) = 0;

    virtual int GetFocus() const = 0;  // key of the focused control, 0 when none
    // Moves the focus; leaving an edit reports its kill-focus notification
    // unless an exchange runs.
    virtual void SetFocus(int key) = 0;

    // Repaint: key 0 is the whole window.
    virtual void Invalidate(int key, bool erase) = 0;
    // Carry out any pending repaint of the control now.
    virtual void UpdateNow(int key) = 0;

    virtual void SetButtonPicture(int key, int bitmapResource) = 0;
    virtual void SetWindowIcon(int iconResource) = 0;
    virtual bool IsMinimized() const = 0;

    // Client size of a control in pixels (key 0: the window).
    virtual PixelSize ClientSize(int key) const = 0;
    // A painter on the control's own surface; what it draws shows when the
    // painter is destroyed.
    virtual std::unique_ptr<Painter> BeginDraw(int key) = 0;
    // The same for a draw that changes nothing outside `area`: a host may
    // keep and show again only that part. By default the whole surface.
    virtual std::unique_ptr<Painter> BeginPartialDraw(int key, const PixelRect& area);

    // Replaces a list's items (those the program knows only while it runs,
    // such as the satellites of a file); the selection is cleared. By
    // default a host keeps its template's items.
    virtual void SetComboItems(int key, const std::vector<std::string>& utf8Items);
    // The text shown when the pointer rests on the control; empty: none. By
    // default a host shows none.
    virtual void SetToolTip(int key, std::string_view utf8);
    // The key `keys` ("F12") clicks the button `id` wherever the focus is in
    // the window, also while one of its boxes is open. By default none.
    virtual void SetAppShortcut(std::string_view keys, int id);
    // A window of its own, titled `title`, at `geometry` (its position only
    // where the platform places windows), reporting to `events`, which
    // outlives it. By default none: a host without windows of its own.
    virtual std::unique_ptr<CanvasWindow> OpenCanvasWindow(std::string_view title,
                                                           const CanvasGeometry& geometry,
                                                           CanvasEvents& events);

    // A modal box owned by this window; returns IDOK.
    virtual int MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) = 0;
    // An open-file chooser; true and the full path when the user chose one.
    virtual bool ChooseOpenFile(const FileFilter& filter, std::string_view defaultExtension,
                                std::string& path) = 0;

    virtual void EndDialog(int result) = 0;
    virtual MessageTarget& Poster() = 0;
};

class Dialog;

// One row of a dialog's routing table: the control's notification `code`
// from control `id` runs `handler`. Rows are made with Route below.
struct DialogRoute {
    int id;
    int code;
    void (*handler)(Dialog& dialog);
};

namespace detail {
template <typename Member>
struct HandlerOwner;
template <typename Owner>
struct HandlerOwner<void (Owner::*)()> {
    using type = Owner;
};
}  // namespace detail

// The row that runs the member function `Handler` of the dialog class that
// owns it: `Route<&CMyDlg::OnBrowse>(IDC_BROWSE, BN_CLICKED)`. Written in the
// dialog's own scope (a static member table), it may name private handlers.
template <auto Handler>
constexpr DialogRoute Route(int id, int code) {
    using Owner = typename detail::HandlerOwner<decltype(Handler)>::type;
    return {id, code, [](Dialog& dialog) { (static_cast<Owner&>(dialog).*Handler)(); }};
}

// The template with its caption, control texts and items translated in its
// text context; one without a context as it is.
DialogTemplate TranslatedTemplate(const DialogTemplate& layout);

// The platform: runs dialogs modally and shows owner-less boxes.
class DialogSystem {
  public:
    virtual ~DialogSystem() = default;
    // Creates the window from the dialog's template, runs OnInitDialog, shows
    // it and handles its events until EndDialog; then OnDestroy. Returns the
    // EndDialog result.
    virtual int RunModal(Dialog& dialog, DialogHost* owner) = 0;
    virtual int MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) = 0;
};

// A control object bound to its control by the first exchange.
struct ControlRef {
    int key = 0;
    bool Attached() const { return key != 0; }
};

// Inclusive bounds that a value read from a field must keep to.
template <typename T>
struct Within {
    T lo, hi;
};
// The most characters (not bytes) a text field takes.
struct MaxLength {
    int characters;
};

// One run of a dialog's exchange, in one direction. After the first failure
// every further step does nothing.
class DataExchange {
  public:
    DataExchange(Dialog& dialog, bool saveAndValidate);

    bool SaveAndValidate() const { return m_save; }
    bool Failed() const { return m_failed; }

    void Control(int id, ControlRef& object);
    void Text(int id, std::string& value);
    void Text(int id, int& value);       // whole number, optionally signed
    void Text(int id, unsigned& value);  // unsigned decimal number
    void Text(int id, double& value);    // general form, decimal comma
    // Shown with this many decimals; read as any decimal number.
    void Text(int id, double& value, int decimals);
    // The same, and when reading, a value outside `range` is refused.
    void Text(int id, int& value, Within<int> range);
    void Text(int id, unsigned& value, Within<unsigned> range);
    void Text(int id, double& value, int decimals, Within<double> range);
    // Reading: refuses a longer text. Showing: limits typing in the field.
    void Text(int id, std::string& value, MaxLength length);
    void ComboIndex(int id, int& index);
    void Radio(int firstId, int& position);

  private:
    // Shows the refusal and puts the focus on the field, its text selected.
    void Fail(int id, const std::string& message);
    template <typename T, typename Parse, typename Format>
    void Number(int id, T& value, Parse parse, Format format, const char* refusal);
    void CheckWhole(int id, long long value, long long lo, long long hi);

    Dialog& m_dialog;
    DialogHost& m_host;
    bool m_save;
    bool m_failed = false;
};

class Dialog {
  public:
    // Keeps the layout with its texts in the language the text lookup
    // speaks, and the routing table of its control notifications (a static
    // table that outlives the dialog).
    explicit Dialog(const DialogTemplate& layout, std::span<const DialogRoute> routes = {});
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    int DoModal(DialogSystem& system, DialogHost* owner = nullptr);

    // Runs DoDataExchange in one direction; false at the first refused value.
    bool UpdateData(bool saveAndValidate = true);

    const DialogTemplate& Layout() const { return m_layout; }
    bool HasWindow() const { return m_host != nullptr; }
    DialogHost& Host() const { return *m_host; }
    bool InExchange() const { return m_exchangeDepth > 0; }

    // Whether a handler runs, for every dialog and host, decided here alone:
    //  - a closing dialog runs none: once its end was asked for (EndDialog,
    //    or BeginClosing when the window goes another way), no notification,
    //    posted message or paint reaches it until the next DoModal;
    //  - while an exchange runs, control notifications are dropped: the
    //    texts it writes are not the user's;
    //  - a handler that reads the controls back does not run inside another
    //    handler: a box the first one shows can move the focus and report
    //    another field's kill focus. Clicks, posted messages and paints do.
    // The host entry points below apply the first two; a dialog's own
    // handlers mark their run with HandlerScope and ask for the third.
    enum class Run { Notification, Message, Paint, ControlReader };
    bool MayRun(Run handler) const;
    void BeginClosing() { m_closed = true; }
    bool Closing() const { return m_closed; }
    bool InHandler() const { return m_handlerDepth > 0; }

    // Marks the run of one of the dialog's handlers; the end of the
    // outermost one calls OnHandlersDone.
    class HandlerScope {
      public:
        explicit HandlerScope(Dialog& dialog);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

      private:
        Dialog& m_dialog;
    };

    // Entry points for hosts.
    void AttachHost(DialogHost* host) { m_host = host; }
    bool HandleInitDialog() { return OnInitDialog(); }
    void HandleCommand(int id, int code);
    void HandleMessage(unsigned message, std::uintptr_t wParam);
    void HandlePaint();
    void HandleDestroy() { OnDestroy(); }

    // Caption of the boxes that report refused values.
    static constexpr std::string_view kValidationCaption = "Orvalen";

  protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx);
    // Default routing: IDOK runs OnOK, IDCANCEL runs OnCancel, anything else
    // goes to OnNotify. Returns whether the command was handled.
    virtual bool OnCommand(int id, int code);
    // Control notifications: the row of the routing table for the id and
    // code runs its handler; false when there is none.
    virtual bool OnNotify(int id, int code);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnPaint() {}
    virtual void OnDestroy() {}
    virtual void OnMessage(unsigned message, std::uintptr_t wParam);
    virtual void OnHandlersDone() {}

    void EndDialog(int result);

  private:
    DialogTemplate m_layout;  // translated
    std::span<const DialogRoute> m_routes;
    DialogHost* m_host = nullptr;
    int m_exchangeDepth = 0;
    bool m_closed = false;
    int m_handlerDepth = 0;
};

}  // namespace orvalen
