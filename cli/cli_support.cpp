/*
 * Turns argument text into checked values, and results into error lines or JSON text. Messages are
 * filled in from translated patterns first and escaped as a whole in UsageError, so the helpers
 * that quote an argument leave it raw. On the JSON side the typed Add methods turn their value
 * into text and end in AddRaw, the one place that writes keys and commas; each returns the object
 * so that calls can be chained.
 */
#include "cli/cli_support.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/translation.h"

namespace orvalen {

namespace {

// Arguments quoted in a message may hold any byte; a line break or a
// terminal escape among them must not reach the caller's terminal as such.
std::string EscapeControls(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps accented UTF-8 letters whole. ESC, 0x1B,
        // splits into 1 and 11 and comes out as \x1B.
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int UsageError(CommandIo io, std::string_view message) {
    io.err << FillText(ORV_TR("orvalen-cli", "orvalen-cli : %1"), {EscapeControls(message)})
           << '\n';
    return kExitUsage;
}

std::string NeedsValueText(std::string_view option) {
    return FillText(ORV_TR("orvalen-cli", "%1 demande une valeur"), {option});
}

std::string UnexpectedArgumentText(std::string_view argument) {
    return FillText(ORV_TR("orvalen-cli", "argument inattendu '%1'"), {argument});
}

std::string BadValueText(std::string_view value, std::string_view option) {
    return FillText(ORV_TR("orvalen-cli", "valeur '%1' incorrecte pour %2"), {value, option});
}

std::optional<int> ParseInt(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts no leading space or plus sign and fails on empty or overflowing text. It
    // stops at the first non-digit, so the test against end is what refuses 12km instead of
    // reading 12.
    if (ec != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::string FormatFixedFullStop(double value, int decimals) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // Room for any finite double in fixed notation with up to 60 decimals.
    char buffer[400];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("null");
}

std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

JsonObject& JsonObject::AddRaw(std::string_view key, std::string_view json) {
    // The text starts as a lone brace, so a length over 1 means a member is already there and
    // needs a comma after it.
    if (m_text.size() > 1) {
        m_text += ',';
    }
    m_text += JsonString(key);
    m_text += ':';
    m_text += json;
    return *this;
}

JsonObject& JsonObject::AddInt(std::string_view key, long long value) {
    // The longest long long takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return AddRaw(key, std::string_view(buffer, end - buffer));
}

JsonObject& JsonObject::AddBool(std::string_view key, bool value) {
    return AddRaw(key, value ? "true" : "false");
}

JsonObject& JsonObject::AddString(std::string_view key, std::string_view text) {
    return AddRaw(key, JsonString(text));
}

JsonObject& JsonObject::AddObject(std::string_view key, const JsonObject& object) {
    // Text copies the object as it stands: members added to it later do not appear here.
    return AddRaw(key, object.Text());
}

JsonObject& JsonObject::AddFixed(std::string_view key, double value, int decimals) {
    return AddRaw(key, FormatFixedFullStop(value, decimals));
}

}  // namespace orvalen
