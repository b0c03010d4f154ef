// Dialog layouts as plain data: every control with its kind, id, text, style and place.
// Positions and sizes are in dialog units; a host converts them with base units
// measured from the dialog's font.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvalen {

enum class ControlKind {
    GroupBox,
    Label,
    Edit,
    CheckBox,     // toggles itself when clicked
    RadioButton,  // automatic: checks itself, clears the rest of its group
    PushButton,
    DefPushButton,
    ComboBox,    // drop-down list, no edit part, not sorted
    PictureBox,  // the surface a dialog draws on (BeginDraw)
    Icon,        // shows the icon resource named by `resource`
};

// Style bits of a control.
namespace ctl {
inline constexpr unsigned kRightAlign = 1u << 0;
inline constexpr unsigned kReadOnly = 1u << 1;
inline constexpr unsigned kTabStop = 1u << 2;  // edits, combos and buttons set it explicitly
inline constexpr unsigned kDisabled = 1u << 3;
inline constexpr unsigned kGroup = 1u << 4;  // starts a group (radio groups end before one)
inline constexpr unsigned kAutoHScroll = 1u << 5;
inline constexpr unsigned kDigitsOnly = 1u << 6;
inline constexpr unsigned kCentre = 1u << 7;
inline constexpr unsigned kSunken = 1u << 8;
inline constexpr unsigned kNoPrefix = 1u << 9;  // '&' is shown, not a mnemonic
inline constexpr unsigned kVScroll = 1u << 10;
inline constexpr unsigned kBorder = 1u << 11;
}  // namespace ctl

// Style bits of a dialog window.
namespace dlg {
inline constexpr unsigned kMinimizeBox = 1u << 0;
inline constexpr unsigned kSystemMenu = 1u << 1;
inline constexpr unsigned kTaskbarButton = 1u << 2;
}  // namespace dlg

inline constexpr int kNoId = -1;  // a label without an id in the template

struct ControlTemplate {
    ControlKind kind;
    int id;            // kNoId for id-less labels and group boxes
    std::string text;  // UTF-8; '&' marks a mnemonic unless kNoPrefix
    int x, y, cx, cy;  // dialog units
    unsigned style = 0;
    std::vector<std::string> items = {};  // combo box items, in order
    int resource = 0;                     // picture (bitmap or icon) for buttons and icons
};

struct DialogTemplate {
    int resourceId;
    std::string caption;
    int cx, cy;  // dialog units
    std::string fontFace;
    int pointSize;
    unsigned style = 0;
    std::vector<ControlTemplate> controls;
    // The translation context of the caption, texts and items (each marked
    // with ORV_TR_NOOP under this name).
    std::string textContext = {};
};

// Every control is reached by a key: its id, or for an id-less control a
// negative key derived from its position in the template.
inline int ControlKey(const DialogTemplate& t, std::size_t index) {
    const int id = t.controls[index].id;
    return id != kNoId ? id : -static_cast<int>(index) - 2;
}

// Index of the control with this key, or -1.
inline int ControlIndex(const DialogTemplate& t, int key) {
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        if (ControlKey(t, i) == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace orvalen
