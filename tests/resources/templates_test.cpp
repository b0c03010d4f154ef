/*
 * Pins the data of the three dialog templates, without building a window: sizes, captions, control
 * counts, ids, styles, texts and resources. The first test walks each whole template, and the
 * later ones look up single controls by numeric id through one helper, or by position where order
 * itself matters. The templates are only read, so the tests can run in any order. A deliberate
 * change to a template's layout must be matched by the literal values here.
 */
#include "resources/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"

using namespace orvalen;

namespace {

// A missing id shows up as a negative index. That is reported without stopping, since a function
// returning a reference can't use a fatal ASSERT, and control 0 stands in so that the caller can
// go on. Its further failures then concern the wrong control; the message with the id is the one
// to read.
const ControlTemplate& Control(const DialogTemplate& t, int id) {
    const int index = ControlIndex(t, id);
    EXPECT_GE(index, 0) << "no control " << id;
    return t.controls.at(static_cast<std::size_t>(index < 0 ? 0 : index));
}

TEST(Templates, WindowsAndControlCounts) {
    // Holds a reference to the template, so the checks run on the program's own data and not on a
    // copy.
    struct Expected {
        const DialogTemplate& t;
        int id;
        const char* caption;
        int cx, cy, pointSize;
        std::size_t controls;
    };
    const Expected cases[] = {
        {AboutBoxTemplate(), 100, "A propos de Orvalen", 217, 76, 8, 6},
        {StationDialogTemplate(), 102, "Orvalen v1.2", 330, 227, 10, 77},
        {ConfigDialogTemplate(), 133, "Configuration", 250, 114, 8, 22},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(e.t.resourceId, e.id);
        EXPECT_EQ(e.t.caption, e.caption);
        EXPECT_EQ(e.t.cx, e.cx);
        EXPECT_EQ(e.t.cy, e.cy);
        EXPECT_EQ(e.t.pointSize, e.pointSize);
        EXPECT_EQ(e.t.controls.size(), e.controls);
        std::set<int> ids;
        for (const ControlTemplate& c : e.t.controls) {
            // Controls that share kNoId are let through before the insert, so only real ids must
            // be unique within a window. The same id may appear in two windows.
            EXPECT_TRUE(c.id == kNoId || ids.insert(c.id).second) << "id " << c.id << " twice";
            // Every control lies inside its window.
            EXPECT_LE(c.x + c.cx, e.cx) << c.id << " " << c.text;
            EXPECT_LE(c.y + c.cy, e.cy) << c.id << " " << c.text;
        }
    }
    // Comparing with the whole mask demands each bit of the flag, where a plain truth test would
    // pass on any one of them.
    EXPECT_EQ(StationDialogTemplate().style & dlg::kTaskbarButton, dlg::kTaskbarButton);
    EXPECT_EQ(StationDialogTemplate().style & dlg::kMinimizeBox, dlg::kMinimizeBox);
}

// The coordinate form switch walks each line from its degrees edit: six
// controls in template order, then the unit label.
TEST(Templates, StationCoordinateLines) {
    const DialogTemplate& t = StationDialogTemplate();
    // Each pair is the id of a line's degrees edit and the id of its decimal edit.
    const int lines[][2] = {{1002, 1027}, {1005, 1041}, {1010, 1042}, {1013, 1043}};
    for (const auto& [first, decimal] : lines) {
        SCOPED_TRACE(first);
        const auto at = static_cast<std::size_t>(ControlIndex(t, first));
        ASSERT_LT(at + 6, t.controls.size());
        // The decimal edit stands at offset 5, between the seconds edit and the seconds mark, so
        // the last two edits are neighbours. For the first line, 1002 is at offset 0 and 1027 must
        // be at offset 5.
        const ControlKind kinds[] = {ControlKind::Edit,  ControlKind::Label, ControlKind::Edit,
                                     ControlKind::Label, ControlKind::Edit,  ControlKind::Edit,
                                     ControlKind::Label};
        const char* const texts[] = {"", "°", "", "'", "", "", "\""};
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(t.controls[at + i].kind, kinds[i]) << i;
            EXPECT_EQ(t.controls[at + i].text, texts[i]) << i;
        }
        EXPECT_EQ(t.controls[at + 5].id, decimal);
    }
}

TEST(Templates, StationStatesAndTabStops) {
    const DialogTemplate& t = StationDialogTemplate();
    // The search follows template order, so this finds where Tab starts. The iterator must be
    // checked before it is dereferenced.
    const auto first = std::find_if(t.controls.begin(), t.controls.end(),
                                    [](const auto& c) { return (c.style & ctl::kTabStop) != 0; });
    ASSERT_NE(first, t.controls.end());
    EXPECT_EQ(first->id, 1000);
    for (int id : {1016, 1018, 1009, 1024}) {
        // Masking with both flags and expecting one checks two things at once: the field is
        // read-only and is not a tab stop.
        EXPECT_EQ(Control(t, id).style & (ctl::kReadOnly | ctl::kTabStop), ctl::kReadOnly) << id;
    }
    // The rule runs one way: an edit the user can type in must be a tab stop, while a read-only
    // one may or may not be.
    for (const ControlTemplate& c : t.controls) {
        if (c.kind == ControlKind::Edit && !(c.style & ctl::kReadOnly)) {
            EXPECT_TRUE(c.style & ctl::kTabStop) << c.id;
        }
    }
    EXPECT_EQ(Control(t, 1001).kind, ControlKind::CheckBox);
    EXPECT_TRUE(Control(t, 1001).style & ctl::kDisabled);
    EXPECT_EQ(Control(t, 1000).style & ctl::kRightAlign, 0u);
    // Vectors compare position by position, so swapping the two items fails as well. Code that
    // selects by index relies on this order: 0 is "N" and 1 is "S".
    EXPECT_EQ(Control(t, 1020).items, (std::vector<std::string>{"N", "S"}));
    EXPECT_EQ(Control(t, 1023).items, (std::vector<std::string>{"E", "O"}));
    EXPECT_EQ(Control(t, 1025).resource, 131);
    EXPECT_EQ(Control(t, 1026).resource, 132);
    EXPECT_EQ(Control(t, 1019).kind, ControlKind::PictureBox);
}

TEST(Templates, ConfigAndAboutStates) {
    const DialogTemplate& config = ConfigDialogTemplate();
    const auto first = std::find_if(config.controls.begin(), config.controls.end(),
                                    [](const auto& c) { return (c.style & ctl::kTabStop) != 0; });
    ASSERT_NE(first, config.controls.end());
    EXPECT_EQ(first->id, 1038);
    EXPECT_EQ(Control(config, 1038).resource, 139);
    // These two are left out of the template's tab stops, so they carry no kTabStop of their own.
    for (int id : {1039, 1040}) {
        EXPECT_EQ(Control(config, id).style & ctl::kTabStop, 0u) << id;
    }
    // These controls start disabled, so code that uses the window has to enable them before they
    // take input.
    for (int id : {1031, 1032, 1036, 1037, 1033, 1034}) {
        EXPECT_TRUE(Control(config, id).style & ctl::kDisabled) << id;
    }
    EXPECT_EQ(Control(config, 1035).style & (ctl::kReadOnly | ctl::kTabStop), ctl::kReadOnly);
    EXPECT_TRUE(Control(config, 1037).style & ctl::kDigitsOnly);
    EXPECT_EQ(Control(config, IDOK).kind, ControlKind::DefPushButton);
    EXPECT_EQ(Control(config, IDCANCEL).text, "&Annuler");
    EXPECT_EQ(Control(config, 1039).text, "° ' \"");

    const DialogTemplate& about = AboutBoxTemplate();
    // The About box is checked by position, so inserting or moving a control shifts the indexes
    // used below.
    EXPECT_EQ(about.controls[0].kind, ControlKind::Icon);
    EXPECT_EQ(about.controls[0].resource, 128);
    // With kNoPrefix an ampersand in this text would be shown as it is and mark no letter.
    EXPECT_TRUE(about.controls[1].style & ctl::kNoPrefix);
    EXPECT_EQ(about.controls[1].text, "Orvalen version 1.2");
    EXPECT_EQ(about.controls[3].kind, ControlKind::DefPushButton);
    // Both flags have to be set; either one alone leaves the masked value unequal.
    EXPECT_EQ(about.controls[4].style & (ctl::kCentre | ctl::kSunken), ctl::kCentre | ctl::kSunken);
}

}  // namespace
