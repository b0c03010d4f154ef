// Text rendering needs a GUI application object when Qt is in the build.
#include <gtest/gtest.h>

#ifdef ORVALEN_COMPASS_QT
#include <QGuiApplication>
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#ifdef ORVALEN_COMPASS_QT
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
