/*
 * Builds the concrete back ends for one run, hands them to the main window in a single
 * StationServices, runs the window modally and saves its settings afterwards. The back ends are
 * all locals of InitInstance, so they live exactly as long as that call.
 */
#include "app/station_app.h"

#include <utility>

#include "gps/gps_port_opener.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "platform/linux/ini_profile_store.h"
#include "platform/linux/lpt_ports.h"
#include "platform/linux/parallel_port.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/tcp_stream.h"
#include "platform/linux/udp_socket.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/qt/qt_dialog_system.h"
#include "resources/pictures.h"
#include "window/station_dlg.h"

namespace orvalen {

CStationApp::CStationApp(std::string programFile, std::string commandLine)
    : m_programFile(std::move(programFile)), m_commandLine(std::move(commandLine)) {}

void CStationApp::InitInstance() {
    // The numbers the window shows and reads use the separator of its
    // language (platform/number_text.h), so the process locale is left as it
    // is: the GPS reader's own scanner never depends on it either.
    IniProfileStore store(DefaultProfileFilePath(m_programFile));
    // The order of these locals matters: they are destroyed in reverse, so the window, declared
    // last, goes before the back ends it was given, and the port openers go before the store they
    // were built from.
    QtDialogSystem dialogs(&PictureResource);
    TermiosPortOpener serialDevices(store);
    TcpStreamConnector networkStreams;
    GpsPortOpener gpsPorts(store, serialDevices, networkStreams);
    EventfdWakeEvent wake;
    const std::array<std::string, 3> lptTargets = ResolveLptPorts(store);
    LinuxParallelPortOpener parallelPorts(lptTargets);
    UdpSocketOpener datagramSockets;
    EventfdWakeEvent dxWake;
    HamlibRotatorFactory rotators;
    StationServices services{dialogs,          store,   gpsPorts,  wake,      parallelPorts,
                             &datagramSockets, &dxWake, &rotators, lptTargets};
    services.mapCardsOffThread = true;
    CStationDlg window(services, m_commandLine);
    window.DoModal();
    // Reached only once DoModal has returned, so whatever ends the program has to close the
    // dialog, as SessionEnd does, rather than exit the process.
    window.SaveSettings();
}

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    // Starts at 1 to leave out the program's name; with no further arguments the result is empty.
    // The caller passes argc and argv after QApplication has removed Qt's own options, so those do
    // not appear in the line.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

}  // namespace orvalen
