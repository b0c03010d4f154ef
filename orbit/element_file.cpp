/*
 * Turns the text of an element file into sets of mean elements plus a list of faults, each with
 * its line and column. ReadElementFile cuts the text into lines, pairs a "1" line with the "2"
 * line directly after it and hands each to its own parser. The two parsers fill the same
 * MeanElements, and the first must run before the second, which compares catalogue numbers. Small
 * column helpers do the field work and rely on CheckFrame having proved the line long enough.
 * LoadElementFile puts a size-capped disk read in front and parses in User mode.
 */
#include "orbit/element_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>

namespace orvalen::orbit {
namespace {

constexpr std::size_t kLineColumns = 69;

// A field's columns, counted from 1 as element sets are documented.
struct Field {
    // Both ends are included: {3, 7} means five characters, at indices 2 to 6.
    int first, last;
};

// What a line parser reports. It does not know its line number, which ReadElementFile adds; column
// 0 means the fault belongs to no single column.
struct LineFault {
    ElementFault fault;
    int column;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The line must reach the field's first column, or substr throws; the parsers call CheckFrame
// first for that reason. {19, 20} becomes substr(18, 2).
std::string_view Columns(std::string_view line, Field f) {
    return line.substr(static_cast<std::size_t>(f.first - 1),
                       static_cast<std::size_t>(f.last - f.first + 1));
}

// The result is a view into the caller's characters, so it lives no longer than they do. A '\r' is
// dropped at the back only.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// A decimal number made of digits, one optional leading sign and one
// optional point: no exponent, no "inf" or "nan", no inner blanks.
std::optional<double> ParsePlainNumber(std::string_view s) {
    s = Trim(s);
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading '+'.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int digits = 0, points = 0;
    // This scan comes before from_chars, which by itself would also take an exponent, "inf" or
    // "nan".
    for (char c : s) {
        if (IsDigit(c)) {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty field, a lone sign and a lone point, as well as "1.2.3".
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An out-of-range value sets ec, and a partial read leaves `end` short of the field's end;
    // both count as malformed.
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Blanks may surround the digits but not split them. The callers pass five columns, so the value
// stays at or below 99999.
std::optional<int> ParseDigits(std::string_view s) {
    s = Trim(s);
    if (s.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : s) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// "±ddddd±e": a mantissa with its point before the first digit, and a power
// of ten (the second derivative and the drag term).
std::optional<double> ParseExponentField(std::string_view s) {
    // Right-aligned in its eight columns; a mantissa of fewer digits leaves
    // blanks in front.
    const std::string_view body = Trim(s);
    // The shortest valid field is one mantissa digit with a signed exponent, such as "0+0"; the
    // length also keeps the two index expressions below in range.
    if (body.size() < 3) {
        return std::nullopt;
    }
    const char expSign = body[body.size() - 2];
    const char expDigit = body[body.size() - 1];
    if ((expSign != '-' && expSign != '+') || !IsDigit(expDigit)) {
        return std::nullopt;
    }
    // For "-11606-4" the mantissa is "-11606" and the exponent -4. The text becomes "-.11606", and
    // the result is -0.11606 × 10^-4 = -0.000011606.
    std::string_view mantissa = body.substr(0, body.size() - 2);
    std::string text;
    if (!mantissa.empty() && (mantissa.front() == '-' || mantissa.front() == '+')) {
        text += mantissa.front();
        mantissa.remove_prefix(1);
    }
    // Catches a field such as "-+0", where nothing but the sign stands before the exponent.
    if (mantissa.empty()) {
        return std::nullopt;
    }
    for (char c : mantissa) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
    }
    text += '.';
    text += mantissa;
    const std::optional<double> m = ParsePlainNumber(text);
    if (!m) {
        return std::nullopt;
    }
    const int exponent = (expSign == '-' ? -1 : 1) * (expDigit - '0');
    return *m * std::pow(10.0, exponent);
}

// Adds up the digits of columns 1 to 68 and counts each '-' as 1; other characters add nothing.
// The loop stops before column 69, which holds the digit to compare with. The start "1 25544U"
// contributes 1+2+5+5+4+4 = 21, which alone would give 1.
int Checksum(std::string_view line) {
    int sum = 0;
    for (std::size_t i = 0; i + 1 < kLineColumns; ++i) {
        if (IsDigit(line[i])) {
            sum += line[i] - '0';
        }
        if (line[i] == '-') {
            ++sum;
        }
    }
    return sum % 10;
}

// The number of a field that must lie in [low, high].
std::optional<double> ReadNumber(std::string_view line, Field f, double low, double high,
                                 std::optional<LineFault>& fault) {
    const std::optional<double> v = ParsePlainNumber(Columns(line, f));
    if (!v || !(*v >= low && *v <= high)) {
        // Only the first fault is kept, so a caller can read several fields in a row and still
        // report the earliest. It must test `fault` before using the returned values.
        if (!fault) {
            fault = LineFault{ElementFault::Column, f.first};
        }
        return std::nullopt;
    }
    return v;
}

// The blanks between fields: a field shifted by one column shows here.
bool BlanksAt(std::string_view line, std::initializer_list<int> columns,
              std::optional<LineFault>& fault) {
    // The callers list the columns in ascending order, so the leftmost bad one is reported.
    for (int c : columns) {
        if (line[static_cast<std::size_t>(c - 1)] != ' ') {
            fault = LineFault{ElementFault::Column, c};
            return false;
        }
    }
    return true;
}

// The checks shared by both lines, run before any field is cut out. Without a fault the line has
// at least 69 columns, which the fixed-column reads after it depend on.
std::optional<LineFault> CheckFrame(std::string_view line, char number, ElementFileMode mode) {
    if (line.size() < kLineColumns) {
        return LineFault{ElementFault::TooShort, 0};
    }
    // Column 1 is reported even when it is the blank in column 2 that is missing.
    if (line[0] != number || line[1] != ' ') {
        return LineFault{ElementFault::Column, 1};
    }
    if (mode == ElementFileMode::User) {
        // Trailing blanks after column 69 are accepted; any other text there is a fault at column
        // 70.
        if (line.size() > kLineColumns && !Trim(line.substr(kLineColumns)).empty()) {
            return LineFault{ElementFault::Column, static_cast<int>(kLineColumns) + 1};
        }
        const char digit = line[kLineColumns - 1];
        if (!IsDigit(digit) || digit - '0' != Checksum(line)) {
            return LineFault{ElementFault::Checksum, static_cast<int>(kLineColumns)};
        }
    }
    return std::nullopt;
}

// Writes into `el` as it goes, so after a fault `el` may be partly filled and the caller must drop
// the set.
std::optional<LineFault> ParseFirstLine(std::string_view line, ElementFileMode mode,
                                        MeanElements& el) {
    if (auto f = CheckFrame(line, '1', mode)) {
        return f;
    }
    std::optional<LineFault> fault;
    if (!BlanksAt(line, {9, 18, 33, 44, 53, 62}, fault)) {
        return fault;
    }
    const std::optional<int> catalog = ParseDigits(Columns(line, {3, 7}));
    if (!catalog) {
        return LineFault{ElementFault::Column, 3};
    }
    // Stored before the later fields are checked: if one of those fails, ParseSecondLine can still
    // get past its comparison and check the rest of its own line.
    el.catalogNumber = *catalog;
    const std::string_view yy = Columns(line, {19, 20});
    // Both characters must be digits, so a blank-padded year such as " 8" is refused.
    if (!IsDigit(yy[0]) || !IsDigit(yy[1])) {
        return LineFault{ElementFault::Column, 19};
    }
    // "08" gives 8 and so 2008; "56" gives 2056 and "57" gives 1957.
    const int year = (yy[0] - '0') * 10 + (yy[1] - '0');
    // Two-digit years: 57 to 99 are 1957 to 1999.
    el.epochYear = year < 57 ? 2000 + year : 1900 + year;
    // Days count from 1.0 at the start of 1 January, so the last day of a leap year runs from
    // 366.0 to just under 367.0.
    const auto day = ReadNumber(line, {21, 32}, 1.0, 367.0, fault);
    const auto ndot = ReadNumber(line, {34, 43}, -1.0, 1.0, fault);
    if (fault) {
        return fault;
    }
    const std::optional<double> nddot = ParseExponentField(Columns(line, {45, 52}));
    if (!nddot) {
        return LineFault{ElementFault::Column, 45};
    }
    const std::optional<double> bstar = ParseExponentField(Columns(line, {54, 61}));
    if (!bstar) {
        return LineFault{ElementFault::Column, 54};
    }
    // Past the fault checks every optional holds a value, so the dereferences are valid.
    el.epochDay = *day;
    el.meanMotionDot = *ndot;
    el.meanMotionDdot = *nddot;
    el.bstar = *bstar;
    return std::nullopt;
}

// Needs the `el` that ParseFirstLine was given, because the catalogue number in it is compared
// here. The orbital fields are stored only after all of them have passed.
std::optional<LineFault> ParseSecondLine(std::string_view line, ElementFileMode mode,
                                         MeanElements& el) {
    if (auto f = CheckFrame(line, '2', mode)) {
        return f;
    }
    std::optional<LineFault> fault;
    if (!BlanksAt(line, {8, 17, 26, 34, 43, 52}, fault)) {
        return fault;
    }
    const std::optional<int> catalog = ParseDigits(Columns(line, {3, 7}));
    if (!catalog) {
        return LineFault{ElementFault::Column, 3};
    }
    if (*catalog != el.catalogNumber) {
        return LineFault{ElementFault::CatalogMismatch, 3};
    }
    const auto incl = ReadNumber(line, {9, 16}, 0.0, 180.0, fault);
    const auto raan = ReadNumber(line, {18, 25}, 0.0, 360.0, fault);
    // The eccentricity is written without its point: "0006703" means 0.0006703. Seven plain digits
    // after "0." keep it at or above 0 and below 1.
    const std::string_view eccDigits = Columns(line, {27, 33});
    for (char c : eccDigits) {
        if (!IsDigit(c) && !fault) {
            fault = LineFault{ElementFault::Column, 27};
        }
    }
    const auto argp = ReadNumber(line, {35, 42}, 0.0, 360.0, fault);
    const auto ma = ReadNumber(line, {44, 51}, 0.0, 360.0, fault);
    // Above 20 revolutions a day an orbit would lie inside the Earth.
    const auto n = ReadNumber(line, {53, 63}, 0.0, 20.0, fault);
    if (fault) {
        return fault;
    }
    // ReadNumber's lower bound is inclusive, so a mean motion of exactly zero has to be refused
    // separately.
    if (!(*n > 0.0)) {
        return LineFault{ElementFault::Column, 53};
    }
    el.inclinationDeg = *incl;
    el.raanDeg = *raan;
    // This dereference relies on the digit loop above: with digits only, the text is always a
    // plain number.
    el.eccentricity = *ParsePlainNumber(std::string("0.") + std::string(eccDigits));
    el.argPerigeeDeg = *argp;
    el.meanAnomalyDeg = *ma;
    el.meanMotionRevPerDay = *n;
    return std::nullopt;
}

// Takes exactly three numbers separated by blanks or tabs: " 0.0 4320.0 360.0" gives start 0, stop
// 4320 and step 360. `set` is left untouched on failure.
bool ParseVerificationTimes(std::string_view rest, ElementSet& set) {
    double values[3];
    for (double& v : values) {
        rest = Trim(rest);
        std::size_t end = 0;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') {
            ++end;
        }
        // When fewer than three numbers are present the token is empty, which ParsePlainNumber
        // refuses.
        const std::optional<double> parsed = ParsePlainNumber(rest.substr(0, end));
        if (!parsed) {
            return false;
        }
        v = *parsed;
        rest.remove_prefix(end);
    }
    // A fourth item is refused, and so is a step of zero or less.
    if (!Trim(rest).empty() || !(values[2] > 0.0)) {
        return false;
    }
    set.startMinutes = values[0];
    set.stopMinutes = values[1];
    set.stepMinutes = values[2];
    return true;
}

// The blank in column 2 is part of the test, so a name such as "1998 OBJECT" is not taken for an
// element line.
bool LooksLikeElementLine(std::string_view line, char number) {
    return line.size() >= 2 && line[0] == number && line[1] == ' ';
}

}  // namespace

ElementFile ReadElementFile(std::string_view text, ElementFileMode mode) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank lines are stored too, so that index + 1 remains the line number reported in
        // errors.
        lines.push_back(line);
        // Without this break nl + 1 would wrap to 0, nothing would be removed and the loop would
        // not end.
        if (nl == std::string_view::npos) {
            break;
        }
        text.remove_prefix(nl + 1);
    }

    ElementFile file;
    std::string name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const int number = static_cast<int>(i) + 1;
        // The blank test comes first and so guarantees that line[0] exists. A name already read
        // survives blank and comment lines.
        if (Trim(line).empty() || (mode == ElementFileMode::Verification && line[0] == '#')) {
            continue;
        }
        // The "2" line of a pair is consumed together with its "1" line further down, so one met
        // here stands alone.
        if (LooksLikeElementLine(line, '2')) {
            file.errors.push_back({number, 0, ElementFault::NoFirstLine});
            // Dropped so that the name does not attach itself to a later set.
            name.clear();
            continue;
        }
        if (!LooksLikeElementLine(line, '1')) {
            // Whatever is not an element line counts as a name; of several in a row the last one
            // wins.
            name = std::string(Trim(line));
            // A name line may start with the customary "0 ".
            if (name.size() >= 2 && name[0] == '0' && name[1] == ' ') {
                // Trim's view points into the temporary made by substr, which lives until the
                // assignment has copied the characters.
                name = Trim(name.substr(2));
            }
            continue;
        }
        // The partner must be the very next line, with no blank or comment between. The next line
        // is not consumed here, so it may itself begin a set.
        if (i + 1 >= lines.size() || !LooksLikeElementLine(lines[i + 1], '2')) {
            file.errors.push_back({number, 0, ElementFault::NoSecondLine});
            name.clear();
            continue;
        }
        ElementSet set;
        set.name = std::move(name);
        name.clear();
        set.firstLine = number;
        // Steps over the "2" line whether or not the pair proves good; otherwise the next round
        // would report it again as an orphan.
        ++i;
        // Both lines are checked, so that each bad one is reported.
        const std::optional<LineFault> first = ParseFirstLine(line, mode, set.elements);
        if (first) {
            file.errors.push_back({number, first->column, first->fault});
        }
        const std::optional<LineFault> second = ParseSecondLine(lines[i], mode, set.elements);
        // If the first line was bad its catalogue number may never have been read, so a mismatch
        // then says nothing about the second line.
        if (second && !(first && second->fault == ElementFault::CatalogMismatch)) {
            file.errors.push_back({number + 1, second->column, second->fault});
        }
        if (first || second) {
            continue;
        }
        // CheckFrame has passed the second line, so substr at 69 cannot throw; a line of exactly
        // 69 columns yields an empty rest and fails.
        if (mode == ElementFileMode::Verification &&
            !ParseVerificationTimes(lines[i].substr(kLineColumns), set)) {
            file.errors.push_back(
                {number + 1, static_cast<int>(kLineColumns) + 1, ElementFault::VerificationTimes});
            continue;
        }
        file.sets.push_back(std::move(set));
    }
    return file;
}

std::string DescribeElementError(const ElementFileError& e) {
    std::string where = "line " + std::to_string(e.line);
    if (e.column > 0) {
        where += ", column " + std::to_string(e.column);
    }
    const char* what = "";
    switch (e.fault) {
        case ElementFault::NoSecondLine:
            what = "element line 1 without its line 2";
            break;
        case ElementFault::NoFirstLine:
            what = "element line 2 without its line 1";
            break;
        case ElementFault::TooShort:
            what = "element line shorter than 69 columns";
            break;
        case ElementFault::Checksum:
            what = "checksum digit does not match";
            break;
        case ElementFault::Column:
            what = "malformed field";
            break;
        case ElementFault::CatalogMismatch:
            what = "the two lines name different objects";
            break;
        case ElementFault::VerificationTimes:
            what = "start, stop and step times malformed";
            break;
    }
    return where + ": " + what + "; set skipped";
}

// `file` is assigned only on success; on the other results the caller's previous contents remain.
ElementFileLoad LoadElementFile(const std::string& path, ElementFile& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ElementFileLoad::Unreadable;
    }
    // Piece by piece: the cap bounds what is kept without allocating it first.
    constexpr std::size_t kPiece = 64 << 10;
    std::string text;
    char piece[kPiece];
    // The last, short read fails yet has delivered bytes, so gcount keeps them; the read after it
    // delivers none and ends the loop.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxElementFileBytes) {
            return ElementFileLoad::TooLarge;
        }
    }
    // Reaching the end also puts the stream in a failed state; bad() picks out a real read error.
    if (in.bad()) {
        return ElementFileLoad::Unreadable;
    }
    file = ReadElementFile(text);
    return ElementFileLoad::Read;
}

}  // namespace orvalen::orbit
