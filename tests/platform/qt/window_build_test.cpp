// The real windows built from the program's three templates.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <string>
#include <tuple>

#include "platform/qt/control_text.h"
#include "probe_dialog.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "resources/translations.h"

using namespace orvalen;

namespace {

std::string Utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// What a label shows once Qt has taken its mnemonic, if any.
std::string Shown(const QLabel& label) {
    return label.buddy() != nullptr ? StripMnemonic(Utf8(label.text())) : Utf8(label.text());
}

void ExpectWidgetMatches(const ControlTemplate& c, QWidget* w, const DialogUnits& units) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->isEnabled(), !(c.style & ctl::kDisabled));
    if (c.kind == ControlKind::PictureBox) {
        // Square, centred in its template rectangle.
        const QRect box(units.X(c.x), units.Y(c.y), units.X(c.x + c.cx) - units.X(c.x),
                        units.Y(c.y + c.cy) - units.Y(c.y));
        EXPECT_EQ(w->width(), std::min(box.width(), box.height()));
        EXPECT_EQ(w->height(), w->width());
        EXPECT_LE(std::abs(w->geometry().center().x() - box.center().x()), 1);
        EXPECT_LE(std::abs(w->geometry().center().y() - box.center().y()), 1);
        return;
    }
    EXPECT_EQ(w->x(), units.X(c.x));
    EXPECT_EQ(w->y(), units.Y(c.y));
    const bool tabStop = (c.style & ctl::kTabStop) != 0;
    switch (c.kind) {
        case ControlKind::GroupBox:
            // Our own frame, named for accessibility.
            EXPECT_EQ(Utf8(w->accessibleName()), StripMnemonic(c.text));
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
            break;
        case ControlKind::Label: {
            auto* label = qobject_cast<QLabel*>(w);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(Shown(*label), (c.style & ctl::kNoPrefix) ? c.text : StripMnemonic(c.text));
            EXPECT_EQ(label->frameShadow() == QFrame::Sunken, (c.style & ctl::kSunken) != 0);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(w);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->isReadOnly(), (c.style & ctl::kReadOnly) != 0);
            EXPECT_EQ((edit->alignment() & Qt::AlignRight) != 0, (c.style & ctl::kRightAlign) != 0);
            EXPECT_EQ((edit->focusPolicy() & Qt::TabFocus) != 0, tabStop);
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* button = qobject_cast<QAbstractButton*>(w);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(c.kind == ControlKind::CheckBox, qobject_cast<QCheckBox*>(w) != nullptr);
            EXPECT_EQ(Utf8(button->text()), c.text);
            // Nothing is checked yet: Tab stops at the first button of each
            // radio group, the coordinate form's too.
            EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) != 0,
                      c.kind == ControlKind::RadioButton ? (c.style & ctl::kGroup) != 0 : tabStop);
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = qobject_cast<QPushButton*>(w);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isDefault(), c.kind == ControlKind::DefPushButton);
            // A picture button shows its picture and never its text.
            EXPECT_EQ(button->icon().isNull(), c.resource == 0);
            EXPECT_EQ(Utf8(button->text()), c.resource == 0 ? c.text : std::string());
            EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) != 0, tabStop);
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = qobject_cast<QComboBox*>(w);
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->count(), static_cast<int>(c.items.size()));
            for (int i = 0; i < combo->count(); ++i) {
                EXPECT_EQ(Utf8(combo->itemText(i)), c.items[static_cast<std::size_t>(i)]);
            }
            EXPECT_EQ(combo->currentIndex(), -1);
            break;
        }
        case ControlKind::PictureBox:
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
            break;
        case ControlKind::Icon: {
            auto* icon = qobject_cast<QLabel*>(w);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
            break;
        }
    }
}

// Whether the widget shows its whole text, measured against the rectangle
// its style draws that text in (not the size hints the host grows by): a
// text that runs past that rectangle is cut on screen.
bool ShowsWholeText(const ControlTemplate& c, QWidget* w) {
    const QFontMetrics metrics = w->fontMetrics();
    switch (c.kind) {
        case ControlKind::Label: {
            auto* label = qobject_cast<QLabel*>(w);
            const QRect room = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            const QString text = QString::fromStdString(Shown(*label));
            if (!label->wordWrap()) {
                return metrics.horizontalAdvance(text) <= room.width();
            }
            const QRect needed =
                metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), text);
            return needed.width() <= room.width() && needed.height() <= room.height();
        }
        case ControlKind::GroupBox:
            // The title sits on the frame's top edge, an average character in
            // from either end.
            return metrics.horizontalAdvance(w->accessibleName()) <=
                   w->width() - 2 * metrics.averageCharWidth();
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = qobject_cast<QAbstractButton*>(w);
            if (button->text().isEmpty()) {
                return c.resource != 0;  // a picture button has no text to show
            }
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement contents =
                c.kind == ControlKind::CheckBox      ? QStyle::SE_CheckBoxContents
                : c.kind == ControlKind::RadioButton ? QStyle::SE_RadioButtonContents
                                                     : QStyle::SE_PushButtonContents;
            const QRect room = w->style()->subElementRect(contents, &option, w);
            const QString shown = QString::fromStdString(StripMnemonic(Utf8(button->text())));
            return metrics.horizontalAdvance(shown) <= room.width();
        }
        case ControlKind::ComboBox: {
            // The chosen item is drawn in the field beside the arrow.
            auto* list = qobject_cast<QComboBox*>(w);
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect field = w->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, w);
            for (int i = 0; i < list->count(); ++i) {
                if (metrics.horizontalAdvance(list->itemText(i)) > field.width()) {
                    return false;
                }
            }
            return true;
        }
        default:
            return true;
    }
}

using TemplateFunction = const DialogTemplate* (*)();
class EveryTemplate : public ::testing::TestWithParam<std::tuple<TemplateFunction, const char*>> {
  protected:
    void SetUp() override { SetTextLookup(BuiltInTextLookup(std::get<1>(GetParam()))); }
    void TearDown() override { SetTextLookup({}); }
};

// In each language every control exists with its kind, text, place and
// state; every text is whole; the window fits a 1024 x 600 screen and is
// saved as a picture to look at.
TEST_P(EveryTemplate, BuildsEveryControlWithWholeTexts) {
    const DialogTemplate& source = *std::get<0>(GetParam())();
    ProbeDialog dialog(source, [&](ProbeDialog& d, QtDialogHost& host) {
        const DialogTemplate& t = d.Layout();  // in the language of the test
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const ControlTemplate& c = t.controls[i];
            SCOPED_TRACE("control " + std::to_string(i + 1) + " \"" + c.text + "\"");
            QWidget* w = host.Widget(ControlKey(t, i));
            ExpectWidgetMatches(c, w, host.Units());
            if (w != nullptr) {
                EXPECT_TRUE(ShowsWholeText(c, w)) << "width " << w->width();
            }
        }
        EXPECT_EQ(host.Window()->size(), QSize(host.Units().X(t.cx), host.Units().Y(t.cy)));
        EXPECT_EQ(host.Window()->minimumSize(), host.Window()->maximumSize());
        EXPECT_LE(host.Window()->frameGeometry().width(), 1024);
        EXPECT_LE(host.Window()->frameGeometry().height(), 600);
        host.Window()->grab().save(QStringLiteral(ORVALEN_TEST_OUTPUT_DIR "/template_%1_%2.png")
                                       .arg(t.resourceId)
                                       .arg(QString::fromLatin1(std::get<1>(GetParam()))));
    });
    EXPECT_EQ(dialog.Run(), kScriptEnded);
}

INSTANTIATE_TEST_SUITE_P(
    QtHost, EveryTemplate,
    ::testing::Combine(::testing::Values([] { return &AboutBoxTemplate(); },
                                         [] { return &StationDialogTemplate(); },
                                         [] { return &ConfigDialogTemplate(); }),
                       ::testing::Values("fr", "en")));

// The main window: its own task bar button and a minimise box, no maximise
// box. Tab walks the enabled tab stops in template order, starting at the
// first; leaving each edit reports its kill-focus, once.
TEST(QtHostStation, WindowStyleAndTabOrder) {
    const DialogTemplate& t = StationDialogTemplate();
    std::vector<int> expected;
    for (const ControlTemplate& c : t.controls) {
        if ((c.style & ctl::kTabStop) && !(c.style & ctl::kDisabled)) {
            expected.push_back(c.id);
        }
    }
    std::vector<int> visited;
    std::vector<int> editsLeft;
    ProbeDialog dialog(t, [&](ProbeDialog&, QtDialogHost& host) {
        const Qt::WindowFlags flags = host.Window()->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(host.Window()->isModal());

        visited.push_back(host.GetFocus());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (qobject_cast<QLineEdit*>(host.Widget(host.GetFocus())) != nullptr) {
                editsLeft.push_back(host.GetFocus());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(host.GetFocus());
            EXPECT_EQ(host.Widget(host.GetFocus()), QApplication::focusWidget());
        }
    });
    dialog.Run();
    expected.push_back(expected.front());  // round again
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(dialog.CommandsWith(EN_KILLFOCUS), editsLeft);
    // Every edit of the window but the five results (the antenna's too); the
    // Sun's two lines, read-only, are tab stops.
    EXPECT_EQ(editsLeft.size(), 22u);
}

TEST(QtHostStation, AboutBoxShowsIconAndFixedTexts) {
    const DialogTemplate& t = AboutBoxTemplate();
    ProbeDialog dialog(t, [&](ProbeDialog&, QtDialogHost& host) {
        auto* version = qobject_cast<QLabel*>(host.Widget(ControlKey(t, 1)));
        auto* help = qobject_cast<QLabel*>(host.Widget(ControlKey(t, 4)));
        ASSERT_NE(version, nullptr);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(Utf8(version->text()), "Orvalen version 1.2");
        EXPECT_TRUE(help->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(help->wordWrap());
        EXPECT_EQ(host.Window()->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_EQ(Utf8(host.Window()->windowTitle()), "A propos de Orvalen");
    });
    dialog.Run();
}

}  // namespace
