/*
 * Parses the text of a port setting into a RotatorTarget. ParseRotatorTarget looks at the prefix
 * and hands the text to ParseRotctld or ParseHamlib; without a known prefix the whole text is
 * taken as a path. Errors do not throw: they come back as a Malformed target that keeps the
 * original text and the problem found, so the fault can be reported when the target is used.
 */
#include "rotator/rotator_target.h"

#include <charconv>

#include "platform/translation.h"

namespace orvalen {

namespace {

constexpr std::string_view kRotctldScheme = "rotctld://";
constexpr std::string_view kHamlibScheme = "hamlib:";
constexpr int kMaxTcpPort = 65535;

// Succeeds when the whole text is one number within the bounds: "12x" stops before its end and
// fails, as do "+5" and " 5", which from_chars does not accept. `value` may already have changed
// when the bounds check fails.
template <typename Int>
bool ParseWhole(std::string_view text, Int low, Int high, Int& value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// Builds a fresh target, so fields filled in before the error was found do not leak into it.
RotatorTarget Malformed(std::string_view text, std::string problem) {
    RotatorTarget t;
    t.kind = RotatorTargetKind::Malformed;
    t.text = text;
    t.problem = std::move(problem);
    return t;
}

RotatorTarget ParseRotctld(std::string_view text) {
    std::string_view rest = text.substr(kRotctldScheme.size());
    std::string_view host;
    std::string_view port;
    if (rest.starts_with('[')) {
        // An IPv6 address in brackets, as in a URL.
        const auto close = rest.find(']');
        if (close == rest.npos) {
            return Malformed(text, ORV_TR("Rotator", "crochet fermant manquant après l'adresse"));
        }
        // The brackets stay part of the host: "[::1]:4534" gives the path "[::1]:4534", where the
        // port can still be told from the address.
        host = rest.substr(0, close + 1);
        rest = rest.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            return Malformed(text, ORV_TR("Rotator", "« : » attendu après l'adresse"));
        }
        port = rest.empty() ? rest : rest.substr(1);
        // Size 2 means "[]", an empty address, which is then refused as a missing server name.
        if (host.size() == 2) {
            host = {};
        }
    } else {
        // The split is at the first colon, so an IPv6 address without brackets leaves colons in
        // the port text and is refused as a bad number.
        const auto colon = rest.find(':');
        host = rest.substr(0, colon);
        port = colon == rest.npos ? std::string_view() : rest.substr(colon + 1);
        if (colon != rest.npos && port.empty()) {
            return Malformed(text, ORV_TR("Rotator", "numéro de port manquant"));
        }
    }
    if (host.empty()) {
        return Malformed(text, ORV_TR("Rotator", "nom du serveur manquant"));
    }
    if (host.find_first_of("/?#@ ") != host.npos) {
        return Malformed(text, ORV_TR("Rotator", "nom du serveur incorrect"));
    }
    int number = kDefaultRotctldPort;
    if (!port.empty() && !ParseWhole(port, 1, kMaxTcpPort, number)) {
        return Malformed(text, ORV_TR("Rotator", "numéro de port incorrect (1 à 65535)"));
    }
    RotatorTarget t;
    t.kind = RotatorTargetKind::Rotctld;
    t.text = text;
    t.path = std::string(host) + ':' + std::to_string(number);
    return t;
}

RotatorTarget ParseHamlib(std::string_view text) {
    std::string_view rest = text.substr(kHamlibScheme.size());
    std::string_view query;
    // The query is cut off before the colon is looked for, so a colon inside a parameter cannot be
    // taken for the one before the path.
    if (const auto mark = rest.find('?'); mark != rest.npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
        if (query.empty()) {
            return Malformed(text, ORV_TR("Rotator", "paramètre manquant après « ? »"));
        }
    }
    const auto colon = rest.find(':');
    const std::string_view model = rest.substr(0, colon);
    RotatorTarget t;
    t.kind = RotatorTargetKind::Hamlib;
    t.text = text;
    if (!ParseWhole(model, 1, 1 << 30, t.model)) {
        return Malformed(text, ORV_TR("Rotator", "numéro de modèle Hamlib incorrect"));
    }
    if (colon != rest.npos) {
        // Everything after the first colon belongs to the path, further colons included; a model
        // with no colon is accepted and leaves the path empty.
        t.path = rest.substr(colon + 1);
        if (t.path.empty()) {
            return Malformed(text, ORV_TR("Rotator", "chemin du périphérique manquant"));
        }
    }
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // The first "=" separates name and value, so a value may hold more of them or be empty,
        // but the name may not be empty. In "a=1&&b=2" the empty pair between the ampersands is
        // refused.
        const auto equals = pair.find('=');
        if (equals == pair.npos || equals == 0) {
            return Malformed(
                text,
                FillText(ORV_TR("Rotator", "paramètre %1 incorrect (NOM=VALEUR)"), {Quoted(pair)}));
        }
        t.tokens.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        if (amp == query.npos) {
            break;
        }
        query = query.substr(amp + 1);
        if (query.empty()) {
            return Malformed(text, ORV_TR("Rotator", "paramètre manquant après « & »"));
        }
    }
    return t;
}

}  // namespace

RotatorTarget ParseRotatorTarget(std::string_view text) {
    if (text.starts_with(kRotctldScheme)) {
        return ParseRotctld(text);
    }
    if (text.starts_with(kHamlibScheme)) {
        return ParseHamlib(text);
    }
    // The kind keeps its default here. The prefixes are matched with their exact case.
    RotatorTarget t;
    t.text = text;
    t.path = text;
    return t;
}

}  // namespace orvalen
