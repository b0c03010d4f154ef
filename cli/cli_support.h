#pragma once

// What every orvalen-cli subcommand shares: its calling convention, the exit
// statuses, range-checked number arguments and one-line JSON output with
// full-stop decimals whatever the locale.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace orvalen {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // a well-formed request the program refuses
inline constexpr int kExitUsage = 2;    // a bad argument

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
};

// A subcommand's arguments, the name of the subcommand excluded.
using CommandArgs = std::span<const std::string_view>;
using CommandFunction = int (*)(CommandArgs args, CommandIo io);

// Writes "orvalen-cli: <message>" on one line of the error stream; control
// characters in the message are written as \xHH.
int UsageError(CommandIo io, std::string_view message);

// The usage errors every subcommand shares, in the program's language.
std::string NeedsValueText(std::string_view option);            // "--to needs a value"
std::string UnexpectedArgumentText(std::string_view argument);  // "unexpected argument 'x'"
std::string BadValueText(std::string_view value,
                         std::string_view option);  // "bad value 'x' for --at"

// The whole text as a decimal int in [low, high], optional leading '-'.
std::optional<int> ParseInt(std::string_view text, int low, int high);

// %.<decimals>f with a full stop; "null" for a value that is not finite.
std::string FormatFixedFullStop(double value, int decimals);

// Builds one JSON object, members in the order added.
class JsonObject {
  public:
    JsonObject& AddInt(std::string_view key, long long value);
    JsonObject& AddBool(std::string_view key, bool value);
    JsonObject& AddString(std::string_view key, std::string_view text);
    JsonObject& AddObject(std::string_view key, const JsonObject& object);
    // null when value is not finite.
    JsonObject& AddFixed(std::string_view key, double value, int decimals);
    // A value already in JSON form.
    JsonObject& AddRaw(std::string_view key, std::string_view json);

    std::string Text() const { return m_text + '}'; }

  private:
    std::string m_text = "{";
};

// A JSON string literal: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text);

}  // namespace orvalen
