/*
 * Finds the control a keyboard mnemonic leads to and moves the focus there. FollowMnemonic takes a
 * label's index, gets the target's key from MnemonicFocusTarget and then acts on the host.
 * Controls are walked by template index but the host is asked by key, and key 0 means no target.
 */
#include "platform/mnemonic.h"

#include "platform/dialog.h"

namespace orvalen {

namespace {

bool IsStatic(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::GroupBox || k == ControlKind::Icon ||
           k == ControlKind::PictureBox;
}

// Bytes of multi-byte UTF-8 characters fall outside these ranges and give 0.
char UpperAsciiAlnum(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : 0;
}

// The key of the checked button of the radio group that starts at `first`,
// or of `first` when none is checked.
int CheckedRadio(const DialogTemplate& t, const DialogHost& host, std::size_t first) {
    for (std::size_t i = first; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        // The group flag on a later button begins the next group; on the first it only marks this
        // one.
        if (c.kind != ControlKind::RadioButton || (i != first && (c.style & ctl::kGroup))) {
            break;
        }
        if (host.GetCheck(ControlKey(t, i)) != 0) {
            return ControlKey(t, i);
        }
    }
    return ControlKey(t, first);
}

}  // namespace

char MnemonicLetter(std::string_view text) {
    // A final lone '&' marks nothing. In "A&&B&c" the pair is skipped and the result is 'C'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] != '&') {
            return UpperAsciiAlnum(text[i + 1]);
        }
        ++i;  // an escaped ampersand
    }
    return 0;
}

char MnemonicLetter(const ControlTemplate& control) {
    return (control.style & ctl::kNoPrefix) ? 0 : MnemonicLetter(control.text);
}

int MnemonicFocusTarget(const DialogTemplate& t, const DialogHost& host, std::size_t index) {
    for (std::size_t i = index + 1; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const int key = ControlKey(t, i);
        if (IsStatic(c.kind) || !host.IsVisible(key)) {
            continue;
        }
        // A disabled control ends the search, so the focus never jumps past it to an unrelated
        // one.
        if (!host.IsEnabled(key)) {
            return 0;
        }
        return c.kind == ControlKind::RadioButton ? CheckedRadio(t, host, i) : key;
    }
    return 0;
}

}  // namespace orvalen

namespace orvalen {

bool FollowMnemonic(const DialogTemplate& t, DialogHost& host, std::size_t index) {
    const int key = MnemonicFocusTarget(t, host, index);
    if (key == 0) {
        return false;
    }
    host.SetFocus(key);
    // The host may not have moved the focus, so it is read back before any text is selected.
    if (host.GetFocus() != key) {
        return false;
    }
    const int at = ControlIndex(t, key);
    if (at >= 0 && t.controls[static_cast<std::size_t>(at)].kind == ControlKind::Edit) {
        host.SelectAllText(key);
    }
    return true;
}

}  // namespace orvalen
