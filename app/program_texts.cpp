/*
 * Turns a language code into a lookup for the program's own texts, and separately loads Qt's texts
 * for the same language. The lookup can be made before the QApplication, as --help needs it,
 * whereas InstallQtOwnTexts hands its translator to the running application and so comes after.
 */
#include "app/program_texts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <mutex>

#include "platform/data_files.h"
#include "platform/language.h"
#include "resources/translations.h"

namespace orvalen {

TextLookup QtTextLookup(const std::string& language) {
    if (language == kSourceLanguage) {
        return {};
    }
    // Shared ownership keeps the translator and the mutex alive as long as any copy of the
    // returned lookup, and makes all copies use the same lock.
    auto translator = std::make_shared<QTranslator>();
    const std::string file = FindDataFile("translations/orvalen_" + language + ".qm");
    if (!translator->load(QString::fromStdString(file))) {
        // A build run where no .qm lies: the texts built in still speak it.
        return BuiltInTextLookup(language);
    }
    // The GPS reader and the rotator worker compose texts too.
    auto mutex = std::make_shared<std::mutex>();
    return [translator, mutex](std::string_view context,
                               std::string_view source) -> std::optional<std::string> {
        // A string_view need not end in a zero byte, which translate expects, hence the copies.
        const std::string c(context);
        const std::string s(source);
        const std::lock_guard<std::mutex> lock(*mutex);
        const QString text = translator->translate(c.c_str(), s.c_str());
        // QTranslator gives an empty string for a text it does not know; nullopt reports that as
        // not found.
        if (text.isEmpty()) {
            return std::nullopt;
        }
        return text.toStdString();
    };
}

void InstallQtOwnTexts(const std::string& language) {
    // Static because Qt keeps only the pointer, which must outlive this call.
    static QTranslator qtTexts;
    if (qtTexts.load(QLocale(QString::fromStdString(language)), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
}

}  // namespace orvalen
