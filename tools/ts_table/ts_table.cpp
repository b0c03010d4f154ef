// Writes the C++ table of one or more Linguist .ts files: every finished
// translation as {context, source, translation}, for the programs that show
// texts without Qt (orvalen-cli) and for the tests of the window.
//
//   ts_table OUT.cpp LANGUAGE=FILE.ts ...
//
// The .ts files are the ones lupdate writes: elements on lines of their own,
// texts escaped with the five XML entities and numeric references.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Entry {
    std::string context, source, translation;
};

void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            AppendUtf8(out,
                       std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10));
        } else {
            out.append(text.substr(i, end - i + 1));
        }
        i = end;
    }
    return out;
}

// The text between <tag...> and </tag> from `from` on, or false.
bool Element(const std::string& xml, std::string_view tag, std::size_t from, std::size_t limit,
             std::string& text, std::string& attributes) {
    const std::string open = "<" + std::string(tag);
    std::size_t start = xml.find(open, from);
    while (start != std::string::npos && start < limit) {
        const char after = xml[start + open.size()];
        if (after == '>' || after == ' ' || after == '/') {
            break;
        }
        start = xml.find(open, start + 1);
    }
    if (start == std::string::npos || start >= limit) {
        return false;
    }
    const std::size_t close = xml.find('>', start);
    attributes = xml.substr(start + open.size(), close - start - open.size());
    if (!attributes.empty() && attributes.back() == '/') {
        text.clear();
        return true;
    }
    const std::size_t end = xml.find("</" + std::string(tag) + ">", close);
    text = Unescape(std::string_view(xml).substr(close + 1, end - close - 1));
    return true;
}

std::string CxxLiteral(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u >= 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::vector<Entry> ReadTs(const std::string& xml) {
    std::vector<Entry> entries;
    std::size_t pos = 0;
    while ((pos = xml.find("<context>", pos)) != std::string::npos) {
        const std::size_t end = xml.find("</context>", pos);
        std::string name, attributes;
        Element(xml, "name", pos, end, name, attributes);
        std::size_t m = pos;
        while ((m = xml.find("<message", m)) != std::string::npos && m < end) {
            const std::size_t mEnd = xml.find("</message>", m);
            std::string source, translation, sourceAttributes, translationAttributes;
            if (Element(xml, "source", m, mEnd, source, sourceAttributes) &&
                Element(xml, "translation", m, mEnd, translation, translationAttributes) &&
                translationAttributes.find("type=") == std::string::npos && !translation.empty()) {
                entries.push_back({name, source, translation});
            }
            m = mEnd;
        }
        pos = end;
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: ts_table OUT.cpp LANGUAGE=FILE.ts ...\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Generated from the .ts files by tools/ts_table: do not edit.\n"
           "#include \"resources/translations.h\"\n\nnamespace orvalen {\n\nnamespace {\n\n";
    std::vector<std::string> languages;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::cerr << "ts_table: " << arg << ": expected LANGUAGE=FILE.ts\n";
            return 2;
        }
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        if (!in) {
            std::cerr << "ts_table: cannot read " << arg.substr(eq + 1) << '\n';
            return 1;
        }
        std::stringstream xml;
        xml << in.rdbuf();
        languages.push_back(arg.substr(0, eq));
        out << "constexpr TranslatedText kTexts" << languages.size() << "[] = {\n";
        for (const Entry& e : ReadTs(xml.str())) {
            out << "    {" << CxxLiteral(e.context) << ", " << CxxLiteral(e.source) << ", "
                << CxxLiteral(e.translation) << "},\n";
        }
        out << "    {\"\", \"\", \"\"},\n};\n\n";
    }
    out << "constexpr ShippedTranslation kShipped[] = {\n";
    for (std::size_t i = 0; i < languages.size(); ++i) {
        out << "    {" << CxxLiteral(languages[i]) << ", std::span(kTexts" << i + 1
            << ").first(std::size(kTexts" << i + 1 << ") - 1)},\n";
    }
    out << "};\n\n}  // namespace\n\nstd::span<const ShippedTranslation> ShippedTranslations() {\n"
           "    return kShipped;\n}\n\n}  // namespace orvalen\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
