// An in-memory dialog system for behaviour tests: each modal run builds its
// controls from the dialog's template and hands the window to a script that
// acts as a user would. Boxes are recorded and answered OK.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/fake/recording_painter.h"

namespace orvalen {

class FakeHost;

// A window of its own in memory: a test resizes it, presses F11, double
// clicks or closes it as a user would, and reads what it shows.
class FakeCanvasWindow : public CanvasWindow {
  public:
    FakeCanvasWindow(std::string_view title, const CanvasGeometry& geometry, CanvasEvents& events,
                     PaintLog& log, bool* open);
    ~FakeCanvasWindow() override;

    // The user's actions; each paints the window as a real one would.
    void Resize(PixelSize size);
    void PressF11() { m_events.OnCanvasToggleFullScreen(); }
    void DoubleClick() { m_events.OnCanvasToggleFullScreen(); }
    // May destroy this object.
    void Close() { m_events.OnCanvasClosed(); }
    // Runs OnCanvasPaint into a recording painter at the present size.
    void Paint();

    const std::string& Title() const { return m_title; }
    int Invalidations() const { return m_invalidations; }

    PixelSize Size() const override;
    void Invalidate() override { ++m_invalidations; }
    void SetFullScreen(bool on) override;
    CanvasGeometry Geometry() const override { return m_geometry; }
    void Raise() override { ++m_raised; }
    int Raised() const { return m_raised; }

    // The size a full screen has.
    static constexpr PixelSize kScreen{1920, 1080};

  private:
    std::string m_title;
    CanvasGeometry m_geometry;
    CanvasEvents& m_events;
    PaintLog& m_log;
    bool* m_open;
    int m_invalidations = 0;
    int m_raised = 0;
};

using FakeScript = std::function<void(FakeHost&)>;

struct BoxRecord {
    std::string text;
    std::string caption;
    BoxIcon icon;
    int dialog;  // template number of the owner window; 0 without owner
};

struct RunRecord {
    int dialog;  // template number
    int owner;   // template number of the owner window; 0 without owner
    int result;
    std::size_t boxesBefore;  // boxes recorded before the window was created
};

class FakeDialogSystem : public DialogSystem {
  public:
    static constexpr PixelSize kDefaultClientSize{200, 200};

    // The next run of this template hands its window to the script. A run
    // without a script ends as by Escape once the window is shown.
    void QueueScript(int templateId, FakeScript script);
    // The next open-file chooser returns this path; nullopt (or an empty
    // queue) is a cancelled chooser.
    void QueueOpenFileAnswer(std::optional<std::string> path);
    // Client size in pixels of the control with this key, in every dialog.
    void SetClientSize(int key, PixelSize size);
    PixelSize ClientSizeOf(int key) const;

    // Whether a box takes the keyboard focus from the window while it is
    // shown, as real window systems do: the focused edit then reports its
    // kill-focus, and gets the focus back when the box closes. On by default.
    void SetBoxesTakeFocus(bool on) { m_boxesTakeFocus = on; }
    bool BoxesTakeFocus() const { return m_boxesTakeFocus; }

    const std::vector<BoxRecord>& Boxes() const { return m_boxes; }
    void ClearBoxes() { m_boxes.clear(); }
    const std::vector<RunRecord>& Runs() const { return m_runs; }
    // Every drawing made on one control of one template, across runs.
    PaintLog& PaintLogOf(int templateId, int key) { return m_paintLogs[{templateId, key}]; }
    // Keys that a dialog asked for but that its template does not have.
    const std::vector<int>& UnknownKeys() const { return m_unknownKeys; }
    // What the windows of their own showed, across runs; the one open now.
    PaintLog& CanvasLog() { return m_canvasLog; }
    FakeCanvasWindow* OpenCanvas() { return m_canvasOpen ? m_canvas : nullptr; }
    // Where the windows of their own were asked to open, in order.
    const std::vector<CanvasGeometry>& CanvasOpenings() const { return m_canvasOpenings; }
    // Filters of the open-file choosers shown, in order.
    const std::vector<FileFilter>& ChooserFilters() const { return m_chooserFilters; }

    int RunModal(Dialog& dialog, DialogHost* owner) override;
    int MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) override;

  private:
    friend class FakeHost;

    std::map<int, std::deque<FakeScript>> m_scripts;
    std::deque<std::optional<std::string>> m_openFileAnswers;
    std::map<int, PixelSize> m_clientSizes;
    std::map<std::pair<int, int>, PaintLog> m_paintLogs;
    std::vector<BoxRecord> m_boxes;
    std::vector<RunRecord> m_runs;
    std::vector<int> m_unknownKeys;
    std::vector<FileFilter> m_chooserFilters;
    bool m_boxesTakeFocus = true;
    PaintLog m_canvasLog;
    FakeCanvasWindow* m_canvas = nullptr;
    bool m_canvasOpen = false;
    std::vector<CanvasGeometry> m_canvasOpenings;
};

class FakeHost : public DialogHost, private MessageTarget {
  public:
    FakeHost(FakeDialogSystem& system, Dialog& dialog);
    ~FakeHost() override;

    // The user's actions. A control that is disabled, hidden or of the wrong
    // kind does not react; the boolean results tell whether the action
    // reached its control. Nothing happens once the dialog has ended.

    // Clicks into the field (moving the focus there) and replaces its text;
    // what exceeds the field's limit is not taken, as when typing.
    bool Type(int key, std::string_view text);
    bool Focus(int key);
    // The next enabled, visible tab stop in template order, wrapping round.
    void Tab();
    // A focused push button is clicked; else the default push button; else
    // the command IDOK with code 0.
    void Enter();
    // Moves the focus to the button, toggles a check box or sets a radio
    // button of its group, then reports the click.
    bool Click(int key);
    bool Choose(int key, int index);
    // A double click on a picture box.
    bool DoubleClick(int key);
    // Alt + a letter: a label's or group box's letter moves the focus as
    // MnemonicFocusTarget says; a button's clicks it (Click). False when
    // nothing reacted.
    bool PressMnemonic(char letter);
    // The cancel command; the focused edit reports no kill-focus.
    void Escape();
    void Minimise() { m_minimized = true; }
    // The window comes back and is painted.
    void Restore();
    void Paint();
    // The window's shortcut for these keys, wherever the focus is; false
    // when the window has none.
    bool PressShortcut(std::string_view keys);
    // Delivers the posted messages in order, also those posted meanwhile;
    // returns how many.
    std::size_t PumpMessages();
    // Waits until a message has been posted (by another thread).
    bool WaitForMessage(std::chrono::milliseconds timeout);

    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    int TemplateId() const { return m_dialog.Layout().resourceId; }
    Dialog& Window() { return m_dialog; }

    // What the window shows beyond the DialogHost queries.
    int TextLimit(int key) const;  // 0 when unlimited
    int ButtonPicture(int key) const;
    // Whether the program selected the field's whole text since it was last typed into.
    bool TextSelected(int key) const;
    int WindowIcon() const { return m_windowIcon; }
    // Every Invalidate call as (key, erase), in order.
    const std::vector<std::pair<int, bool>>& Invalidations() const { return m_invalidations; }
    const std::vector<int>& UpdateNowCalls() const { return m_updateNowCalls; }
    std::string ToolTip(int key) const;
    std::vector<std::string> Items(int key) const;

    // Called by FakeDialogSystem around a run.
    void FocusFirstTabStop();

    // DialogHost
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
    // What the open list shows for each item.
    std::vector<std::string> OpenItemTexts(int key) const;
    void SetTextLimit(int key, int characters) override;
    void SelectAllText(int key) override;
    int GetFocus() const override { return m_focus; }
    void SetFocus(int key) override;
    void Invalidate(int key, bool erase) override;
    void UpdateNow(int key) override;
    void SetButtonPicture(int key, int bitmapResource) override;
    void SetWindowIcon(int iconResource) override { m_windowIcon = iconResource; }
    bool IsMinimized() const override { return m_minimized; }
    PixelSize ClientSize(int key) const override;
    std::unique_ptr<Painter> BeginDraw(int key) override;
    int MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) override;
    bool ChooseOpenFile(const FileFilter& filter, std::string_view defaultExtension,
                        std::string& path) override;
    void EndDialog(int result) override;
    MessageTarget& Poster() override { return *this; }
    void SetToolTip(int key, std::string_view utf8) override;
    void SetComboItems(int key, const std::vector<std::string>& utf8Items) override;
    void SetAppShortcut(std::string_view keys, int id) override;
    std::unique_ptr<CanvasWindow> OpenCanvasWindow(std::string_view title,
                                                   const CanvasGeometry& geometry,
                                                   CanvasEvents& events) override;

  private:
    struct Control {
        const ControlTemplate* layout;
        int key;
        std::string text;
        bool enabled;
        bool visible = true;
        bool readOnly;
        int check = 0;
        int curSel = -1;
        std::vector<std::string> openItemTexts = {};  // empty entries: the item's own
        int textLimit = 0;
        int picture;
        bool textSelected = false;
        std::vector<std::string> items = {};  // a list's, from its template or the program
    };

    // MessageTarget, callable from any thread.
    void Post(unsigned message, std::uintptr_t wParam) override;

    Control* Find(int key);
    const Control* Find(int key) const;
    bool CanFocus(const Control& c) const;
    // Moves the focus and reports the kill-focus of the edit it leaves.
    void MoveFocus(int key);

    FakeDialogSystem& m_system;
    Dialog& m_dialog;
    std::vector<Control> m_controls;
    std::map<int, std::string> m_toolTips;
    std::map<std::string, int, std::less<>> m_shortcuts;
    int m_focus = 0;
    bool m_minimized = false;
    bool m_ended = false;
    int m_result = 0;
    int m_windowIcon = 0;
    std::vector<std::pair<int, bool>> m_invalidations;
    std::vector<int> m_updateNowCalls;

    std::mutex m_postMutex;
    std::condition_variable m_posted;
    std::deque<std::pair<unsigned, std::uintptr_t>> m_messages;
};

}  // namespace orvalen
