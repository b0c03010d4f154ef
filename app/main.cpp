#include <QApplication>

#include "app/station_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName("orvalen");
    CStationApp app(argv[0], JoinCommandLine(argc, argv));
    app.InitInstance();
    return 0;
}
