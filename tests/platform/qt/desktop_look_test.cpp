// The windows under the desktop's font and the styles Debian ships: every
// text whole, every control as tall as the style needs, the compass square,
// and a window that fits the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <string>

#include "platform/qt/qt_widgets.h"
#include "probe_dialog.h"
#include "resources/templates.h"
#include "station/station_state.h"

using namespace orvalen;

namespace {

void ExpectRoomForEveryControl(const DialogTemplate& t, QtDialogHost& host) {
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        QWidget* w = host.Widget(ControlKey(t, i));
        SCOPED_TRACE("control " + std::to_string(i + 1) + " \"" + c.text + "\"");
        switch (c.kind) {
            case ControlKind::ComboBox:
                EXPECT_TRUE(ListShowsWholeItems(*qobject_cast<QComboBox*>(w))) << w->width();
                EXPECT_LE(w->sizeHint().height(), w->height());
                break;
            case ControlKind::Edit:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                EXPECT_LE(w->minimumSizeHint().height(), w->height());
                break;
            case ControlKind::PushButton:
            case ControlKind::DefPushButton:
                // The styles' own least width for a button (75 or 80 pixels)
                // is a habit, not room the text needs; that room is checked
                // with the other texts.
                if (c.resource == 0) {
                    EXPECT_LE(w->minimumSizeHint().height(), w->height());
                }
                break;
            case ControlKind::PictureBox:
                EXPECT_EQ(w->width(), w->height());
                break;
            default:
                break;
        }
    }
}

class EveryStyle : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!QStyleFactory::keys().contains(QString::fromLatin1(GetParam()), Qt::CaseInsensitive)) {
            GTEST_SKIP() << GetParam() << " is not installed";
        }
        m_before = QApplication::style()->name();
        QApplication::setStyle(QString::fromLatin1(GetParam()));
    }
    void TearDown() override {
        if (!m_before.isEmpty()) {
            QApplication::setStyle(m_before);
        }
    }

  private:
    QString m_before;
};

TEST_P(EveryStyle, EveryControlHasRoomForItsText) {
    for (const DialogTemplate* t : {&StationDialogTemplate(), &ConfigDialogTemplate()}) {
        ProbeDialog dialog(*t, [&](ProbeDialog&, QtDialogHost& host) {
            ExpectRoomForEveryControl(*t, host);
            if (t == &StationDialogTemplate()) {
                // The narrowest list draws its letter: some styles drop a text
                // that their padding leaves no room for.
                auto* list = qobject_cast<QComboBox*>(host.Widget(IDC_LOCAL_LAT_HEMI));
                list->setCurrentIndex(0);
                const QImage shown = list->grab().toImage();
                list->setCurrentIndex(-1);
                EXPECT_NE(shown, list->grab().toImage());
            }
            host.Window()->grab().save(QStringLiteral(ORVALEN_TEST_OUTPUT_DIR "/style_%1_%2.png")
                                           .arg(QString::fromLatin1(GetParam()))
                                           .arg(t->resourceId));
        });
        dialog.Run();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, EveryStyle,
                         ::testing::Values("Fusion", "Windows", "Adwaita", "Adwaita-Dark"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// The desktop's own proportional family at the template's size, not a fixed face.
TEST(DesktopLook, DialogFontIsTheDesktopsGeneralFamily) {
    const DialogTemplate& t = StationDialogTemplate();
    ProbeDialog dialog(t, [&](ProbeDialog&, QtDialogHost& host) {
        const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        EXPECT_EQ(host.Window()->font().family(), general.family());
        EXPECT_EQ(host.Window()->font().pointSize(), t.pointSize);
        EXPECT_EQ(host.Widget(IDC_LOCAL_LOCATOR)->font().family(), general.family());
    });
    dialog.Run();
}

// Too large for the screen: a smaller font first, then a scroll area; the
// controls stay the window's.
TEST(DesktopLook, WindowLargerThanTheScreenIsBroughtInside) {
    const DialogTemplate& t = StationDialogTemplate();
    ProbeDialog dialog(t, [&](ProbeDialog&, QtDialogHost& host) {
        const QSize full = host.Window()->size();
        const QSize smaller(full.width() * 9 / 10, full.height() * 9 / 10);
        host.FitInto(smaller);
        EXPECT_LT(host.Window()->font().pointSize(), t.pointSize);
        EXPECT_GE(host.Window()->font().pointSize(), 7);
        EXPECT_LE(host.Window()->width(), smaller.width());
        EXPECT_LE(host.Window()->height(), smaller.height());
        EXPECT_EQ(host.Window()->findChild<QScrollArea*>(), nullptr);
        ExpectRoomForEveryControl(t, host);

        host.FitInto(QSize(200, 100));
        EXPECT_GE(host.Window()->font().pointSize(), 7);
        EXPECT_EQ(host.Window()->size(), QSize(200, 100));
        ExpectRoomForEveryControl(t, host);
        auto* scroll = host.Window()->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        QWidget* locator = host.Widget(IDC_LOCAL_LOCATOR);
        EXPECT_EQ(locator->window(), host.Window());
        EXPECT_TRUE(scroll->widget()->isAncestorOf(locator));
        // Still the dialog's: typing and the focus reach it.
        host.SetFocus(IDC_CORR_LOCATOR);
        EXPECT_EQ(host.GetFocus(), IDC_CORR_LOCATOR);
        EXPECT_FALSE(host.Widget(IDC_LOCAL_LAT_DECIMAL)->isHidden());
    });
    dialog.Run();
}

// The keypad's decimal key types the comma; the main keyboard's full stop stays.
TEST(DesktopLook, KeypadDecimalKeyTypesTheComma) {
    ProbeDialog dialog(StationDialogTemplate(), [&](ProbeDialog&, QtDialogHost& host) {
        auto* edit = qobject_cast<QLineEdit*>(host.Widget(IDC_CORR_LAT_DECIMAL));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_4);
        QTest::keyClick(edit, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(edit, Qt::Key_5);
        QTest::keyClick(edit, Qt::Key_Period);
        EXPECT_EQ(edit->text(), QStringLiteral("4,5."));
    });
    dialog.Run();
}

}  // namespace
