// Keyboard mnemonics (Alt + a letter marked with '&' in a control's text):
// which control a label leads to, decided from the window as it is now, so
// that the Qt host and the fake host move the focus alike.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/dialog_template.h"

namespace orvalen {

class DialogHost;

// The letter that '&' marks in a text, upper-cased; 0 when there is none
// ("&&" is a literal ampersand) or when it is not an ASCII letter or digit.
char MnemonicLetter(std::string_view text);

// The template's control text's letter, 0 for a control that takes none
// (kNoPrefix).
char MnemonicLetter(const ControlTemplate& control);

// What Alt + a label's or group box's letter does: the focus goes to the
// first control after it, in template order, that takes the focus and is
// shown now (in the decimal form the decimal edit, not the hidden degrees),
// or the checked button of a radio group that starts there. When that
// control is disabled the focus stays: 0. The key to focus otherwise.
int MnemonicFocusTarget(const DialogTemplate& layout, const DialogHost& host, std::size_t index);

// Carries out that mnemonic on `host`: the focus moves to the target and an
// edit's text is selected, as Tab leaves it, so that what is typed next
// replaces it. False when the focus stays.
bool FollowMnemonic(const DialogTemplate& layout, DialogHost& host, std::size_t index);

}  // namespace orvalen
