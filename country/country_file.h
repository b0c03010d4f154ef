// The country file of the field (cty.dat): entities with their zones,
// continent, position and time offset, and the prefixes and exact callsigns
// that lead to each. A pure parser over the file's text and the lookup of a
// callsign in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvalen {

// Lets the alias maps be searched with a string_view, without a copy.
struct AliasKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

// A file larger than this is refused before it is read; the published one is
// a few hundred KiB, its largest variants a few MiB.
inline constexpr std::uintmax_t kMaxCountryFileBytes = 32u << 20;
// No line of a sound file comes near this.
inline constexpr std::size_t kMaxCountryLineBytes = 4096;
inline constexpr std::size_t kMaxCountryEntities = 1000;
inline constexpr std::size_t kMaxCountryAliases = 500000;
// The longest prefix or exact callsign an alias may hold.
inline constexpr std::size_t kMaxAliasLength = 24;

struct CountryEntity {
    std::string name;          // as the file writes it
    std::string prefix;        // the main prefix, without the '*'
    bool outsideDxcc = false;  // the main prefix had a leading '*'
    int cq = 0;
    int itu = 0;
    std::string continent;  // two letters
    double lat = 0;         // degrees, north positive
    double lon = 0;         // degrees, east positive (the file writes west positive)
    double utcOffset = 0;   // hours, east positive (the file writes west positive)
};

// What an alias changes for the callsigns it matches.
struct AliasOverrides {
    std::optional<int> cq;
    std::optional<int> itu;
    std::optional<double> lat;  // north positive
    std::optional<double> lon;  // east positive
    std::optional<std::string> continent;
    std::optional<double> utcOffset;  // east positive
};

enum class CountryFileFault {
    None,
    LineTooLong,
    BadHeader,       // a field of an entity line is missing or out of range
    BadAlias,        // an alias with a character or an override it cannot hold
    Unterminated,    // an entity line before the ';' of the previous alias list
    Truncated,       // the file ends inside an alias list
    TooManyEntries,  // beyond kMaxCountryEntities or kMaxCountryAliases
    TooLarge,        // the file is larger than kMaxCountryFileBytes
    Unreadable,      // the file cannot be opened or read
    Empty,           // no entity at all
};

// What is wrong, in French (marked under "CountryFile", translated where shown).
std::string_view CountryFaultText(CountryFileFault fault);

struct CountryMatch {
    const CountryEntity* entity = nullptr;
    std::string alias;  // the prefix or exact callsign that decided
    bool exact = false;
    int cq = 0;
    int itu = 0;
    std::string continent;
    double lat = 0;
    double lon = 0;
    double utcOffset = 0;
    bool positionOverridden = false;  // the alias gave a position of its own
};

class CountryFile {
  public:
    // Reads every entity up to the first fault; an entity the fault falls in
    // is left out.
    static CountryFile Parse(std::string_view text);

    CountryFileFault Fault() const { return m_fault; }
    // The 1-based line of the fault; 0 without one.
    std::size_t FaultLine() const { return m_faultLine; }
    const std::vector<CountryEntity>& Entities() const { return m_entities; }
    std::size_t AliasCount() const { return m_exact.size() + m_prefixes.size(); }
    // yyyymmdd from the file's =VERyyyymmdd entry; empty without one.
    const std::string& Version() const { return m_version; }
    // Every prefix and exact callsign, in file order (for benchmarks and tests).
    std::vector<std::string> AliasTexts() const;

    // The country of a callsign (upper or lower case); nullopt when the file
    // has no entry for it, for /MM and /AM without an exact entry, and for a
    // text that is no callsign.
    std::optional<CountryMatch> Lookup(std::string_view call) const;

    // Records a fault found outside the text (the file could not be read).
    void SetFault(CountryFileFault fault) { m_fault = fault; }

  private:
    struct Alias {
        std::uint32_t entity;
        AliasOverrides overrides;
        std::size_t order;  // position in the file
    };
    using AliasMap = std::unordered_map<std::string, Alias, AliasKeyHash, std::equal_to<>>;
    using AliasEntry = AliasMap::value_type;
    const Alias* FindExact(std::string_view call) const;
    // The longest prefix of the file that begins call, of at most maxLength.
    const AliasEntry* FindPrefix(std::string_view call, std::size_t maxLength) const;
    std::optional<CountryMatch> Match(const Alias& alias, std::string_view text, bool exact) const;
    // By prefix alone; wholeCall: a callsign, not a portable designator, to
    // which the KG4 rule applies.
    std::optional<CountryMatch> LookupBase(std::string_view call, bool wholeCall) const;

    friend class CountryFileParser;
    std::vector<CountryEntity> m_entities;
    AliasMap m_exact;
    AliasMap m_prefixes;
    std::size_t m_longestPrefix = 0;
    std::string m_version;
    CountryFileFault m_fault = CountryFileFault::None;
    std::size_t m_faultLine = 0;
};

}  // namespace orvalen
