/*
 * Runs dialogs without a window system: RunModal wraps a Dialog in a FakeHost, lets it initialise
 * and paint, hands the host to a queued script, then cancels what is still open and records the
 * run. FakeHost holds one changeable Control per template entry. User actions such as Click and
 * Choose change that state first and then notify the dialog through HandleCommand, which may call
 * straight back into the host. Records that outlast a run live in FakeDialogSystem, so it must
 * outlive its hosts and canvas windows. Only the queue of posted messages is guarded by a mutex;
 * the rest belongs to the thread running the dialog.
 */
#include "platform/fake/fake_host.h"

#include "platform/mnemonic.h"

namespace orvalen {

namespace {

bool IsButton(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::DefPushButton ||
           k == ControlKind::CheckBox || k == ControlKind::RadioButton;
}

bool IsPushButton(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::DefPushButton;
}

// Judges by kind alone; CanFocus adds the enabled and visible state.
bool TakesFocus(ControlKind k) {
    return IsButton(k) || k == ControlKind::Edit || k == ControlKind::ComboBox;
}

// The first `characters` code points of a UTF-8 text.
std::string_view FirstCharacters(std::string_view utf8, int characters) {
    int seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
        // Only lead bytes are counted, so the cut never splits a character. With a limit of 2,
        // "aéb" (bytes 61 C3 A9 62) reaches 'b' with seen at 2 and returns the first three bytes.
        if (!continuation && seen++ == characters) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

}  // namespace

// ---- FakeDialogSystem ----

void FakeDialogSystem::QueueScript(int templateId, FakeScript script) {
    m_scripts[templateId].push_back(std::move(script));
}

void FakeDialogSystem::QueueOpenFileAnswer(std::optional<std::string> path) {
    m_openFileAnswers.push_back(std::move(path));
}

void FakeDialogSystem::SetClientSize(int key, PixelSize size) {
    m_clientSizes[key] = size;
}

PixelSize FakeDialogSystem::ClientSizeOf(int key) const {
    const auto it = m_clientSizes.find(key);
    return it != m_clientSizes.end() ? it->second : kDefaultClientSize;
}

int FakeDialogSystem::RunModal(Dialog& dialog, DialogHost* owner) {
    const auto* ownerHost = dynamic_cast<const FakeHost*>(owner);
    // Taken before the dialog initialises, so boxes shown during initialisation count as part of
    // this run.
    const std::size_t boxesBefore = m_boxes.size();
    FakeHost host(*this, dialog);
    dialog.AttachHost(&host);
    // A true result leaves the choice of the first focus to the host; on false the focus stays as
    // the dialog left it.
    if (dialog.HandleInitDialog()) {
        host.FocusFirstTabStop();
    }
    host.Paint();  // the window shows

    // The map keeps this reference valid even if the script queues scripts for other templates.
    auto& queue = m_scripts[host.TemplateId()];
    if (!host.Ended() && !queue.empty()) {
        // The script leaves the queue before it runs, so a nested run of the same template takes
        // the next one instead of this one again.
        FakeScript script = std::move(queue.front());
        queue.pop_front();
        script(host);
    }
    // Both calls do nothing if the dialog has already ended, so a result set by the script or
    // during initialisation is kept.
    host.Escape();
    host.EndDialog(IDCANCEL);  // a dialog that ignored the cancel command

    // The dialog can still reach its host while it is being destroyed. It must be detached before
    // this function returns, because the host is a local and the dialog lives on.
    dialog.HandleDestroy();
    dialog.AttachHost(nullptr);
    // Recorded when the run finishes, so a nested run stands before the run that opened it.
    m_runs.push_back(
        {host.TemplateId(), ownerHost ? ownerHost->TemplateId() : 0, host.Result(), boxesBefore});
    return host.Result();
}

int FakeDialogSystem::MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) {
    m_boxes.push_back({std::string(text), std::string(caption), icon, 0});
    return IDOK;
}

// ---- FakeHost ----

FakeHost::FakeHost(FakeDialogSystem& system, Dialog& dialog) : m_system(system), m_dialog(dialog) {
    // The controls keep pointers into this layout, so it must stay in place, with its control list
    // unchanged, for as long as the host lives. Texts, items and flags are copied and can change
    // without touching the template.
    const DialogTemplate& t = dialog.Layout();
    m_controls.reserve(t.controls.size());
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        m_controls.push_back({.layout = &c,
                              .key = ControlKey(t, i),
                              .text = c.text,
                              .enabled = (c.style & ctl::kDisabled) == 0,
                              .readOnly = (c.style & ctl::kReadOnly) != 0,
                              .picture = c.resource,
                              .items = c.items});
    }
}

FakeHost::~FakeHost() = default;

FakeHost::Control* FakeHost::Find(int key) {
    return const_cast<Control*>(static_cast<const FakeHost*>(this)->Find(key));
}

// A key that matches no control is noted in the system's unknown keys, even by a const query.
// Callers must handle the null result.
const FakeHost::Control* FakeHost::Find(int key) const {
    for (const Control& c : m_controls) {
        if (c.key == key) {
            return &c;
        }
    }
    m_system.m_unknownKeys.push_back(key);
    return nullptr;
}

// Read-only edits can still take the focus; only typing into them is refused.
bool FakeHost::CanFocus(const Control& c) const {
    return TakesFocus(c.layout->kind) && c.enabled && c.visible;
}

// Key 0 means that nothing has the focus.
void FakeHost::MoveFocus(int key) {
    const int previous = m_focus;
    if (previous == key) {
        return;
    }
    // Set before the kill-focus is reported, so the handler sees the new focus and may itself move
    // it elsewhere. Callers that rely on the outcome must read m_focus again.
    m_focus = key;
    // The old key is searched for here and not with Find, because a previous focus of 0 would be
    // noted as an unknown key.
    for (const Control& c : m_controls) {
        if (c.key == previous && c.layout->kind == ControlKind::Edit) {
            m_dialog.HandleCommand(previous, EN_KILLFOCUS);
        }
    }
}

void FakeHost::FocusFirstTabStop() {
    for (const Control& c : m_controls) {
        if ((c.layout->style & ctl::kTabStop) && CanFocus(c)) {
            MoveFocus(c.key);
            return;
        }
    }
}

bool FakeHost::Focus(int key) {
    const Control* c = Find(key);
    if (m_ended || c == nullptr || !CanFocus(*c)) {
        return false;
    }
    MoveFocus(key);
    // False when the kill-focus handler of the edit just left has sent the focus somewhere else,
    // for instance back to a field with a bad value.
    return m_focus == key;
}

bool FakeHost::Type(int key, std::string_view text) {
    if (!Focus(key)) {
        return false;
    }
    Control* c = Find(key);
    // Checked after the focus has moved: clicking a read-only edit focuses it, though the text is
    // then refused.
    if (c->layout->kind != ControlKind::Edit || c->readOnly) {
        return false;
    }
    // A limit of 0 means unlimited; with a limit of 3, "12345" becomes "123". The dialog is not
    // told of the new text here; it gets a kill-focus once the focus leaves the field.
    c->text = c->textLimit > 0 ? FirstCharacters(text, c->textLimit) : text;
    c->textSelected = false;
    return true;
}

void FakeHost::Tab() {
    if (m_ended || m_controls.empty()) {
        return;
    }
    // With nothing focused the search starts from the last control, so that the first step wraps
    // to index 0: with four controls, (3 + 1) % 4 is 0.
    std::size_t start = m_controls.size() - 1;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].key == m_focus) {
            start = i;
        }
    }
    // The last step comes back to the starting control, so a lone tab stop keeps the focus and
    // reports nothing.
    for (std::size_t step = 1; step <= m_controls.size(); ++step) {
        const Control& c = m_controls[(start + step) % m_controls.size()];
        if ((c.layout->style & ctl::kTabStop) && CanFocus(c)) {
            MoveFocus(c.key);
            return;
        }
    }
}

void FakeHost::Enter() {
    if (m_ended) {
        return;
    }
    for (const Control& c : m_controls) {
        if (c.key == m_focus && IsPushButton(c.layout->kind)) {
            m_dialog.HandleCommand(c.key, BN_CLICKED);
            return;
        }
    }
    // The default button is clicked without taking the focus, so a focused edit reports no
    // kill-focus. A disabled or hidden default button is passed over.
    for (const Control& c : m_controls) {
        if (c.layout->kind == ControlKind::DefPushButton && c.enabled && c.visible) {
            m_dialog.HandleCommand(c.key, BN_CLICKED);
            return;
        }
    }
    m_dialog.HandleCommand(IDOK, 0);
}

bool FakeHost::PressShortcut(std::string_view keys) {
    const auto found = m_shortcuts.find(keys);
    if (m_ended || found == m_shortcuts.end()) {
        return false;
    }
    // A shortcut clicks without moving the focus; a disabled button stays still.
    const Control* c = Find(found->second);
    if (c == nullptr || !c->enabled) {
        return false;
    }
    m_dialog.HandleCommand(found->second, BN_CLICKED);
    return true;
}

std::string FakeHost::ToolTip(int key) const {
    const auto found = m_toolTips.find(key);
    return found == m_toolTips.end() ? std::string() : found->second;
}

void FakeHost::SetComboItems(int key, const std::vector<std::string>& utf8Items) {
    if (Control* c = Find(key)) {
        c->items = utf8Items;
        // The open texts and the selection refer to positions in the old list, so neither may
        // survive the change. OpenItemTexts relies on this to stay within the items.
        c->openItemTexts.clear();
        c->curSel = -1;
    }
}

std::vector<std::string> FakeHost::Items(int key) const {
    const Control* c = Find(key);
    return c != nullptr ? c->items : std::vector<std::string>();
}

void FakeHost::SetToolTip(int key, std::string_view utf8) {
    m_toolTips[key] = std::string(utf8);
}

void FakeHost::SetAppShortcut(std::string_view keys, int id) {
    m_shortcuts[std::string(keys)] = id;
}

bool FakeHost::DoubleClick(int key) {
    const Control* found = Find(key);
    if (m_ended || found == nullptr || found->layout->kind != ControlKind::PictureBox ||
        !found->visible) {
        return false;
    }
    m_dialog.HandleCommand(key, STN_DBLCLK);
    return true;
}

bool FakeHost::Click(int key) {
    const Control* found = Find(key);
    // The kind is tested before Focus, so a click on a label or an edit is refused without moving
    // the focus. Focus then rejects disabled or hidden buttons and an ended dialog.
    if (found == nullptr || !IsButton(found->layout->kind) || !Focus(key)) {
        return false;
    }
    // The pointer is still good after the focus handler has run, because the control list does not
    // grow or shrink once the host is built.
    const std::size_t index = static_cast<std::size_t>(found - m_controls.data());
    const ControlKind kind = found->layout->kind;
    if (kind == ControlKind::CheckBox) {
        m_controls[index].check ^= 1;
    } else if (kind == ControlKind::RadioButton) {
        // Walks back to the start of the radio group, then forward to its end, leaving exactly one
        // button checked. With radios at 0 to 3 and kGroup on 0 and 3, a click on 2 goes back to
        // 0, sets 0 to 2 and stops at 3.
        std::size_t first = index;
        while (first > 0 && !(m_controls[first].layout->style & ctl::kGroup) &&
               m_controls[first - 1].layout->kind == ControlKind::RadioButton) {
            --first;
        }
        for (std::size_t i = first; i < m_controls.size(); ++i) {
            Control& c = m_controls[i];
            if (c.layout->kind != ControlKind::RadioButton ||
                (i != first && (c.layout->style & ctl::kGroup))) {
                break;
            }
            c.check = i == index ? 1 : 0;
        }
    }
    // Sent after the check state has changed, so the handler reads the new state.
    m_dialog.HandleCommand(key, BN_CLICKED);
    return true;
}

bool FakeHost::Choose(int key, int index) {
    const Control* found = Find(key);
    if (found == nullptr || found->layout->kind != ControlKind::ComboBox || index < 0 ||
        static_cast<std::size_t>(index) >= found->items.size() || !Focus(key)) {
        return false;
    }
    // Set before the notification so that the handler reads the new choice. Choosing the item
    // already selected is reported too.
    Find(key)->curSel = index;
    m_dialog.HandleCommand(key, CBN_SELCHANGE);
    return true;
}

bool FakeHost::PressMnemonic(char letter) {
    // The letter goes through the same function as the control texts, so both sides compare in the
    // same form; 0 means it cannot be a mnemonic.
    const char wanted = MnemonicLetter(std::string{'&', letter});
    if (m_ended || wanted == 0) {
        return false;
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const Control& c = m_controls[i];
        // Matches the text shown now, not the one in the template. The first visible match decides
        // the outcome, even if it then refuses to react.
        if (!c.visible || (c.layout->style & ctl::kNoPrefix) || MnemonicLetter(c.text) != wanted) {
            continue;
        }
        if (IsButton(c.layout->kind)) {
            return Click(c.key);
        }
        // The index fits the layout as well, since the controls are kept in template order.
        return FollowMnemonic(m_dialog.Layout(), *this, i);
    }
    return false;
}

void FakeHost::Escape() {
    if (!m_ended) {
        m_dialog.HandleCommand(IDCANCEL, BN_CLICKED);
    }
}

void FakeHost::Restore() {
    // Cleared first, so that a paint handler asking IsMinimized gets false.
    m_minimized = false;
    Paint();
}

void FakeHost::Paint() {
    if (!m_ended) {
        m_dialog.HandlePaint();
    }
}

// Messages still queued when the dialog ends are left undelivered.
std::size_t FakeHost::PumpMessages() {
    std::size_t delivered = 0;
    while (!m_ended) {
        std::pair<unsigned, std::uintptr_t> message;
        {
            std::lock_guard lock(m_postMutex);
            if (m_messages.empty()) {
                break;
            }
            message = m_messages.front();
            m_messages.pop_front();
        }
        // Handled with the mutex released: a handler may post again, and Post locks the same
        // non-recursive mutex.
        m_dialog.HandleMessage(message.first, message.second);
        ++delivered;
    }
    return delivered;
}

bool FakeHost::WaitForMessage(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_postMutex);
    // The condition also covers a message posted before the wait began, and spurious wake-ups. The
    // message stays queued for PumpMessages; false means the time ran out.
    return m_posted.wait_for(lock, timeout, [this] { return !m_messages.empty(); });
}

void FakeHost::Post(unsigned message, std::uintptr_t wParam) {
    {
        std::lock_guard lock(m_postMutex);
        m_messages.emplace_back(message, wParam);
    }
    // Notified after the lock is released, so a woken waiter does not at once block on the mutex.
    m_posted.notify_all();
}

int FakeHost::TextLimit(int key) const {
    const Control* c = Find(key);
    return c ? c->textLimit : 0;
}

int FakeHost::ButtonPicture(int key) const {
    const Control* c = Find(key);
    return c ? c->picture : 0;
}

bool FakeHost::TextSelected(int key) const {
    const Control* c = Find(key);
    return c != nullptr && c->textSelected;
}

std::string FakeHost::GetText(int key) const {
    const Control* c = Find(key);
    return c ? c->text : std::string();
}

void FakeHost::SetText(int key, std::string_view utf8) {
    // The limit binds what the user types, not the texts the program sets.
    if (Control* c = Find(key)) {
        c->text = utf8;
        c->textSelected = false;
    }
}

bool FakeHost::IsEnabled(int key) const {
    const Control* c = Find(key);
    return c != nullptr && c->enabled;
}

void FakeHost::SetEnabled(int key, bool enabled) {
    if (Control* c = Find(key)) {
        c->enabled = enabled;
    }
}

bool FakeHost::IsVisible(int key) const {
    const Control* c = Find(key);
    return c != nullptr && c->visible;
}

void FakeHost::SetVisible(int key, bool visible) {
    if (Control* c = Find(key)) {
        c->visible = visible;
    }
}

bool FakeHost::IsReadOnly(int key) const {
    const Control* c = Find(key);
    return c != nullptr && c->readOnly;
}

void FakeHost::SetReadOnly(int key, bool readOnly) {
    if (Control* c = Find(key)) {
        c->readOnly = readOnly;
    }
}

int FakeHost::GetCheck(int key) const {
    const Control* c = Find(key);
    return c ? c->check : 0;
}

// Sets this control alone; unlike a click, it neither clears the other radio buttons of a group
// nor notifies the dialog.
void FakeHost::SetCheck(int key, int state) {
    if (Control* c = Find(key)) {
        c->check = state != 0 ? 1 : 0;
    }
}

int FakeHost::GetCurSel(int key) const {
    const Control* c = Find(key);
    return c ? c->curSel : -1;
}

void FakeHost::SetCurSel(int key, int index) {
    if (Control* c = Find(key)) {
        // An index outside the list clears the selection: with three items, both 3 and -1 give -1.
        const bool inList = index >= 0 && static_cast<std::size_t>(index) < c->items.size();
        c->curSel = inList ? index : -1;
    }
}

void FakeHost::SetOpenItemText(int key, int index, std::string_view utf8) {
    Control* c = Find(key);
    if (c == nullptr || index < 0 || static_cast<std::size_t>(index) >= c->items.size()) {
        return;
    }
    // Entries not set yet become empty, which OpenItemTexts reads as the item's own text; setting
    // an empty text therefore restores it.
    c->openItemTexts.resize(c->items.size());
    c->openItemTexts[static_cast<std::size_t>(index)] = utf8;
}

std::vector<std::string> FakeHost::OpenItemTexts(int key) const {
    const Control* c = Find(key);
    if (c == nullptr) {
        return {};
    }
    std::vector<std::string> texts = c->items;
    // The overrides are either absent or as many as the items, so each index is valid in the copy.
    for (std::size_t i = 0; i < c->openItemTexts.size(); ++i) {
        if (!c->openItemTexts[i].empty()) {
            texts[i] = c->openItemTexts[i];
        }
    }
    return texts;
}

void FakeHost::SetTextLimit(int key, int characters) {
    if (Control* c = Find(key)) {
        // Zero or less removes the limit. Text already in the field is not shortened.
        c->textLimit = characters > 0 ? characters : 0;
    }
}

void FakeHost::SelectAllText(int key) {
    if (Control* c = Find(key)) {
        c->textSelected = true;
    }
}

void FakeHost::SetFocus(int key) {
    const Control* c = Find(key);
    if (c != nullptr && CanFocus(*c)) {
        MoveFocus(key);
    }
}

void FakeHost::Invalidate(int key, bool erase) {
    // Key 0 is accepted without a lookup, so it is not noted as unknown. The call is only
    // recorded; nothing is painted.
    if (key == 0 || Find(key)) {
        m_invalidations.emplace_back(key, erase);
    }
}

void FakeHost::UpdateNow(int key) {
    if (key == 0 || Find(key)) {
        m_updateNowCalls.push_back(key);
    }
}

void FakeHost::SetButtonPicture(int key, int bitmapResource) {
    if (Control* c = Find(key)) {
        c->picture = bitmapResource;
    }
}

PixelSize FakeHost::ClientSize(int key) const {
    if (key != 0) {
        // Looked up only so that a wrong key is noted; the size comes from the system either way.
        Find(key);
    }
    return m_system.ClientSizeOf(key);
}

std::unique_ptr<CanvasWindow> FakeHost::OpenCanvasWindow(std::string_view title,
                                                         const CanvasGeometry& geometry,
                                                         CanvasEvents& events) {
    m_system.m_canvasOpenings.push_back(geometry);
    auto window = std::make_unique<FakeCanvasWindow>(title, geometry, events, m_system.m_canvasLog,
                                                     &m_system.m_canvasOpen);
    // The caller owns the window and the system keeps a plain pointer. The window's destructor
    // clears m_canvasOpen, after which OpenCanvas returns null instead of this pointer.
    m_system.m_canvas = window.get();
    return window;
}

FakeCanvasWindow::FakeCanvasWindow(std::string_view title, const CanvasGeometry& geometry,
                                   CanvasEvents& events, PaintLog& log, bool* open)
    : m_title(title), m_geometry(geometry), m_events(events), m_log(log), m_open(open) {
    *m_open = true;
}

FakeCanvasWindow::~FakeCanvasWindow() {
    *m_open = false;
}

void FakeCanvasWindow::Resize(PixelSize size) {
    m_geometry.size = size;
    Paint();
}

void FakeCanvasWindow::Paint() {
    RecordingPainter painter(Size(), m_log);
    m_events.OnCanvasPaint(painter);
}

// Full screen hides the stored size without replacing it: a window of 800 by 600 reports 1920 by
// 1080 while full screen and 800 by 600 again afterwards.
PixelSize FakeCanvasWindow::Size() const {
    return m_geometry.fullScreen ? kScreen : m_geometry.size;
}

void FakeCanvasWindow::SetFullScreen(bool on) {
    m_geometry.fullScreen = on;
    Paint();
}

std::unique_ptr<Painter> FakeHost::BeginDraw(int key) {
    if (key != 0) {
        Find(key);
    }
    // The log is chosen by template and key, so drawings from successive runs of one dialog gather
    // in the same log.
    return std::make_unique<RecordingPainter>(ClientSize(key),
                                              m_system.PaintLogOf(TemplateId(), key));
}

int FakeHost::MessageBox(std::string_view text, std::string_view caption, BoxIcon icon) {
    m_system.m_boxes.push_back({std::string(text), std::string(caption), icon, TemplateId()});
    if (m_system.m_boxesTakeFocus && m_focus != 0) {
        // The box takes the focus while it is open and gives it back when it closes.
        const int previous = m_focus;
        // May run the kill-focus handler of an edit, which can open a box of its own. The focus is
        // already 0 by then, so that inner box skips this block and the report is not repeated.
        MoveFocus(0);
        // The focus goes back only if the handler did not place it elsewhere.
        if (m_focus == 0) {
            m_focus = previous;
        }
    }
    return IDOK;
}

bool FakeHost::ChooseOpenFile(const FileFilter& filter, std::string_view, std::string& path) {
    // Recorded before the answer is known, so cancelled choosers are listed too. On a cancel, path
    // keeps its old value.
    m_system.m_chooserFilters.push_back(filter);
    auto& answers = m_system.m_openFileAnswers;
    if (answers.empty()) {
        return false;
    }
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    if (!answer) {
        return false;
    }
    path = *answer;
    return true;
}

void FakeHost::EndDialog(int result) {
    // The first result stands and later calls are ignored. This only marks the end; RunModal
    // finishes the run once the script returns.
    if (!m_ended) {
        m_ended = true;
        m_result = result;
    }
}

}  // namespace orvalen
