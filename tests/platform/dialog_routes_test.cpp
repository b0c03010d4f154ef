// A dialog's routing table and the checks that go with their fields.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialog.h"
#include "platform/fake/fake_host.h"

using namespace orvalen;

namespace {

constexpr int kName = 10;
constexpr int kMinutes = 11;
constexpr int kReset = 12;
constexpr int kTemplate = 901;

// The template is a static local: built on the first call and alive until the program ends, so the
// reference passed to Dialog stays good however long a Routed object lives.
const DialogTemplate& Fields() {
    static const DialogTemplate t{
        kTemplate,
        "Champs",
        100,
        60,
        "MS Sans Serif",
        8,
        0,
        {
            {ControlKind::Edit, kName, "", 4, 4, 40, 12, ctl::kTabStop},
            {ControlKind::Edit, kMinutes, "", 4, 20, 40, 12, ctl::kTabStop},
            {ControlKind::PushButton, kReset, "Remettre", 4, 36, 40, 12, ctl::kTabStop},
        },
    };
    return t;
}

class Routed : public Dialog {
  public:
    Routed();

    // Both start values pass the checks in DoDataExchange, so a refusal in a test comes from the
    // text that the test typed.
    std::string name = "ab";
    int minutes = 0;
    int resets = 0, leftMinutes = 0;

  protected:
    // The check on the minutes comes first, the field with its own check
    // after it: each refusal still names its own field.
    void DoDataExchange(DataExchange& dx) override {
        dx.Text(kMinutes, minutes, Within<int>{0, 59});
        dx.Text(kName, name, MaxLength{3});
    }

  private:
    static const DialogRoute kRoutes[];
    void OnReset() { ++resets; }
    void OnLeaveMinutes() { ++leftMinutes; }
};

// The rows name private handlers, which a static member's initializer may do. The table's length
// becomes known here, so the constructor that passes it on stands below.
const DialogRoute Routed::kRoutes[] = {
    Route<&Routed::OnReset>(kReset, BN_CLICKED),
    Route<&Routed::OnLeaveMinutes>(kMinutes, EN_KILLFOCUS),
};

Routed::Routed() : Dialog(Fields(), kRoutes) {}

TEST(DialogRoutes, EachRowRunsItsHandlerForItsIdAndCodeOnly) {
    FakeDialogSystem system;
    Routed dialog;
    // The script runs inside DoModal, once the dialog has a host; it must be queued first, under
    // the id of the dialog's template.
    system.QueueScript(kTemplate, [&](FakeHost& host) {
        host.Click(kReset);
        dialog.HandleCommand(kReset, EN_KILLFOCUS);  // no row for this code
        dialog.HandleCommand(kMinutes, EN_KILLFOCUS);
        dialog.HandleCommand(kName, EN_KILLFOCUS);  // no row for this field
        EXPECT_EQ(dialog.resets, 1);
        EXPECT_EQ(dialog.leftMinutes, 1);
        host.Escape();
    });
    dialog.DoModal(system);
}

TEST(DialogRoutes, ARefusedValueFocusesTheFieldItsCheckCameWith) {
    const struct {
        const char* name;
        const char* minutes;
        int focused;  // 0: accepted
    } cases[] = {
        {"abc", "60", kMinutes},
        {"abcd", "59", kName},
        {"abc", "-1", kMinutes},
        {"abc", "0", 0},
    };
    for (const auto& c : cases) {
        FakeDialogSystem system;
        Routed dialog;
        system.QueueScript(kTemplate, [&](FakeHost& host) {
            // MaxLength{3} also limits typing in the edit, but the second row's SetText still puts
            // four characters there, so the exchange itself has to refuse them.
            EXPECT_EQ(host.TextLimit(kName), 3);
            host.SetText(kName, c.name);
            host.SetText(kMinutes, c.minutes);
            // Focus waits on the button, so finding it on a field afterwards proves that the
            // refused exchange moved it.
            host.SetFocus(kReset);
            const bool read = dialog.UpdateData(true);
            EXPECT_EQ(read, c.focused == 0) << c.name << " " << c.minutes;
            if (c.focused != 0) {
                EXPECT_EQ(host.GetFocus(), c.focused) << c.name << " " << c.minutes;
                EXPECT_TRUE(host.TextSelected(c.focused));
            }
            host.Escape();
        });
        dialog.DoModal(system);
    }
}

}  // namespace
