// How the real widgets' events reach the dialog, and what the host's
// operations do to the widgets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <functional>
#include <utility>
#include <vector>

#include "platform/qt/qt_widgets.h"
#include "probe_dialog.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

using namespace orvalen;

namespace {

using Commands = std::vector<std::pair<int, int>>;

void Press(QtDialogHost& host, Qt::Key key) {
    QTest::keyClick(host.Widget(host.GetFocus()), key);
}

QLineEdit* Edit(QtDialogHost& host, int key) {
    return qobject_cast<QLineEdit*>(host.Widget(key));
}

// An edit and a default push button whose id is not OK's.
const DialogTemplate& DefaultButtonTemplate() {
    static const DialogTemplate t{
        900,
        "Essai",
        120,
        30,
        "MS Sans Serif",
        8,
        dlg::kSystemMenu,
        {
            {ControlKind::Edit, 500, "", 4, 4, 50, 12, ctl::kBorder | ctl::kTabStop},
            {ControlKind::DefPushButton, 77, "&Valider", 60, 4, 50, 14, ctl::kTabStop},
        }};
    return t;
}

// Kill-focus is a move to another control of the same window, by the user or
// the program. A control disabled while focused keeps the dialog's focus
// until it moves on.
TEST(QtHostRouting, KillFocusOnMovesWithinTheWindow) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        ASSERT_EQ(host.GetFocus(), 1000);
        host.SetFocus(1008);
        QTest::mouseClick(host.Widget(1017), Qt::LeftButton);
        EXPECT_EQ(host.GetFocus(), 1017);
        host.SetFocus(1020);  // a combo box reports no kill-focus
        host.SetFocus(1000);
        EXPECT_EQ(d.CommandsWith(EN_KILLFOCUS), (std::vector<int>{1000, 1008, 1017}));

        // Another window taking the focus and giving it back is no move.
        QWidget other;
        other.setWindowModality(Qt::ApplicationModal);  // else the dialog blocks it
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.close();
        host.Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.Window()));
        EXPECT_EQ(QApplication::focusWidget(), host.Widget(1000));
        EXPECT_EQ(d.CommandsWith(EN_KILLFOCUS).size(), 3u);

        host.SetEnabled(1000, false);
        EXPECT_EQ(host.GetFocus(), 1000);
        EXPECT_EQ(d.CommandsWith(EN_KILLFOCUS).size(), 3u);
        host.SetFocus(1008);
        EXPECT_EQ(d.CommandsWith(EN_KILLFOCUS), (std::vector<int>{1000, 1008, 1017, 1000}));
    });
    dialog.Run();
}

// A label's or group box's mnemonic moves the focus to the control after it;
// a button's clicks it.
TEST(QtHostRouting, MnemonicsOfLabelsGroupsAndButtons) {
    ProbeDialog dialog(ConfigDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        host.SetEnabled(1033, true);
        QTest::keyClick(host.Window(), Qt::Key_P, Qt::AltModifier);  // "Port &parallèle :"
        EXPECT_EQ(host.GetFocus(), 1030);
        QTest::keyClick(host.Window(), Qt::Key_R, Qt::AltModifier);  // "Sens &Rotation"
        EXPECT_EQ(host.GetFocus(), 1033);
        EXPECT_TRUE(d.commands.empty());
        QTest::keyClick(host.Window(), Qt::Key_A, Qt::AltModifier);  // "&Annuler"
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.Ended(); }));  // Qt clicks a moment later
    });
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    EXPECT_EQ(dialog.commands, (Commands{{IDCANCEL, BN_CLICKED}}));
}

TEST(QtHostRouting, SelectionChangeOnlyFromTheUser) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        host.SetCurSel(1020, 1);
        EXPECT_EQ(host.GetCurSel(1020), 1);
        EXPECT_EQ(host.GetText(1020), "S");
        host.SetCurSel(1020, 2);  // outside the list: nothing selected
        EXPECT_EQ(host.GetCurSel(1020), -1);
        EXPECT_TRUE(d.CommandsWith(CBN_SELCHANGE).empty());

        host.SetFocus(1021);
        Press(host, Qt::Key_Down);
        EXPECT_EQ(host.GetCurSel(1021), 0);
        EXPECT_EQ(d.CommandsWith(CBN_SELCHANGE), std::vector<int>{1021});
    });
    dialog.Run();
}

// An item's open text is what the open list measures and draws; the closed
// list, the item and GetText keep the port's name.
TEST(QtHostRouting, OpenListShowsTheDeviceClosedListTheName) {
    const QString open = QStringLiteral("COM1 — u-blox 7 (ttyACM0)");
    ProbeDialog dialog(ConfigDialogTemplate(), [&](ProbeDialog&, QtDialogHost& host) {
        host.SetCurSel(IDC_GPS_PORT, 1);
        host.SetOpenItemText(IDC_GPS_PORT, 1, ToUtf8(open));
        host.SetOpenItemText(IDC_GPS_PORT, 2, "COM2 — gpsd localhost");
        host.SetOpenItemText(IDC_GPS_PORT, 2, "");  // back to the name alone
        host.SetOpenItemText(IDC_GPS_PORT, 9, "hors de la liste");
        auto* list = dynamic_cast<FieldComboBox*>(host.Widget(IDC_GPS_PORT));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->OpenItemText(1), open);
        EXPECT_EQ(list->OpenItemText(2), QStringLiteral("COM2"));
        EXPECT_EQ(list->itemText(1), QStringLiteral("COM1"));
        EXPECT_EQ(list->currentText(), QStringLiteral("COM1"));
        EXPECT_EQ(host.GetText(IDC_GPS_PORT), "COM1");

        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        // The delegate measures each row by the text it draws.
        QStyleOptionViewItem option;
        option.initFrom(view);
        const auto rowWidth = [&](int row) {
            return view->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).width();
        };
        const QFontMetrics metrics(view->font());
        EXPECT_GT(rowWidth(1) - rowWidth(2),
                  metrics.horizontalAdvance(QStringLiteral("u-blox 7 (ttyACM0)")));
        EXPECT_GE(view->width(), metrics.horizontalAdvance(open));
        EXPECT_EQ(list->currentText(), QStringLiteral("COM1"));
        const QImage shot = view->window()->grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(ORVALEN_TEST_OUTPUT_DIR "/gps_ports_open.png")));
        list->hidePopup();
    });
    dialog.Run();
}

// Check boxes toggle themselves; radio buttons check themselves and clear
// the rest of their own group only.
TEST(QtHostRouting, ClicksCheckBoxesAndRadioGroups) {
    ProbeDialog station(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        host.SetEnabled(1001, true);
        QTest::mouseClick(host.Widget(1001), Qt::LeftButton);
        EXPECT_EQ(host.GetCheck(1001), 1);
        QTest::mouseClick(host.Widget(1001), Qt::LeftButton);
        EXPECT_EQ(host.GetCheck(1001), 0);
        QTest::mouseClick(host.Widget(1026), Qt::LeftButton);
        EXPECT_EQ(d.CommandsWith(BN_CLICKED), (std::vector<int>{1001, 1001, 1026}));
    });
    station.Run();

    ProbeDialog config(ConfigDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        for (int key : {1031, 1032, 1036, 1033, 1034}) {
            host.SetEnabled(key, true);
        }
        host.SetCheck(1034, 1);  // the program's own check reports nothing
        QTest::mouseClick(host.Widget(1031), Qt::LeftButton);
        QTest::mouseClick(host.Widget(1036), Qt::LeftButton);
        QTest::mouseClick(host.Widget(1036), Qt::LeftButton);  // stays checked
        QTest::mouseClick(host.Widget(1040), Qt::LeftButton);
        EXPECT_EQ(host.GetCheck(1031), 0);
        EXPECT_EQ(host.GetCheck(1032), 0);
        EXPECT_EQ(host.GetCheck(1036), 1);
        EXPECT_EQ(host.GetCheck(1033), 0);
        EXPECT_EQ(host.GetCheck(1034), 1);
        EXPECT_EQ(host.GetCheck(1039), 0);
        EXPECT_EQ(host.GetCheck(1040), 1);
        EXPECT_EQ(d.CommandsWith(BN_CLICKED), (std::vector<int>{1031, 1036, 1036, 1040}));
    });
    config.Run();
}

struct EnterCase {
    const char* name;
    const DialogTemplate& (*layout)();
    int focus;
    bool disableDefault;
    Commands expected;
    int result;
};

// Enter clicks a focused push button, else the default push button, else is
// the OK command with code 0 (which the base dialog takes as OK).
TEST(QtHostRouting, EnterKey) {
    const EnterCase cases[] = {
        {"edit, no default button", StationDialogTemplate, 1017, false, {{IDOK, 0}}, IDOK},
        {"focused push button", StationDialogTemplate, 1025, false, {{1025, 0}}, kScriptEnded},
        {"default push button", DefaultButtonTemplate, 500, false, {{77, 0}}, kScriptEnded},
        {"disabled default button", DefaultButtonTemplate, 500, true, {}, kScriptEnded},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeDialog run(c.layout(), [&](ProbeDialog& d, QtDialogHost& host) {
            host.SetFocus(c.focus);
            if (c.disableDefault) {
                host.SetEnabled(77, false);
            }
            d.commands.clear();
            Press(host, Qt::Key_Return);
            EXPECT_EQ(d.commands, c.expected);
            EXPECT_EQ(host.GetFocus(), c.focus);
        });
        EXPECT_EQ(run.Run(), c.result);
    }
}

// Escape and the close box are the cancel command, and closing reports no
// kill-focus of the focused edit; the dialog's destroy step still sees its
// widgets.
TEST(QtHostRouting, EscapeAndCloseBoxCancel) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        ProbeDialog dialog(StationDialogTemplate(), [&](ProbeDialog&, QtDialogHost& host) {
            ASSERT_EQ(host.GetFocus(), 1000);
            if (closeBox) {
                host.Window()->close();
            } else {
                Press(host, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(dialog.Run(), IDCANCEL);
        EXPECT_EQ(dialog.commands, (Commands{{IDCANCEL, 0}}));
        EXPECT_TRUE(dialog.widgetsAtDestroy);
    }
}

// The host delivers a notification at once, so the one caused inside an
// exchange is dropped and the one outside is not.
TEST(QtHostRouting, NotificationsDroppedDuringAnExchange) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        d.exchange = [&](DataExchange&) { host.SetFocus(1008); };
        ASSERT_EQ(host.GetFocus(), 1000);
        d.UpdateData(false);
        EXPECT_EQ(host.GetFocus(), 1008);
        EXPECT_TRUE(d.CommandsWith(EN_KILLFOCUS).empty());
        d.exchange = nullptr;
        host.SetFocus(1000);
        EXPECT_EQ(d.CommandsWith(EN_KILLFOCUS), std::vector<int>{1008});
    });
    dialog.Run();
}

// The limit counts characters; a longer text set by the program stays and
// can only shrink; a paste is cut to the limit; digit fields take digits.
TEST(QtHostRouting, TextLimitAndDigitsOnly) {
    ProbeDialog station(StationDialogTemplate(), [](ProbeDialog&, QtDialogHost& host) {
        QLineEdit* edit = Edit(host, 1000);
        host.SetText(1000, "JN18APXX");
        host.SetTextLimit(1000, 6);
        EXPECT_EQ(host.GetText(1000), "JN18APXX");
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Z);
        EXPECT_EQ(host.GetText(1000), "JN18APXX");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(host.GetText(1000), "JN18APX");

        edit->selectAll();
        edit->insert(QStringLiteral("IO91WMAB"));
        EXPECT_EQ(host.GetText(1000), "IO91WM");
        edit->selectAll();
        edit->insert(QString::fromUtf8("éèàçùô€"));
        EXPECT_EQ(host.GetText(1000), "éèàçùô");
        edit->selectAll();
        edit->insert(QString::fromUtf8("𝄞𝄞𝄞𝄞𝄞𝄞𝄞"));  // outside the 16-bit plane
        EXPECT_EQ(host.GetText(1000), "𝄞𝄞𝄞𝄞𝄞𝄞");
    });
    station.Run();

    ProbeDialog config(ConfigDialogTemplate(), [](ProbeDialog&, QtDialogHost& host) {
        host.SetEnabled(1037, true);
        host.SetFocus(1037);
        QTest::keyClicks(Edit(host, 1037), QStringLiteral("1a8 0"));
        EXPECT_EQ(host.GetText(1037), "180");
        host.SetText(1037, "abc");  // the program's own text is taken as it is
        EXPECT_EQ(host.GetText(1037), "abc");
    });
    config.Run();
}

QColor PixelOfBox(QtDialogHost& host, int x, int y) {
    return host.Widget(1019)->grab().toImage().pixelColor(x, y);
}

// The picture box keeps what was drawn; the window's painting reaches the
// dialog after show, after an invalidation (which paints the box plain) and
// after a restore from the task bar.
TEST(QtHostRouting, PaintingAndThePictureBox) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.paints == 1; }));
        EXPECT_EQ(host.BeginDraw(1000), nullptr);
        const PixelSize size = host.ClientSize(1019);
        EXPECT_EQ(size, (PixelSize{host.Widget(1019)->width(), host.Widget(1019)->height()}));
        {
            std::unique_ptr<Painter> painter = host.BeginDraw(1019);
            ASSERT_NE(painter, nullptr);
            EXPECT_EQ(painter->Size(), size);
            painter->SetPen({{0, 0, 0}, 10.0, PenCap::Round});
            painter->DrawLine(size.cx / 2, size.cy / 2, size.cx / 2, 0);
        }
        QTest::qWait(20);
        EXPECT_EQ(PixelOfBox(host, size.cx / 2, size.cy / 4), QColor(Qt::black));
        EXPECT_EQ(d.paints, 1);

        host.Invalidate(0, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.paints == 2; }));
        EXPECT_NE(PixelOfBox(host, size.cx / 2, size.cy / 4), QColor(Qt::black));

        host.Window()->showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.IsMinimized(); }));
        host.Window()->showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.paints == 3; }));
        EXPECT_FALSE(host.IsMinimized());
    });
    dialog.Run();
}

// A partial draw changes nothing outside its area, whatever it asks for
// (clearing, a clip, a line across the box); on a plain box it draws whole.
TEST(QtHostRouting, PartialDrawStaysInsideItsArea) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.paints == 1; }));
        const PixelSize size = host.ClientSize(1019);
        host.BeginPartialDraw(1019, {0, 0, 1, 1})->Clear({0, 0, 255});
        QTest::qWait(20);
        EXPECT_EQ(PixelOfBox(host, size.cx - 1, size.cy - 1), QColor(Qt::blue));
        {
            const std::unique_ptr<Painter> painter = host.BeginPartialDraw(1019, {10, 20, 30, 40});
            ASSERT_NE(painter, nullptr);
            painter->Clear({255, 0, 0});
            painter->SetClip({});
            painter->SetPen({{0, 255, 0}, 4.0, PenCap::Flat});
            painter->DrawLine(0, 35, size.cx - 1, 35);
        }
        QTest::qWait(20);
        const QImage box = host.Widget(1019)->grab().toImage();
        EXPECT_EQ(box.pixelColor(10, 20), QColor(Qt::red));
        EXPECT_EQ(box.pixelColor(29, 39), QColor(Qt::red));
        EXPECT_EQ(box.pixelColor(20, 35), QColor(Qt::green));
        for (const QPoint outside :
             {QPoint(9, 35), QPoint(30, 35), QPoint(20, 19), QPoint(20, 40)}) {
            EXPECT_EQ(box.pixelColor(outside), QColor(Qt::blue))
                << outside.x() << "," << outside.y();
        }
    });
    dialog.Run();
}

// An edit's frame drawn from the cache looks as the application's style draws
// it, in each state it passes through and back.
TEST(QtHostRouting, EditFramesFromTheCacheLookAsTheStyleDrawsThem) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.paints == 1; }));
        QLineEdit* edit = Edit(host, 1002);
        ASSERT_NE(edit->style(), QApplication::style());
        const auto asTheStyleDraws = [&] {
            QStyle* cached = edit->style();
            edit->setStyle(QApplication::style());
            QImage direct = edit->grab().toImage();
            edit->setStyle(cached);
            return direct;
        };
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"enabled", [&] { host.SetEnabled(1002, true); }},
            {"focused", [&] { host.SetFocus(1002); }},
            {"read-only", [&] { host.SetReadOnly(1002, true); }},
            {"disabled", [&] { host.SetEnabled(1002, false); }},
            {"enabled again",
             [&] {
                 host.SetEnabled(1002, true);
                 host.SetReadOnly(1002, false);
             }},
        };
        for (const auto& [state, step] : steps) {
            step();
            QTest::qWait(20);
            EXPECT_EQ(edit->grab().toImage(), asTheStyleDraws()) << state;
        }
    });
    dialog.Run();
}

// A number in an edit is laid out without shaping and looks as when shaped;
// any other text is shaped again.
TEST(QtHostRouting, NumbersLookTheSameUnshaped) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.paints == 1; }));
        QLineEdit* edit = Edit(host, 1002);
        const auto unshaped = [&] {
            return (edit->font().styleStrategy() & QFont::PreferNoShaping) != 0;
        };
        for (const char* number : {"0123456789", "45,39000", "-12,5", "1,625", "11", "584,3",
                                   "71,17", "-0,00001", "1.25", "444", "7777"}) {
            host.SetText(1002, number);
            ASSERT_TRUE(unshaped()) << number;
            const QFont glyphByGlyph = edit->font();
            const QImage plain = edit->grab().toImage();
            edit->setFont(QFont());
            EXPECT_EQ(plain, edit->grab().toImage()) << number;
            edit->setFont(glyphByGlyph);
        }
        host.SetText(1002, "JN03TJ");
        EXPECT_FALSE(unshaped());
        host.SetText(1002, "12");
        EXPECT_TRUE(unshaped());
        host.SetText(1002, "12 N");
        EXPECT_FALSE(unshaped());
    });
    dialog.Run();
}

// The program's text comes back over one the user typed, also when it is the
// text the program wrote before.
TEST(QtHostRouting, ProgramTextReplacesATypedOne) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.paints == 1; }));
        QLineEdit* edit = Edit(host, 1002);
        host.SetEnabled(1002, true);
        host.SetReadOnly(1002, false);
        host.SetText(1002, "48");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12"));
        ASSERT_EQ(host.GetText(1002), "12");
        host.SetText(1002, "48");
        EXPECT_EQ(host.GetText(1002), "48");

        QTest::keyClicks(edit, QStringLiteral("7"));
        host.SetText(1002, "48");
        EXPECT_EQ(host.GetText(1002), "48");
        QTest::keyClicks(edit, QStringLiteral("7"));
        edit->undo();  // back to what the program wrote
        host.SetText(1002, "48");
        EXPECT_EQ(host.GetText(1002), "48");
    });
    dialog.Run();
}

// Counts the paint events of every widget of a window.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            w->installEventFilter(this);
        }
    }
    int Of(QWidget* w) const { return m_counts.value(w); }
    int Total() const {
        int total = 0;
        for (const int n : m_counts) {
            total += n;
        }
        return total;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++m_counts[static_cast<QWidget*>(watched)];
        }
        return false;
    }

  private:
    QHash<QWidget*, int> m_counts;
};

// Writes that change nothing on screen leave every widget unpainted; a text
// that changes repaints its field, and the picture box repaints on demand
// only while what was drawn on it is not yet shown.
TEST(QtHostRouting, OnlyChangesRepaint) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog& d, QtDialogHost& host) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.paints == 1; }));
        host.SetText(1002, "48");
        host.SetText(1024, "12");
        host.SetCurSel(1020, 0);
        host.SetCheck(1001, 1);
        host.SetEnabled(1001, true);
        host.SetReadOnly(1002, true);
        QTest::qWait(50);
        const PaintCounter paints(host.Window());
        const int label = ControlKey(StationDialogTemplate(), 0);
        const std::string labelText = host.GetText(label);
        host.SetText(1002, "48");
        host.SetText(1024, "12");
        host.SetText(label, labelText);
        host.SetCurSel(1020, 0);
        host.SetCheck(1001, 1);
        host.SetEnabled(1001, true);
        host.SetReadOnly(1002, true);
        host.SetEnabled(1003, host.IsEnabled(1003));
        host.UpdateNow(1019);
        QTest::qWait(50);
        EXPECT_EQ(paints.Total(), 0);

        host.SetText(1002, "49");
        QTest::qWait(50);
        EXPECT_GE(paints.Of(host.Widget(1002)), 1);
        EXPECT_EQ(paints.Of(host.Widget(1003)), 0);
        EXPECT_EQ(paints.Of(host.Widget(1019)), 0);

        host.BeginDraw(1019)->Clear({0, 0, 0});
        host.UpdateNow(1019);  // what was drawn shows now, not later
        EXPECT_EQ(paints.Of(host.Widget(1019)), 1);
        EXPECT_EQ(PixelOfBox(host, 1, 1), QColor(Qt::black));
        QTest::qWait(50);
        const int shown = paints.Of(host.Widget(1019));
        host.UpdateNow(1019);
        EXPECT_EQ(paints.Of(host.Widget(1019)), shown);
    });
    dialog.Run();
}

// A group box repainted piece by piece (as a field over it changes) looks as
// when painted whole: the frame's corners and edges, its title, its inside.
TEST(QtHostRouting, GroupBoxPaintedInPiecesLooksWhole) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog&, QtDialogHost& host) {
        const DialogTemplate& t = StationDialogTemplate();
        QWidget* group = nullptr;
        for (std::size_t i = 0; i < t.controls.size() && group == nullptr; ++i) {
            if (t.controls[i].kind == ControlKind::GroupBox && !t.controls[i].text.empty()) {
                group = host.Widget(ControlKey(t, static_cast<int>(i)));
            }
        }
        ASSERT_NE(group, nullptr);
        const QImage whole = group->grab().toImage();
        const int w = group->width(), h = group->height();
        const QRect pieces[] = {{0, 0, 12, 12},        {w / 2, h - 3, 8, 3}, {w - 2, h / 2, 2, 6},
                                {w / 3, h / 3, 10, 8}, {4, 0, w / 2, 8},     {0, h / 2, 3, 5}};
        for (const QRect& piece : pieces) {
            QImage part(whole.size(), whole.format());
            part.fill(Qt::magenta);
            // The piece lands where it is in the whole.
            group->render(&part, piece.topLeft(), QRegion(piece));
            for (int y = piece.top(); y <= piece.bottom(); ++y) {
                for (int x = piece.left(); x <= piece.right(); ++x) {
                    ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y))
                        << x << "," << y << " in " << piece.x() << "," << piece.y();
                }
            }
        }
    });
    dialog.Run();
}

// Acts on the next modal window once it is shown.
void OnNextModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; })) {
            ADD_FAILURE() << "no modal window came";
            return;
        }
        act(QApplication::activeModalWidget());
    });
}

TEST(QtHostRouting, MessageBoxAndNestedDialogOverTheOwner) {
    ProbeDialog dialog(StationDialogTemplate(), [](ProbeDialog&, QtDialogHost& host) {
        bool seen = false;
        OnNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Attention"));
            EXPECT_EQ(box->text(), QStringLiteral("<b>jn03tj</b>"));
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->parentWidget(), host.Window());
            ASSERT_EQ(box->buttons().size(), 1);
            EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
            box->buttons().front()->click();
        });
        EXPECT_EQ(host.MessageBox("<b>jn03tj</b>", "Attention", BoxIcon::Exclamation), IDOK);
        EXPECT_TRUE(seen);

        ProbeDialog about(AboutBoxTemplate(), [&](ProbeDialog&, QtDialogHost& inner) {
            EXPECT_EQ(inner.Window()->parentWidget(), host.Window());
            EXPECT_EQ(QApplication::activeModalWidget(), inner.Window());
            EXPECT_EQ(inner.GetFocus(), IDOK);
            Press(inner, Qt::Key_Return);
        });
        EXPECT_EQ(about.Run(&host), IDOK);
        EXPECT_EQ(about.commands, (Commands{{IDOK, BN_CLICKED}}));
        EXPECT_EQ(QApplication::activeModalWidget(), host.Window());
        EXPECT_EQ(host.GetFocus(), 1000);
    });
    dialog.Run();
    EXPECT_TRUE(dialog.CommandsWith(EN_KILLFOCUS).empty());
}

TEST(QtHostRouting, OpenFileChooser) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const FileFilter filter{"Enhanced Meta File (*.emf)", "*.emf"};
    ProbeDialog dialog(ConfigDialogTemplate(), [&](ProbeDialog&, QtDialogHost& host) {
        OnNextModal([&](QWidget* w) {
            auto* chooser = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->nameFilters(), QStringList{"Enhanced Meta File (*.emf)"});
            EXPECT_EQ(chooser->defaultSuffix(), QStringLiteral("emf"));
            EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(chooser->fileMode(), QFileDialog::AnyFile);
            chooser->setDirectory(folder.path());
            chooser->selectFile(QStringLiteral("nouveau"));  // no such file yet
            static_cast<QDialog*>(chooser)->accept();
        });
        std::string path = "inchangé";
        ASSERT_TRUE(host.ChooseOpenFile(filter, "emf", path));
        EXPECT_EQ(path, QDir(folder.path()).filePath("nouveau.emf").toStdString());

        OnNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        path = "inchangé";
        EXPECT_FALSE(host.ChooseOpenFile(filter, "emf", path));
        EXPECT_EQ(path, "inchangé");
    });
    dialog.Run();
}

}  // namespace

// A window-wide shortcut clicks its button from any field and while one of the
// window's boxes is open; a disabled button stays still.
TEST(QtHostRouting, AppShortcutActsWhileABoxIsOpen) {
    ProbeDialog dialog(DefaultButtonTemplate(), [](ProbeDialog& probe, QtDialogHost& host) {
        host.SetAppShortcut("F12", 77);
        host.SetToolTip(77, "Arrête");
        EXPECT_EQ(host.Widget(77)->toolTip(), QStringLiteral("Arrête"));
        QTest::keyClick(host.Widget(500), Qt::Key_F12);
        EXPECT_EQ(probe.CommandsWith(BN_CLICKED), std::vector<int>{77});
        bool pressed = false;
        OnNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_F12);
            pressed = probe.CommandsWith(BN_CLICKED).size() == 2;
            box->buttons().front()->click();
        });
        host.MessageBox("Le rotateur ne répond pas.", "Commande moteur", BoxIcon::Warning);
        EXPECT_TRUE(pressed);
        host.SetEnabled(77, false);
        QTest::keyClick(host.Widget(500), Qt::Key_F12);
        EXPECT_EQ(probe.CommandsWith(BN_CLICKED).size(), 2u);
    });
    dialog.Run();
}
