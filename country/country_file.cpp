/*
 * Turns the text of a country file into entities and two alias maps, then answers callsign lookups
 * from them. Parsing goes line by line: an entity line opens an entity, the lines after it collect
 * aliases, and the ';' commits both together, so a fault drops the open entity and keeps those
 * before it. A lookup goes from the most specific evidence to the least: the full text as an exact
 * callsign, the text without its harmless suffixes, then the longest prefix of the part that
 * decides. The alias found leads to its entity by index, and its overrides replace that entity's
 * values.
 */
#include "country/country_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "platform/ascii.h"
#include "platform/translation.h"

namespace orvalen {
namespace {

constexpr int kMaxCqZone = 40;
constexpr int kMaxItuZone = 90;
constexpr double kMaxUtcOffsetHours = 24;
constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
// The entity line's fields before the alias list, each ended by ':'.
constexpr std::size_t kHeaderFields = 8;
// The file's own date: an exact "callsign" VERyyyymmdd.
constexpr std::string_view kVersionMark = "VER";
constexpr std::size_t kVersionDigits = 8;
// Longer texts are no callsign; the lookup refuses them before any work.
constexpr std::size_t kMaxCallLength = 32;

// Takes upper case only, so callers pass each character through UpperAscii first.
constexpr bool IsCallChar(char c) {
    return IsAsciiUpper(c) || IsAsciiDigit(c) || c == '/';
}

// Returns a view into the same text, which must outlive the result; blanks alone give an empty
// view. A '\r' is not trimmed here, Run takes it off the line.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == text.npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The number must fill the trimmed text: " 14 " gives 14, while "14a", "+14" and an empty text
// give nullopt. Both bounds are included.
std::optional<int> ParseWhole(std::string_view text, int low, int high) {
    text = Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseNumber(std::string_view text, double limit) {
    text = Trim(text);
    // from_chars takes a leading '-' but no '+', so the plus sign is dropped first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The range test is negated so that NaN, which from_chars can read from "nan" and which fails
    // both comparisons, is refused too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !(value >= -limit && value <= limit)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> ParseContinent(std::string_view text) {
    text = Trim(text);
    // The comparison is exact, so lower case such as "eu" is refused.
    if (std::find(kContinents.begin(), kContinents.end(), text) == kContinents.end()) {
        return std::nullopt;
    }
    return std::string(text);
}

// The file writes west and hours west of Greenwich positive; -0.0 stays 0.
double EastPositive(double westPositive) {
    return westPositive == 0 ? 0 : -westPositive;
}

// An alias held until its list ends, as its entity has no index before Commit; the text is upper
// case and without the '='.
struct ParsedAlias {
    std::string text;
    bool exact = false;
    AliasOverrides overrides;
};

// One alias: an optional '=', the prefix or callsign, then its overrides in
// any order, each at most once.
std::optional<ParsedAlias> ParseAlias(std::string_view token) {
    ParsedAlias alias;
    if (!token.empty() && token.front() == '=') {
        alias.exact = true;
        token.remove_prefix(1);
    }
    std::size_t i = 0;
    // The text ends at the first character no callsign holds, and what follows must be overrides:
    // "=k1abc(4)[7]" gives the exact K1ABC with CQ zone 4 and ITU zone 7.
    while (i < token.size() && IsCallChar(UpperAscii(token[i]))) {
        alias.text += UpperAscii(token[i]);
        ++i;
    }
    if (alias.text.empty() || alias.text.size() > kMaxAliasLength) {
        return std::nullopt;
    }
    while (i < token.size()) {
        const char open = token[i];
        const char close = open == '('   ? ')'
                           : open == '[' ? ']'
                           : open == '<' ? '>'
                           : open == '{' ? '}'
                           : open == '~' ? '~'
                                         : '\0';
        // A character that opens no override, such as a blank or '-', refuses the whole alias.
        if (close == '\0') {
            return std::nullopt;
        }
        // The search starts past the opening character because '~' also closes itself.
        const auto end = token.find(close, i + 1);
        if (end == token.npos) {
            return std::nullopt;
        }
        const std::string_view inside = token.substr(i + 1, end - i - 1);
        i = end + 1;
        AliasOverrides& o = alias.overrides;
        switch (open) {
            case '(':
                // An override already set fails before anything is parsed; otherwise the
                // assignment stores the result, and an empty result is the failure.
                if (o.cq || !(o.cq = ParseWhole(inside, 1, kMaxCqZone))) {
                    return std::nullopt;
                }
                break;
            case '[':
                if (o.itu || !(o.itu = ParseWhole(inside, 1, kMaxItuZone))) {
                    return std::nullopt;
                }
                break;
            case '<': {
                const auto slash = inside.find('/');
                if (o.lat || slash == inside.npos) {
                    return std::nullopt;
                }
                o.lat = ParseNumber(inside.substr(0, slash), 90);
                const auto lon = ParseNumber(inside.substr(slash + 1), 180);
                // Latitude and longitude are kept together or not at all, so Match can test lat
                // alone to know that the alias has its own position.
                if (!o.lat || !lon) {
                    return std::nullopt;
                }
                o.lon = EastPositive(*lon);
                break;
            }
            case '{':
                if (o.continent || !(o.continent = ParseContinent(inside))) {
                    return std::nullopt;
                }
                break;
            default: {
                const auto offset = ParseNumber(inside, kMaxUtcOffsetHours);
                if (o.utcOffset || !offset) {
                    return std::nullopt;
                }
                o.utcOffset = EastPositive(*offset);
            }
        }
    }
    return alias;
}

// Reads name, CQ zone, ITU zone, continent, latitude, longitude, time offset and main prefix, in
// that order; one bad field refuses the line. A longitude of 75.5 and an offset of 5.0 are stored
// as -75.5 and -5.
std::optional<CountryEntity> ParseHeader(std::string_view line) {
    std::array<std::string_view, kHeaderFields> fields;
    std::size_t start = 0;
    for (std::string_view& field : fields) {
        const auto colon = line.find(':', start);
        if (colon == line.npos) {
            return std::nullopt;
        }
        field = line.substr(start, colon - start);
        start = colon + 1;
    }
    // Only blanks may follow the eighth ':', so the aliases have to start on a later line.
    if (!Trim(line.substr(start)).empty()) {
        return std::nullopt;
    }
    CountryEntity e;
    e.name = std::string(Trim(fields[0]));
    std::string_view prefix = Trim(fields[7]);
    if (!prefix.empty() && prefix.front() == '*') {
        e.outsideDxcc = true;
        prefix.remove_prefix(1);
    }
    e.prefix = std::string(prefix);
    const auto cq = ParseWhole(fields[1], 1, kMaxCqZone);
    const auto itu = ParseWhole(fields[2], 1, kMaxItuZone);
    const auto continent = ParseContinent(fields[3]);
    const auto lat = ParseNumber(fields[4], 90);
    const auto lon = ParseNumber(fields[5], 180);
    const auto offset = ParseNumber(fields[6], kMaxUtcOffsetHours);
    // A main prefix of just '*' has become empty by now and is refused here.
    if (e.name.empty() || e.prefix.empty() || e.prefix.size() > kMaxAliasLength || !cq || !itu ||
        !continent || !lat || !lon || !offset) {
        return std::nullopt;
    }
    e.cq = *cq;
    e.itu = *itu;
    e.continent = *continent;
    e.lat = *lat;
    e.lon = EastPositive(*lon);
    e.utcOffset = EastPositive(*offset);
    return e;
}

// Needs the '=', the mark and eight digits, 11 characters in all; the digits are not checked as a
// calendar date. The size test comes first so that the iterator past the mark stays inside the
// text.
bool IsVersionEntry(const ParsedAlias& alias) {
    const std::string_view t = alias.text;
    return alias.exact && t.size() == kVersionMark.size() + kVersionDigits &&
           t.substr(0, kVersionMark.size()) == kVersionMark &&
           std::all_of(t.begin() + kVersionMark.size(), t.end(), IsAsciiDigit);
}

}  // namespace

std::string_view CountryFaultText(CountryFileFault fault) {
    // Without a default case, a compiler that checks enum switches can point out a new fault that
    // has no text; the return at the end serves values outside the enum.
    switch (fault) {
        case CountryFileFault::None:
            return ORV_TR_NOOP("CountryFile", "aucun défaut");
        case CountryFileFault::LineTooLong:
            return ORV_TR_NOOP("CountryFile", "ligne trop longue");
        case CountryFileFault::BadHeader:
            return ORV_TR_NOOP(
                "CountryFile",
                "ligne d'entité incorrecte (nom, zones, continent, position, décalage, préfixe)");
        case CountryFileFault::BadAlias:
            return ORV_TR_NOOP("CountryFile",
                               "préfixe ou indicatif incorrect dans une liste d'alias");
        case CountryFileFault::Unterminated:
            return ORV_TR_NOOP(
                "CountryFile",
                "ligne d'entité avant le ';' qui termine la liste d'alias précédente");
        case CountryFileFault::Truncated:
            return ORV_TR_NOOP("CountryFile", "le fichier se termine dans une liste d'alias");
        case CountryFileFault::TooManyEntries:
            return ORV_TR_NOOP("CountryFile", "trop d'entités ou d'alias");
        case CountryFileFault::TooLarge:
            return ORV_TR_NOOP("CountryFile", "fichier trop grand");
        case CountryFileFault::Unreadable:
            return ORV_TR_NOOP("CountryFile", "illisible");
        case CountryFileFault::Empty:
            return ORV_TR_NOOP("CountryFile", "aucune entité");
    }
    return ORV_TR_NOOP("CountryFile", "défaut");
}

// Fills a CountryFile through friend access. m_entity is the parser's state: while it is empty the
// next line must be an entity line, while it is set the lines belong to its alias list. The
// CountryFile must outlive the parser.
class CountryFileParser {
  public:
    explicit CountryFileParser(CountryFile& file) : m_file(file) {}

    void Run(std::string_view text) {
        std::size_t lineNumber = 0;
        while (!text.empty()) {
            ++lineNumber;
            const auto newline = text.find('\n');
            std::string_view line = text.substr(0, newline);
            text.remove_prefix(newline == text.npos ? text.size() : newline + 1);
            // The limit is tested before the '\r' is removed, so that byte counts; a line of
            // exactly kMaxCountryLineBytes passes.
            if (line.size() > kMaxCountryLineBytes) {
                Fail(CountryFileFault::LineTooLong, lineNumber);
                return;
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (!ReadLine(line, lineNumber)) {
                return;
            }
        }
        // An entity still open here never met its ';' and was not committed; the fault names the
        // last line read.
        if (m_entity) {
            Fail(CountryFileFault::Truncated, lineNumber);
            return;
        }
        if (m_file.m_entities.empty()) {
            // An empty text never enters the loop, so its line number 0 is raised to 1, as 0
            // stands for no fault.
            Fail(CountryFileFault::Empty, std::max<std::size_t>(lineNumber, 1));
        }
    }

  private:
    // Returns false once a fault is recorded, which ends Run. Blank lines are skipped, even inside
    // an alias list.
    bool ReadLine(std::string_view line, std::size_t lineNumber) {
        if (Trim(line).empty()) {
            return true;
        }
        if (!m_entity) {
            m_entity = ParseHeader(line);
            if (!m_entity) {
                return Fail(CountryFileFault::BadHeader, lineNumber);
            }
            // Only committed entities are counted, so with 1000 of them the next entity line is
            // refused as soon as it is read.
            if (m_file.m_entities.size() >= kMaxCountryEntities) {
                return Fail(CountryFileFault::TooManyEntries, lineNumber);
            }
            return true;
        }
        // An alias cannot hold a ':', so one here is taken as the next entity line.
        if (line.find(':') != line.npos) {
            return Fail(CountryFileFault::Unterminated, lineNumber);
        }
        // Each turn takes the text up to ',' or ';' or the line's end, so a list may span lines
        // but an alias may not. Empty tokens, as after a trailing comma, are passed over.
        while (!line.empty()) {
            const auto end = line.find_first_of(",;");
            const std::string_view token = Trim(line.substr(0, end));
            const bool last = end != line.npos && line[end] == ';';
            line.remove_prefix(end == line.npos ? line.size() : end + 1);
            if (!token.empty()) {
                auto alias = ParseAlias(token);
                if (!alias) {
                    return Fail(CountryFileFault::BadAlias, lineNumber);
                }
                // Committed aliases count once per map key but pending ones count each, so a
                // repeated text takes up room only until Commit.
                if (m_file.AliasCount() + m_aliases.size() >= kMaxCountryAliases) {
                    return Fail(CountryFileFault::TooManyEntries, lineNumber);
                }
                m_aliases.push_back(std::move(*alias));
            }
            if (last) {
                // An entity line cannot follow the ';' on the same line.
                if (!Trim(line).empty()) {
                    return Fail(CountryFileFault::BadAlias, lineNumber);
                }
                Commit();
                return true;
            }
        }
        return true;
    }

    // Moves the open entity and its aliases into the file. The index is taken before push_back, so
    // it is the entity's own place. The reset is needed because a moved-from optional still holds
    // a value, and ReadLine would go on reading aliases.
    void Commit() {
        const auto index = static_cast<std::uint32_t>(m_file.m_entities.size());
        m_file.m_entities.push_back(std::move(*m_entity));
        m_entity.reset();
        for (ParsedAlias& a : m_aliases) {
            // The first version entry wins, and it is read before try_emplace can move the text
            // away. It is stored as an ordinary exact alias as well.
            if (IsVersionEntry(a) && m_file.m_version.empty()) {
                m_file.m_version = a.text.substr(kVersionMark.size());
            }
            auto& map = a.exact ? m_file.m_exact : m_file.m_prefixes;
            if (!a.exact) {
                m_file.m_longestPrefix = std::max(m_file.m_longestPrefix, a.text.size());
            }
            // A text listed twice keeps its first entity.
            map.try_emplace(std::move(a.text),
                            CountryFile::Alias{index, std::move(a.overrides), m_order++});
        }
        m_aliases.clear();
    }

    // Returns false so that ReadLine can record a fault and stop in one statement.
    bool Fail(CountryFileFault fault, std::size_t line) {
        m_file.m_fault = fault;
        m_file.m_faultLine = line;
        return false;
    }

    CountryFile& m_file;
    std::optional<CountryEntity> m_entity;  // its alias list not ended yet
    // The aliases of m_entity, waiting for the ';' that gives them an entity index.
    std::vector<ParsedAlias> m_aliases;
    // Runs on across entities and rises even for a repeated text, so orders are unique but may
    // have gaps.
    std::size_t m_order = 0;
};

// The result may hold both entities and a fault, so only Fault() tells a partial file from a full
// one.
CountryFile CountryFile::Parse(std::string_view text) {
    CountryFile file;
    CountryFileParser(file).Run(text);
    return file;
}

// The maps are unordered, so file order is rebuilt by sorting on order; no two aliases share one,
// so the text never decides the sort.
std::vector<std::string> CountryFile::AliasTexts() const {
    std::vector<std::pair<std::size_t, std::string>> ordered;
    ordered.reserve(AliasCount());
    for (const auto& [text, alias] : m_prefixes) {
        ordered.emplace_back(alias.order, text);
    }
    for (const auto& [text, alias] : m_exact) {
        ordered.emplace_back(alias.order, text);
    }
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> texts;
    texts.reserve(ordered.size());
    for (auto& entry : ordered) {
        texts.push_back(std::move(entry.second));
    }
    return texts;
}

const CountryFile::Alias* CountryFile::FindExact(std::string_view call) const {
    const auto found = m_exact.find(call);
    return found == m_exact.end() ? nullptr : &found->second;
}

// Tries the longest beginning first and shortens it by one character, so the first hit is the
// longest prefix. With m_longestPrefix at 4, K1ABC is tried as K1AB, K1A, K1 and K. Without any
// prefixes the loop does not run and the result is null.
const CountryFile::AliasEntry* CountryFile::FindPrefix(std::string_view call,
                                                       std::size_t maxLength) const {
    for (std::size_t n = std::min({call.size(), maxLength, m_longestPrefix}); n > 0; --n) {
        const auto found = m_prefixes.find(call.substr(0, n));
        if (found != m_prefixes.end()) {
            return &*found;
        }
    }
    return nullptr;
}

// The alias's value wins wherever it has one, else the entity's stands. The match points into
// m_entities, so it must not outlive this file.
std::optional<CountryMatch> CountryFile::Match(const Alias& alias, std::string_view text,
                                               bool exact) const {
    const CountryEntity& e = m_entities[alias.entity];
    const AliasOverrides& o = alias.overrides;
    CountryMatch m;
    m.entity = &e;
    m.alias = std::string(text);
    m.exact = exact;
    m.cq = o.cq.value_or(e.cq);
    m.itu = o.itu.value_or(e.itu);
    m.continent = o.continent.value_or(e.continent);
    m.positionOverridden = o.lat.has_value();
    m.lat = o.lat.value_or(e.lat);
    m.lon = o.lon.value_or(e.lon);
    m.utcOffset = o.utcOffset.value_or(e.utcOffset);
    return m;
}

namespace {

// Suffixes of an operator away from home that leave the country as it is.
constexpr std::array<std::string_view, 8> kSameCountrySuffixes = {"P", "M",  "QRP", "A",
                                                                  "B", "LH", "J",   "R"};
// Maritime and aeronautical mobile: in no country.
constexpr std::array<std::string_view, 2> kNoCountrySuffixes = {"MM", "AM"};
// Guantánamo Bay's prefix; only calls with a two-letter suffix after it are
// there, any other is in the USA.
constexpr std::string_view kGuantanamoPrefix = "KG4";
constexpr std::size_t kGuantanamoSuffixLength = 2;
// The one- and two-character prefixes of the USA that KG4 falls back to.
constexpr std::size_t kUsaPrefixLength = 2;

template <std::size_t N>
bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

std::optional<CountryMatch> CountryFile::LookupBase(std::string_view call, bool wholeCall) const {
    const AliasEntry* found = FindPrefix(call, call.size());
    // KG4AB keeps KG4, while KG4ABC, with three letters after it, is searched again as KG and then
    // K. A longer prefix that begins with KG4 is not touched, and the designator in KG4/K1ABC
    // skips the test because wholeCall is false.
    if (wholeCall && found != nullptr && found->first == kGuantanamoPrefix) {
        const std::string_view suffix = call.substr(kGuantanamoPrefix.size());
        if (suffix.size() != kGuantanamoSuffixLength ||
            !std::all_of(suffix.begin(), suffix.end(), IsAsciiUpper)) {
            found = FindPrefix(call, kUsaPrefixLength);
        }
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    return Match(found->second, found->first, false);
}

std::optional<CountryMatch> CountryFile::Lookup(std::string_view call) const {
    if (call.empty() || call.size() > kMaxCallLength) {
        return std::nullopt;
    }
    std::string upper(call);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
    // With no slash at either end and no two in a row, every part split below has at least one
    // character.
    if (!std::all_of(upper.begin(), upper.end(), IsCallChar) || upper.front() == '/' ||
        upper.back() == '/' || upper.find("//") != upper.npos) {
        return std::nullopt;
    }
    // Tried with all suffixes in place, so the file can list K1ABC/MM although /MM otherwise leads
    // to no country.
    if (const Alias* exact = FindExact(upper)) {
        return Match(*exact, upper, true);
    }
    // The parts are views into upper, which must stay unchanged from here on.
    std::vector<std::string_view> parts;
    for (std::string_view rest = upper; !rest.empty();) {
        const auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        rest.remove_prefix(slash == rest.npos ? rest.size() : slash + 1);
    }
    bool stripped = false;
    // Strips from the end only and keeps the first part: K1ABC/QRP/P becomes K1ABC, while the M in
    // M/K1ABC stays and can decide the country.
    while (parts.size() > 1 && IsOneOf(parts.back(), kSameCountrySuffixes)) {
        parts.pop_back();
        stripped = true;
    }
    // Tested after the stripping, so K1ABC/MM/P is caught as well.
    if (parts.size() > 1 && IsOneOf(parts.back(), kNoCountrySuffixes)) {
        return std::nullopt;
    }
    // The parts left still lie side by side in upper, so a view from its start to the end of the
    // last one restores the text without a copy. If nothing was stripped, that text has already
    // been tried.
    if (stripped) {
        const std::string_view joined(
            upper.data(),
            static_cast<std::size_t>(parts.back().data() + parts.back().size() - upper.data()));
        if (const Alias* exact = FindExact(joined)) {
            return Match(*exact, joined, true);
        }
    }
    if (parts.size() == 1) {
        return LookupBase(parts[0], true);
    }
    const std::string_view first = parts[0];
    const std::string_view second = parts[1];
    if (parts.size() == 2 && second.size() == 1 && IsAsciiDigit(second[0])) {
        // A new call area: the last digit of the call's prefix becomes this one.
        std::string moved(first);
        // K1ABC/4 is looked up as K4ABC; a first part without a digit is looked up unchanged.
        const auto digit = moved.find_last_of("0123456789");
        if (digit != moved.npos) {
            moved[digit] = second[0];
        }
        return LookupBase(moved, true);
    }
    // The shorter part is tried as the portable designator, the first one on a tie, so F/K1ABC and
    // K1ABC/F both try F. Parts after the second play no role.
    const bool firstDecides = first.size() <= second.size();
    const std::string_view shorter = firstDecides ? first : second;
    const std::string_view longer = firstDecides ? second : first;
    // If no prefix of the file begins the shorter part, the longer one is looked up as a full
    // callsign, KG4 rule included.
    if (FindPrefix(shorter, shorter.size()) != nullptr) {
        return LookupBase(shorter, false);
    }
    return LookupBase(longer, true);
}

}  // namespace orvalen
