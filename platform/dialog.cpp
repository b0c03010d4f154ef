/*
 * Carries the behaviour that dialogs share, over an abstract host: moving values between controls
 * and variables, routing commands, and deciding when a handler may run. DoModal hands the dialog
 * to the system; events come back through HandleCommand, HandleMessage and HandlePaint, which ask
 * MayRun before they call the virtual steps. UpdateData runs DoDataExchange with a DataExchange
 * whose first failure turns the remaining steps into no-ops. The closed flag and the two depth
 * counters are the state these paths share, and an exchange needs an attached host.
 */
#include "platform/dialog.h"

#include <vector>

#include "platform/number_text.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

// The refusals of the exchange are marked under this context.
constexpr std::string_view kExchangeContext = "DataExchange";

// Keys of the radio buttons of the group that starts at firstId.
std::vector<int> RadioGroup(const DialogTemplate& t, int firstId) {
    // Follows the template's order, so a control of another kind between two radio buttons ends
    // the group. The first button's own group flag is ignored, since it opens the group. An
    // unknown id, or one that is no radio button, gives an empty list.
    std::vector<int> keys;
    const int first = ControlIndex(t, firstId);
    if (first < 0) {
        return keys;
    }
    for (std::size_t i = static_cast<std::size_t>(first); i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.kind != ControlKind::RadioButton ||
            (i != static_cast<std::size_t>(first) && (c.style & ctl::kGroup))) {
            break;
        }
        keys.push_back(ControlKey(t, i));
    }
    return keys;
}

}  // namespace

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate)
    : m_dialog(dialog), m_host(dialog.Host()), m_save(saveAndValidate) {}

// The flag is set before the box opens. Under UpdateData the exchange still counts as running
// here, so a kill focus caused by the box or the focus move is dropped.
void DataExchange::Fail(int id, const std::string& message) {
    m_failed = true;
    m_host.MessageBox(message, Dialog::kValidationCaption, BoxIcon::Exclamation);
    m_host.SetFocus(id);
    m_host.SelectAllText(id);
}

void DataExchange::Control(int id, ControlRef& object) {
    if (m_failed) {
        return;
    }
    // Binds once, in either direction; later exchanges leave the key alone.
    if (!object.Attached()) {
        object.key = id;
    }
}

void DataExchange::Text(int id, std::string& value) {
    if (m_failed) {
        return;
    }
    if (m_save) {
        value = m_host.GetText(id);
    } else {
        m_host.SetText(id, value);
    }
}

// The shared path of the numeric fields. The variable changes only when the text parses; a refused
// text leaves the old value. `refusal` is the untranslated source text, looked up only when it is
// needed.
template <typename T, typename Parse, typename Format>
void DataExchange::Number(int id, T& value, Parse parse, Format format, const char* refusal) {
    if (m_failed) {
        return;
    }
    if (!m_save) {
        m_host.SetText(id, format(value));
        return;
    }
    const auto v = parse(m_host.GetText(id));
    if (!v) {
        Fail(id, Translate(kExchangeContext, refusal));
        return;
    }
    value = *v;
}

void DataExchange::Text(int id, int& value) {
    Number(id, value, ParseWholeNumber, FormatInt,
           ORV_TR_NOOP("DataExchange", "Veuillez entrer un nombre entier."));
}

void DataExchange::Text(int id, unsigned& value) {
    Number(id, value, ParseUnsignedNumber, FormatInt,
           ORV_TR_NOOP("DataExchange", "Veuillez entrer un nombre entier positif."));
}

void DataExchange::Text(int id, double& value) {
    Number(id, value, ParseDecimalComma, FormatGeneral15,
           ORV_TR_NOOP("DataExchange", "Veuillez entrer un nombre."));
}

// The decimals shape only the shown text, but reading stores what is shown: with 2 decimals,
// 3.14159 comes back from an untouched field as 3.14.
void DataExchange::Text(int id, double& value, int decimals) {
    Number(
        id, value, ParseDecimalComma,
        [decimals](double v) { return FormatFixedComma(v, decimals); },
        "Veuillez entrer un nombre.");
}

void DataExchange::ComboIndex(int id, int& index) {
    if (m_failed) {
        return;
    }
    if (m_save) {
        index = m_host.GetCurSel(id);
    } else {
        m_host.SetCurSel(id, index);
    }
}

// `position` counts from 0 within the group and is not a control id. Reading gives -1 when no
// button is checked, and showing -1 clears them all.
void DataExchange::Radio(int firstId, int& position) {
    if (m_failed) {
        return;
    }
    const std::vector<int> group = RadioGroup(m_dialog.Layout(), firstId);
    if (m_save) {
        position = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (m_host.GetCheck(group[i]) != 0) {
                position = static_cast<int>(i);
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i < group.size(); ++i) {
            m_host.SetCheck(group[i], static_cast<int>(i) == position ? 1 : 0);
        }
    }
}

// A long long holds the whole range of int and of 32-bit unsigned, so one check serves both.
// Testing m_failed first keeps a text that did not parse from raising a second box. The value is
// already stored when its range is refused, so callers must go by the result of UpdateData.
void DataExchange::CheckWhole(int id, long long value, long long lo, long long hi) {
    if (m_failed || !m_save) {
        return;
    }
    if (value < lo || value > hi) {
        Fail(id, FillText(ORV_TR("DataExchange",
                                 "Veuillez entrer un nombre entier compris entre %1 et %2."),
                          {FormatInt(lo), FormatInt(hi)}));
    }
}

void DataExchange::Text(int id, int& value, Within<int> range) {
    Text(id, value);
    CheckWhole(id, value, range.lo, range.hi);
}

void DataExchange::Text(int id, unsigned& value, Within<unsigned> range) {
    Text(id, value);
    CheckWhole(id, value, range.lo, range.hi);
}

void DataExchange::Text(int id, double& value, int decimals, Within<double> range) {
    Text(id, value, decimals);
    if (m_failed || !m_save) {
        return;
    }
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(value >= range.lo && value <= range.hi)) {
        Fail(id,
             FillText(ORV_TR("DataExchange", "Veuillez entrer un nombre compris entre %1 et %2."),
                      {FormatGeneral15(range.lo), FormatGeneral15(range.hi)}));
    }
}

void DataExchange::Text(int id, std::string& value, MaxLength length) {
    Text(id, value);
    if (m_failed) {
        return;
    }
    if (!m_save) {
        m_host.SetTextLimit(id, length.characters);
        return;
    }
    // The typing limit does not shorten a text that was already too long when shown, so the length
    // is checked again on reading.
    if (CharacterCount(value) > static_cast<std::size_t>(length.characters)) {
        Fail(id, FillText(ORV_TR("DataExchange", "Veuillez entrer au plus %1 caractères."),
                          {FormatInt(length.characters)}));
    }
}

// Ignoring the area is correct, only slower: the whole surface is drawn and shown.
std::unique_ptr<Painter> DialogHost::BeginPartialDraw(int key, const PixelRect&) {
    return BeginDraw(key);
}

void DialogHost::SetToolTip(int, std::string_view) {}

void DialogHost::SetComboItems(int, const std::vector<std::string>&) {}

void DialogHost::SetAppShortcut(std::string_view, int) {}

std::unique_ptr<CanvasWindow> DialogHost::OpenCanvasWindow(std::string_view, const CanvasGeometry&,
                                                           CanvasEvents&) {
    // Callers must expect nullptr from a host that opens no windows.
    return nullptr;
}

DialogTemplate TranslatedTemplate(const DialogTemplate& layout) {
    // Works on a copy, so the caller's layout keeps its source texts and can be translated again
    // in another language.
    DialogTemplate t = layout;
    if (t.textContext.empty()) {
        return t;
    }
    const auto translate = [&t](std::string& text) {
        if (!text.empty()) {
            text = Translate(t.textContext, text);
        }
    };
    translate(t.caption);
    for (ControlTemplate& c : t.controls) {
        translate(c.text);
        for (std::string& item : c.items) {
            translate(item);
        }
    }
    return t;
}

// The texts are translated once, here; a later change of language does not reach a dialog that
// already exists.
Dialog::Dialog(const DialogTemplate& layout, std::span<const DialogRoute> routes)
    : m_layout(TranslatedTemplate(layout)), m_routes(routes) {}

Dialog::~Dialog() = default;

int Dialog::DoModal(DialogSystem& system, DialogHost* owner) {
    // Lets the same object run again after it was closed. It must come before RunModal, or the new
    // window's events would all be refused.
    m_closed = false;
    return system.RunModal(*this, owner);
}

// Closing outranks the other rules. A handler that asks as ControlReader must do so before it
// opens its own HandlerScope, or it would count itself and be refused.
bool Dialog::MayRun(Run handler) const {
    if (m_closed) {
        return false;
    }
    switch (handler) {
        case Run::Notification:
            return !InExchange();
        case Run::ControlReader:
            return !InHandler();
        case Run::Message:
        case Run::Paint:
            break;
    }
    return true;
}

Dialog::HandlerScope::HandlerScope(Dialog& dialog) : m_dialog(dialog) {
    ++m_dialog.m_handlerDepth;
}

Dialog::HandlerScope::~HandlerScope() {
    // Only the outermost scope gets to 0; an inner one goes from 2 to 1 and stays silent.
    // InHandler is already false inside OnHandlersDone, so a HandlerScope opened there would reach
    // 0 again and call it once more.
    if (--m_dialog.m_handlerDepth == 0) {
        m_dialog.OnHandlersDone();
    }
}

bool Dialog::UpdateData(bool saveAndValidate) {
    if (m_host == nullptr) {
        return false;
    }
    // A count and not a flag, so that a nested exchange does not lift the block on notifications
    // while the outer one still runs.
    ++m_exchangeDepth;
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    --m_exchangeDepth;
    return !dx.Failed();
}

void Dialog::HandleCommand(int id, int code) {
    if (MayRun(Run::Notification)) {
        OnCommand(id, code);
    }
}

void Dialog::HandleMessage(unsigned message, std::uintptr_t wParam) {
    if (MayRun(Run::Message)) {
        OnMessage(message, wParam);
    }
}

void Dialog::HandlePaint() {
    if (MayRun(Run::Paint)) {
        OnPaint();
    }
}

bool Dialog::OnInitDialog() {
    // Besides filling the fields, this first exchange gives the ControlRef members their keys, so
    // an override must call it before it uses them.
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnCommand(int id, int code) {
    // These clicks are taken before the routing table is asked, so a row for IDOK or IDCANCEL with
    // BN_CLICKED is not reached from here. Other codes from the two buttons go on to OnNotify.
    if (id == IDOK && code == BN_CLICKED) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL && code == BN_CLICKED) {
        OnCancel();
        return true;
    }
    return OnNotify(id, code);
}

bool Dialog::OnNotify(int id, int code) {
    // The first matching row wins. Both id and code must match, as codes repeat between control
    // kinds: CBN_SELCHANGE and STN_DBLCLK are both 1.
    for (const DialogRoute& route : m_routes) {
        if (route.id == id && route.code == code) {
            route.handler(*this);
            return true;
        }
    }
    return false;
}

void Dialog::OnOK() {
    // A refused value keeps the dialog open, with the focus on the field at fault.
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void Dialog::OnMessage(unsigned, std::uintptr_t) {}

void Dialog::EndDialog(int result) {
    // Marked closed before the host acts, so that a notification raised while the window goes
    // away, such as an edit losing the focus, runs no handler.
    BeginClosing();
    if (m_host != nullptr) {
        m_host->EndDialog(result);
    }
}

}  // namespace orvalen
