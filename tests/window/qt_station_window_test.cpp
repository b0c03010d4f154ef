// The main window as a user meets it: the real widgets driven by real key and
// mouse events, the settings in an INI file, a GPS receiver on a
// pseudo-terminal and the rotator on a plain file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/ini_profile_store.h"
#include "platform/linux/lpt_ports.h"
#include "platform/linux/parallel_port.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/udp_socket.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_dialog_system.h"
#include "resources/pictures.h"
#include "resources/templates.h"
#include "tests/dx/status_datagram.h"
#include "tests/dx/udp_helpers.h"
#include "tests/gps/nmea_text.h"
#include "tests/gps/pty_helpers.h"
#include "window/station_dlg.h"

using namespace orvalen;

namespace {

namespace fs = std::filesystem;

// Long enough for a loaded machine; a window that gets stuck fails instead.
constexpr int kPatienceMs = 10000;
constexpr int kRunPatienceMs = 30000;
constexpr int kPollMs = 5;

// The settings every run starts from: the compass picture of the sources.
const std::string kCompassSettings =
    "[Compas]\nImage=" ORVALEN_SOURCE_DIR "/resources/mobile.emf\n";
// Without this the reader would open the machine's own COM1.
constexpr const char* kNoGpsPort = "[GPS]\nPort=0\n";
const std::vector<std::string> kNoBoxes;

// The focus only moves in the active window. QWindow counts a dialog as
// active while its owner is, so the widgets' own notion is asked.
bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; },
                           kPatienceMs);
}

QtDialogHost& QtHostOf(const Dialog& dialog) {
    return dynamic_cast<QtDialogHost&>(dialog.Host());
}

// Runs `action` once from the event loop when the dialog's window is shown
// and active, while this object lives. A window that never shows is a
// failure, and the modal window in the way is then closed so the run ends.
class WhenShown {
  public:
    WhenShown(const Dialog& dialog, std::function<void(QtDialogHost&)> action)
        : m_deadline(kPatienceMs) {
        QObject::connect(&m_poll, &QTimer::timeout, [this, &dialog, action = std::move(action)] {
            if (dialog.HasWindow() && QtHostOf(dialog).Window()->isVisible()) {
                m_poll.stop();
                QtDialogHost& host = QtHostOf(dialog);
                EXPECT_TRUE(WaitUntilActive(host.Window()));
                action(host);
            } else if (m_deadline.hasExpired()) {
                m_poll.stop();
                ADD_FAILURE() << "the dialog " << dialog.Layout().resourceId << " never showed";
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->close();
                }
            }
        });
        m_poll.start(kPollMs);
    }

  private:
    QTimer m_poll;
    QDeadlineTimer m_deadline;
};

// Every message box that shows is noted and answered, so that an unexpected
// one fails the test instead of blocking it. A run that outlasts its
// patience fails too, and its modal windows are closed until it ends.
class Watchdog {
  public:
    Watchdog() : m_deadline(kRunPatienceMs) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box != nullptr && box->isVisible()) {
                    m_boxes.push_back((box->windowTitle() + ": " + box->text()).toStdString());
                    box->button(QMessageBox::Ok)->click();
                }
            }
            if (m_deadline.hasExpired()) {
                if (!m_expired) {
                    m_expired = true;
                    ADD_FAILURE() << "the run outlasted its patience";
                }
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->close();
                }
            }
        });
        m_poll.start(kPollMs);
    }
    const std::vector<std::string>& Boxes() const { return m_boxes; }

  private:
    QTimer m_poll;
    QDeadlineTimer m_deadline;
    bool m_expired = false;
    std::vector<std::string> m_boxes;
};

void Click(QtDialogHost& host, int key) {
    QTest::mouseClick(host.Widget(key), Qt::LeftButton);
}

// Clicks into the field, selects its whole text and types over it.
void TypeInto(QtDialogHost& host, int key, const char* text) {
    QWidget* edit = host.Widget(key);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// A key pressed where the keyboard focus is.
void Press(QtDialogHost& host, Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : host.Window(), key);
}

void Save(QtDialogHost& host, const char* name) {
    EXPECT_TRUE(host.Window()->grab().save(
        QStringLiteral(ORVALEN_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

using Shown = std::vector<std::pair<int, const char*>>;

void ExpectShown(const QtDialogHost& host, const Shown& texts) {
    for (const auto& [key, text] : texts) {
        EXPECT_EQ(host.GetText(key), text) << "control " << key;
    }
}

// The point halfway along a needle pointing at `degrees` on the box image.
QPoint NeedleMiddle(const QImage& box, double degrees) {
    const double a = degrees * M_PI / 180.0;
    const double halfLength = 0.375 / 2;  // the tip lies at 3/8 of the width and height
    return {static_cast<int>(box.width() / 2 + std::sin(a) * halfLength * box.width()),
            static_cast<int>(box.height() / 2 - std::cos(a) * halfLength * box.height())};
}

bool IsBlack(const QImage& image, QPoint p) {
    return (image.pixel(p) & 0xFFFFFFu) == 0;
}

class LiveStationWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvalen-qt-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path SettingsFile() const { return m_dir / "orvalen.ini"; }
    void WriteSettings(const std::string& ini) {
        std::ofstream(SettingsFile()) << kCompassSettings << ini;
    }
    int StoredInt(const char* section, const char* entry) {
        IniProfileStore store(SettingsFile());
        return static_cast<int>(store.GetProfileInt(section, entry, -99));
    }

    // Runs the main window on the real back ends; `script` acts on it once it
    // is shown, and Escape then closes it unless the script did.
    void Run(const std::function<void(CStationDlg&, QtDialogHost&)>& script) {
        IniProfileStore store(SettingsFile());
        QtDialogSystem dialogs(&PictureResource);
        TermiosPortOpener serialPorts(store);
        EventfdWakeEvent wake;
        // None of the machine's own parallel ports: only what the settings map.
        LinuxParallelPortOpener parallelPorts(
            ResolveLptPorts(store, m_dir / "no-proc", m_dir / "no-dev"));
        UdpSocketOpener datagramSockets;
        EventfdWakeEvent dxWake;
        const Watchdog watchdog;
        {
            CStationDlg window(
                {dialogs, store, serialPorts, wake, parallelPorts, &datagramSockets, &dxWake}, "");
            const WhenShown run(window, [&](QtDialogHost& host) {
                script(window, host);
                if (!host.Ended()) {
                    Press(host, Qt::Key_Escape);
                }
            });
            window.DoModal();
            window.SaveSettings();
        }
        m_boxes = watchdog.Boxes();
    }

    // Opens the configuration dialog from its button and runs `script` on it.
    static void Configure(CStationDlg& window, QtDialogHost& host,
                          const std::function<void(QtDialogHost&)>& script) {
        const WhenShown config(window.m_config, [&script](QtDialogHost& dialog) {
            script(dialog);
            // A script that stopped at a failed assertion leaves it open.
            if (!dialog.Ended()) {
                dialog.Window()->close();
            }
        });
        Click(host, IDC_CONFIG_BUTTON);
        EXPECT_FALSE(window.m_config.HasWindow()) << "the configuration dialog is still open";
        // A window manager gives the activation back to the main window; the
        // offscreen platform leaves no window active.
        host.Window()->activateWindow();
        EXPECT_TRUE(WaitUntilActive(host.Window()));
    }

    fs::path m_dir;
    std::vector<std::string> m_boxes;
};

TEST_F(LiveStationWindow, TypedCorrespondentLocatorShowsPositionBearingsAndNeedle) {
    WriteSettings(kNoGpsPort);
    QImage before;
    QImage after;
    Run([&](CStationDlg&, QtDialogHost& host) {
        ASSERT_EQ(host.GetText(IDC_CORR_LOCATOR), "JN08WV");
        before = host.Widget(IDC_COMPASS_BOX)->grab().toImage();

        TypeInto(host, IDC_CORR_LOCATOR, "jn03tj");
        Press(host, Qt::Key_Tab);

        EXPECT_EQ(host.GetFocus(), IDC_CORR_LAT_DEG);
        // Rewritten by the recomputation, the field tabbed into stays wholly
        // selected, so that typing replaces its value.
        const auto* degrees = static_cast<QLineEdit*>(host.Widget(IDC_CORR_LAT_DEG));
        EXPECT_EQ(degrees->selectedText(), QStringLiteral("43"));
        ExpectShown(host, {{IDC_CORR_LOCATOR, "JN03TJ"},
                           {IDC_CORR_LAT_DEG, "43"},
                           {IDC_CORR_LAT_MIN, "23"},
                           {IDC_CORR_LAT_SEC, "45"},
                           {IDC_CORR_LAT_HEMI, "N"},
                           {IDC_CORR_LAT_DECIMAL, "43,39597"},
                           {IDC_CORR_LON_DEG, "1"},
                           {IDC_CORR_LON_MIN, "37"},
                           {IDC_CORR_LON_SEC, "30"},
                           {IDC_CORR_LON_HEMI, "E"},
                           {IDC_CORR_LON_DECIMAL, "1,62500"},
                           {IDC_DISTANCE, "584,3"},
                           {IDC_TRUE_AZIMUTH, "183"},
                           {IDC_RELATIVE_AZIMUTH, "183"},
                           {IDC_REVERSE_AZIMUTH, "3"}});
        after = host.Widget(IDC_COMPASS_BOX)->grab().toImage();
        Save(host, "corr_locator_typed");
    });
    ASSERT_FALSE(after.isNull());
    EXPECT_NE(before, after);
    // The needle left 336° (JN08WV) for 183°.
    EXPECT_TRUE(IsBlack(before, NeedleMiddle(before, 336)));
    EXPECT_TRUE(IsBlack(after, NeedleMiddle(after, 183)));
    EXPECT_FALSE(IsBlack(after, NeedleMiddle(after, 336)));
    EXPECT_EQ(m_boxes, kNoBoxes);
}

// What the screen shows of the compass box: the window's backing store, not
// a fresh rendering of the widget.
QImage ShownCompass(QtDialogHost& host) {
    QWidget* box = host.Widget(IDC_COMPASS_BOX);
    const QPoint at = box->mapTo(host.Window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(host.Window()->winId(), at.x(), at.y(), box->width(), box->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Between the window's own paintings only the needle's old and new places are
// drawn and shown again: after many moves, in every direction and over both
// ends of the card, the screen shows what a whole painting shows.
TEST_F(LiveStationWindow, NeedleMovedPieceByPieceLooksAsWhenPaintedWhole) {
    WriteSettings(kNoGpsPort);
    QImage moved;
    QImage whole;
    Run([&](CStationDlg&, QtDialogHost& host) {
        for (const char* heading : {"0", "1", "93", "181", "182", "270", "359", "45", "12"}) {
            TypeInto(host, IDC_MOBILE_AZIMUTH, heading);
            Press(host, Qt::Key_Return);
            ASSERT_EQ(host.GetText(IDC_MOBILE_AZIMUTH), heading);
        }
        QTest::qWait(50);
        moved = ShownCompass(host);
        host.Invalidate(0, true);
        QTest::qWait(50);
        whole = ShownCompass(host);
    });
    ASSERT_FALSE(moved.isNull());
    // The last heading, 12°, leaves the needle at 336 - 12 = 324°.
    EXPECT_TRUE(IsBlack(whole, NeedleMiddle(whole, 324)));
    EXPECT_EQ(moved, whole);
    EXPECT_EQ(m_boxes, kNoBoxes);
}

// The local station's fields that a receiver drives.
constexpr int kGpsLockedEdits[] = {IDC_LOCAL_LOCATOR, IDC_LOCAL_LAT_DECIMAL, IDC_LOCAL_LAT_DEG,
                                   IDC_LOCAL_LAT_MIN, IDC_LOCAL_LAT_SEC,     IDC_LOCAL_LON_DECIMAL,
                                   IDC_LOCAL_LON_DEG, IDC_LOCAL_LON_MIN,     IDC_LOCAL_LON_SEC,
                                   IDC_MOBILE_AZIMUTH};

TEST_F(LiveStationWindow, ReceiverOnSerialPortDrivesTheLocalStation) {
    Pty receiver;
    ASSERT_TRUE(receiver.Ok());
    WriteSettings("[GPS]\nPort=1\n[Ports]\nCOM1=" + receiver.SlavePath() + "\n");
    Run([&](CStationDlg&, QtDialogHost& host) {
        // Awaiting fix.
        EXPECT_FALSE(host.IsEnabled(IDC_GPS_CHECK));
        EXPECT_EQ(host.GetCheck(IDC_GPS_CHECK), 0);
        EXPECT_TRUE(host.IsEnabled(IDC_LOCAL_LOCATOR));
        EXPECT_EQ(host.GetFocus(), IDC_LOCAL_LOCATOR);

        ASSERT_TRUE(receiver.WaitUntilOpenedRaw());
        // Whole minutes and seconds: only the fixed form shows the zeros.
        ASSERT_TRUE(receiver.Write(
            Sentence("GPRMC,120000.00,A,4523.4000,N,00612.0000,E,12.0,90.0,150624,,,A")));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return host.GetCheck(IDC_GPS_CHECK) == 1; }, kPatienceMs));

        EXPECT_TRUE(host.Widget(IDC_GPS_CHECK)->isEnabled());
        for (const int key : kGpsLockedEdits) {
            auto* edit = qobject_cast<QLineEdit*>(host.Widget(key));
            ASSERT_NE(edit, nullptr);
            EXPECT_FALSE(edit->isEnabled()) << "control " << key;
            EXPECT_TRUE(edit->isReadOnly()) << "control " << key;
        }
        EXPECT_FALSE(host.Widget(IDC_LOCAL_LAT_HEMI)->isEnabled());
        EXPECT_FALSE(host.Widget(IDC_LOCAL_LON_HEMI)->isEnabled());
        EXPECT_EQ(host.GetFocus(), IDC_CORR_LOCATOR);
        EXPECT_EQ(QApplication::focusWidget(), host.Widget(IDC_CORR_LOCATOR));
        ExpectShown(host, {{IDC_LOCAL_LOCATOR, "JN35CJ"},
                           {IDC_LOCAL_LAT_DEG, "45"},
                           {IDC_LOCAL_LAT_MIN, "23"},
                           {IDC_LOCAL_LAT_SEC, "24"},
                           {IDC_LOCAL_LAT_HEMI, "N"},
                           {IDC_LOCAL_LAT_DECIMAL, "45,39000"},
                           {IDC_LOCAL_LON_DEG, "6"},
                           {IDC_LOCAL_LON_MIN, "12"},
                           {IDC_LOCAL_LON_SEC, "0"},
                           {IDC_LOCAL_LON_HEMI, "E"},
                           {IDC_LOCAL_LON_DECIMAL, "6,20000"},
                           {IDC_MOBILE_AZIMUTH, "90"},
                           {IDC_DISTANCE, "508,4"},
                           {IDC_TRUE_AZIMUTH, "322"},
                           {IDC_RELATIVE_AZIMUTH, "232"},
                           {IDC_REVERSE_AZIMUTH, "138"},
                           {IDC_CORR_LOCATOR, "JN08WV"}});
        Save(host, "gps_first_fix");

        // The window follows the next fix; the distance keeps its one decimal.
        ASSERT_TRUE(receiver.Write(
            Sentence("GPRMC,120001.00,A,4530.0000,N,00630.0000,E,12.0,45.4,150624,,,A")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.GetText(IDC_LOCAL_LOCATOR) == "JN35GM"; },
                                    kPatienceMs));
        ExpectShown(host, {{IDC_LOCAL_LAT_DECIMAL, "45,50000"},
                           {IDC_LOCAL_LON_DECIMAL, "6,50000"},
                           {IDC_MOBILE_AZIMUTH, "45"},
                           {IDC_DISTANCE, "514,0"},
                           {IDC_RELATIVE_AZIMUTH, "274"}});
    });
    EXPECT_EQ(m_boxes, kNoBoxes);
}

TEST_F(LiveStationWindow, DecimalFormChosenInConfigurationShowsOnlyDecimalFields) {
    WriteSettings(kNoGpsPort);
    const DialogTemplate& layout = StationDialogTemplate();
    Run([&](CStationDlg& window, QtDialogHost& host) {
        Configure(window, host, [](QtDialogHost& config) {
            Click(config, IDC_COORD_DECIMAL);
            EXPECT_EQ(config.GetCheck(IDC_COORD_DMS), 0);
            Save(config, "configuration_decimal");
            Click(config, IDOK);
        });
        // Each coordinate line: degrees, "°", minutes, "'", seconds, the
        // decimal edit, the unit label, the hemisphere box.
        for (const int first :
             {IDC_LOCAL_LAT_DEG, IDC_LOCAL_LON_DEG, IDC_CORR_LAT_DEG, IDC_CORR_LON_DEG}) {
            const int start = ControlIndex(layout, first);
            ASSERT_GE(start, 0);
            for (int i = 0; i < 8; ++i) {
                const int key = ControlKey(layout, static_cast<std::size_t>(start + i));
                EXPECT_EQ(host.Widget(key)->isVisible(), i >= 5)
                    << "line " << first << " item " << i;
            }
            EXPECT_EQ(host.GetText(ControlKey(layout, static_cast<std::size_t>(start + 6))), "°");
        }
        ExpectShown(host, {{IDC_LOCAL_LAT_DECIMAL, "48,64597"}, {IDC_CORR_LON_DECIMAL, "1,87500"}});
        Save(host, "decimal_form");
    });
    EXPECT_EQ(StoredInt("Config", "Coord"), 1);
    EXPECT_EQ(m_boxes, kNoBoxes);
}

TEST_F(LiveStationWindow, RotatorPortChosenInConfigurationGetsTheNextComputation) {
    const fs::path rotator = m_dir / "rotator";
    std::ofstream{rotator};  // NOLINT(bugprone-unused-raii): makes the empty file
    WriteSettings(std::string(kNoGpsPort) + "[Ports]\nLPT1=" + rotator.string() + "\n");
    Run([&](CStationDlg& window, QtDialogHost& host) {
        Configure(window, host, [](QtDialogHost& config) {
            EXPECT_EQ(config.GetFocus(), IDC_BROWSE_COMPASS);
            EXPECT_FALSE(config.Widget(IDC_STOP_SOUTH)->isEnabled());
            Press(config, Qt::Key_Tab);
            ASSERT_EQ(config.GetFocus(), IDC_MOTOR_PORT);
            Press(config, Qt::Key_Down);
            EXPECT_EQ(config.GetText(IDC_MOTOR_PORT), "LPT1 (378)");
            // The stored stop, 180, and the stored sense, "Inverse".
            for (const int key : {IDC_STOP_NORTH, IDC_STOP_SOUTH, IDC_STOP_OTHER,
                                  IDC_ROTATION_CLOCKWISE, IDC_ROTATION_INVERSE}) {
                EXPECT_TRUE(config.Widget(key)->isEnabled()) << "control " << key;
            }
            EXPECT_EQ(config.GetCheck(IDC_STOP_SOUTH), 1);
            EXPECT_EQ(config.GetCheck(IDC_ROTATION_INVERSE), 1);
            EXPECT_FALSE(config.Widget(IDC_STOP_AZIMUTH)->isEnabled());
            Save(config, "configuration_lpt1");
            Click(config, IDOK);
        });
        // Closing the dialog computes nothing.
        EXPECT_EQ(fs::file_size(rotator), 0u);

        TypeInto(host, IDC_MOBILE_AZIMUTH, "90");
        Press(host, Qt::Key_Return);
        EXPECT_EQ(host.GetFocus(), IDC_MOBILE_AZIMUTH);
        EXPECT_EQ(host.GetText(IDC_RELATIVE_AZIMUTH), "246");
    });
    std::ifstream written(rotator, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(written), {}};
    // Stop 180 and relative azimuth 246: (426 × 256 / 360) mod 256 = 46, negated: 210.
    EXPECT_EQ(bytes, std::string(1, static_cast<char>(210)));
    EXPECT_EQ(StoredInt("Moteur", "Port"), 1);
    EXPECT_EQ(m_boxes, kNoBoxes);
}

}  // namespace

TEST_F(LiveStationWindow, CorrespondentFollowsWsjtXButNotWhileTheUserTypesInIt) {
    const int port = test::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    WriteSettings(std::string(kNoGpsPort) + "[WSJT]\nPort=" + std::to_string(port) + "\n");
    Run([&](CStationDlg&, QtDialogHost& host) {
        const auto report = [port](const char* grid) {
            ASSERT_TRUE(test::SendDatagram(INADDR_LOOPBACK, port, test::StatusDatagram(grid)));
        };
        const auto shows = [&host](const char* locator) {
            return QTest::qWaitFor([&] { return host.GetText(IDC_CORR_LOCATOR) == locator; },
                                   kPatienceMs);
        };
        // The listener binds on its own thread: report until it is heard.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                report("IO91WM");
                return host.GetText(IDC_CORR_LOCATOR) == "IO91WM";
            },
            kPatienceMs));
        EXPECT_EQ(host.GetText(IDC_CORR_LAT_DEG), "51");

        TypeInto(host, IDC_CORR_LOCATOR, "jn03t");
        report("FN31PR");
        QTest::qWait(300);
        EXPECT_EQ(host.GetText(IDC_CORR_LOCATOR), "jn03t");
        EXPECT_EQ(host.GetText(IDC_CORR_LAT_DEG), "51");
        QTest::keyClicks(host.Widget(IDC_CORR_LOCATOR), QStringLiteral("j"));
        Press(host, Qt::Key_Tab);
        EXPECT_EQ(host.GetText(IDC_CORR_LOCATOR), "JN03TJ");
        QTest::qWait(100);
        EXPECT_EQ(host.GetText(IDC_CORR_LOCATOR), "JN03TJ");

        report("KP20");
        EXPECT_TRUE(shows("KP20LL"));
        EXPECT_EQ(host.GetText(IDC_CORR_LAT_DEG), "60");
    });
    EXPECT_EQ(m_boxes, kNoBoxes);
}

// Red as the map's dot and the card's N are red.
bool IsRed(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}

bool AnyRedAround(const QImage& image, QPoint p, int reach) {
    for (int y = p.y() - reach; y <= p.y() + reach; ++y) {
        for (int x = p.x() - reach; x <= p.x() + reach; ++x) {
            if (image.valid(x, y) && IsRed(image.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// A point at `share` of the half-width and half-height from the centre, at
// `degrees` clockwise from the top.
QPoint Polar(const QImage& box, double degrees, double share) {
    const double a = degrees * M_PI / 180.0;
    return {static_cast<int>(box.width() / 2.0 * (1 + share * std::sin(a))),
            static_cast<int>(box.height() / 2.0 * (1 - share * std::cos(a)))};
}

TEST_F(LiveStationWindow, MapCardTurnsWithTheHeadingOnTheRealWidgets) {
    WriteSettings(std::string("Carte=2\n") + kNoGpsPort);
    QImage box;
    Run([&](CStationDlg&, QtDialogHost& host) {
        TypeInto(host, IDC_CORR_LOCATOR, "PM95UQ");
        Press(host, Qt::Key_Tab);
        TypeInto(host, IDC_MOBILE_AZIMUTH, "90");
        Press(host, Qt::Key_Tab);
        ASSERT_EQ(host.GetText(IDC_TRUE_AZIMUTH), "33");
        ASSERT_EQ(host.GetText(IDC_RELATIVE_AZIMUTH), "303");
        box = host.Widget(IDC_COMPASS_BOX)->grab().toImage();
        Save(host, "map_card_heading_up");
    });
    ASSERT_FALSE(box.isNull());
    // The dot at 9,739.9 km of the whole world's 20,004.5, on the map's disc
    // (0.82 of the half-side), where the needle points.
    const double dotShare = 9739.9 / 20004.5 * 0.82;
    EXPECT_TRUE(AnyRedAround(box, Polar(box, 303, dotShare), 1));
    // The needle, with the path drawn along its middle.
    const QPoint middle = NeedleMiddle(box, 303);
    EXPECT_TRUE(IsBlack(box, middle) || IsRed(box.pixel(middle)));
    // Heading east, the card's N has turned to the left.
    EXPECT_TRUE(AnyRedAround(box, Polar(box, 270, 0.91), 4));
    EXPECT_FALSE(AnyRedAround(box, Polar(box, 0, 0.91), 4));
    EXPECT_EQ(m_boxes, kNoBoxes);
}
