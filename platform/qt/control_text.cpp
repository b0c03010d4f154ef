/*
 * Reads '&' marks byte by byte from the left, pairs first, so stripping an escaped text gives back
 * the original.
 */
#include "platform/qt/control_text.h"

namespace orvalen {

bool HasMnemonic(std::string_view text) {
    // Written as i + 1 because size() - 1 would wrap on an empty text; a final '&' marks nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return true;
            }
            // Otherwise the second '&' of "A && B" would pass for a mnemonic.
            ++i;  // an escaped ampersand
        }
    }
    return false;
}

std::string StripMnemonic(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                shown += '&';
                ++i;
            }
            // A lone '&' is dropped, even at the end: "A&" gives "A".
            continue;
        }
        shown += text[i];
    }
    return shown;
}

std::string EscapeAmpersands(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        escaped += c;
        if (c == '&') {
            escaped += '&';
        }
    }
    return escaped;
}

}  // namespace orvalen
