/*
 * Serves the translations built into the program: the list of languages and, for one of them, a
 * lookup to install for Translate. The index is keyed by context and source text together, so one
 * source text can be translated differently in two contexts.
 */
#include "resources/translations.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/language.h"

namespace orvalen {

std::vector<std::string_view> ShippedLanguages() {
    std::vector<std::string_view> languages{kSourceLanguage};
    for (const ShippedTranslation& t : ShippedTranslations()) {
        languages.push_back(t.language);
    }
    return languages;
}

TextLookup BuiltInTextLookup(std::string_view language) {
    for (const ShippedTranslation& t : ShippedTranslations()) {
        if (t.language != language) {
            continue;
        }
        using Key = std::pair<std::string_view, std::string_view>;
        // Held by shared_ptr so that copies of the returned lookup share one index. Its views
        // point into the table's texts, which must outlive it.
        auto index = std::make_shared<std::map<Key, std::string_view>>();
        for (const TranslatedText& text : t.texts) {
            // Of two entries with the same key, emplace keeps the first.
            index->emplace(Key{text.context, text.source}, text.translation);
        }
        return [index](std::string_view context,
                       std::string_view source) -> std::optional<std::string> {
            const auto found = index->find(Key{context, source});
            if (found == index->end()) {
                return std::nullopt;
            }
            return std::string(found->second);
        };
    }
    return {};
}

}  // namespace orvalen
