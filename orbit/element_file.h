#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orbit/sgp4.h"

namespace orvalen::orbit {

// Two-line and three-line element files: each set is a line "1 …" and a
// line "2 …" of 69 fixed columns, optionally after a line with its name.

enum class ElementFileMode {
    // A user's file: both lines' checksum digits (column 69) must match.
    User,
    // The published verification set: '#' lines are comments, checksums are
    // not checked, and each second line carries the start, stop and step
    // times (minutes from the epoch) after column 69.
    Verification,
};

struct ElementSet {
    std::string name;  // the line before the set, trimmed; empty without one
    MeanElements elements;
    int firstLine = 0;  // line number of its "1" line, from 1
    // Verification mode only.
    double startMinutes = 0.0, stopMinutes = 0.0, stepMinutes = 0.0;
};

enum class ElementFault {
    NoSecondLine,      // a "1" line not followed by its "2" line
    NoFirstLine,       // a "2" line without the "1" line before it
    TooShort,          // fewer than 69 columns
    Checksum,          // column 69 does not match the line's digits
    Column,            // a field that does not hold what its columns must
    CatalogMismatch,   // the two lines name different objects
    VerificationTimes  // the times after column 69 are missing or malformed
};

struct ElementFileError {
    int line = 0;    // from 1
    int column = 0;  // from 1, 0 when the fault is not one column's
    ElementFault fault = ElementFault::Column;
};

struct ElementFile {
    std::vector<ElementSet> sets;
    std::vector<ElementFileError> errors;  // each bad set skipped, in file order
};

ElementFile ReadElementFile(std::string_view text, ElementFileMode mode = ElementFileMode::User);

// "line 12, column 27: …" in English, for the command line and the logs.
std::string DescribeElementError(const ElementFileError& error);

// An element file larger than this is not one (a whole catalogue is a few MB).
inline constexpr std::size_t kMaxElementFileBytes = std::size_t{64} << 20;

enum class ElementFileLoad { Read, Unreadable, TooLarge };

// Reads the file at `path` (a user's file) into `file`; nothing is kept of
// one that cannot be read or is larger than kMaxElementFileBytes.
ElementFileLoad LoadElementFile(const std::string& path, ElementFile& file);

}  // namespace orvalen::orbit
