#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/command_line_manners.h"
#include "app/program_texts.h"
#include "app/session_end.h"
#include "app/station_app.h"
#include "config/program_language.h"
#include "platform/linux/ini_profile_store.h"
#include "platform/system_error_text.h"

namespace orvalen {
namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// While the platform plugin starts, a display that cannot be reached ends the
// program with our line rather than an abort.
bool g_startingPlatform = false;
QtMessageHandler g_qtMessages = nullptr;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && g_startingPlatform) {
        const std::string line = Translate("orvalen", kNoDisplayLine);
        std::fprintf(stderr, "%s\n%s\n", message.toLocal8Bit().constData(), line.c_str());
        std::_Exit(1);
    }
    g_qtMessages(type, context, message);
}

int Run(int argc, char** argv) {
    SessionEnd sessionEnd;  // first: a logout from here on still saves

    // The language first: it speaks in --help already.
    const std::string programFile = argc > 0 ? argv[0] : "orvalen";
    std::string language;
    {
        IniProfileStore store(DefaultProfileFilePath(programFile));
        language = ProgramLanguage(store, ProcessLocaleEnvironment());
    }
    UseTextLookup(QtTextLookup(language));
    SetSystemMessagesLanguage(language);

    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (EarlyActionOf(args)) {
        case EarlyAction::Help:
            std::cout << HelpText(DefaultProfileFilePath(programFile).string());
            return 0;
        case EarlyAction::Version:
            std::cout << VersionText();
            return 0;
        case EarlyAction::Run:
            break;
    }
    if (!DisplayAvailable(args, Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),
                          Environment("WAYLAND_DISPLAY"))) {
        std::cerr << Translate("orvalen", kNoDisplayLine) << '\n';
        return 1;
    }

    g_qtMessages = qInstallMessageHandler(OnQtMessage);
    g_startingPlatform = true;
    QApplication qt(argc, argv);  // takes Qt's own options out of argv
    g_startingPlatform = false;
    QApplication::setApplicationName("orvalen");
    QGuiApplication::setDesktopFileName("org.orvalen.Orvalen");  // its menu entry
    // Qt's own texts (the file chooser's buttons) in the window's language.
    InstallQtOwnTexts(language);
    sessionEnd.Watch();
    CStationApp app(argv[0], JoinCommandLine(argc, argv));
    app.InitInstance();
    return 0;
}

}  // namespace
}  // namespace orvalen

int main(int argc, char** argv) {
    return orvalen::Run(argc, argv);
}
