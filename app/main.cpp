#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/station_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName("orvalen");
    // The window is French: so are Qt's own texts (the file chooser's buttons).
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::French), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    orvalen::CStationApp app(argv[0], orvalen::JoinCommandLine(argc, argv));
    app.InitInstance();
    return 0;
}
