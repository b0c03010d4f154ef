#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/fake/fake_host.h"

using namespace orvalen;

namespace {

constexpr int kEdit = 10;
constexpr int kOther = 11;
constexpr int kTemplate = 900;
constexpr unsigned kMessage = 1300;

const DialogTemplate& TwoEdits() {
    static const DialogTemplate t{
        kTemplate,
        "Règles",
        100,
        40,
        "MS Sans Serif",
        8,
        0,
        {
            {ControlKind::Edit, kEdit, "", 4, 4, 40, 12, ctl::kTabStop},
            {ControlKind::Edit, kOther, "", 4, 20, 40, 12, ctl::kTabStop},
        },
    };
    return t;
}

// Counts what reaches it; a kill focus of kEdit runs a handler that reads
// the controls back, as the main window's edit chain does.
class Counting : public Dialog {
  public:
    Counting() : Dialog(TwoEdits()) {}

    int commands = 0, messages = 0, paints = 0, readers = 0, done = 0;
    bool notifyInExchange = false;

    void Reader() {
        if (!MayRun(Run::ControlReader)) {
            return;
        }
        HandlerScope scope(*this);
        ++readers;
        // A box of this handler moves the focus: the other field's kill
        // focus must not read the controls in the middle of this one.
        HandleCommand(kOther, EN_KILLFOCUS);
    }

  protected:
    void DoDataExchange(DataExchange&) override {
        if (notifyInExchange) {
            HandleCommand(kEdit, EN_KILLFOCUS);  // a text written by the exchange
        }
    }
    bool OnNotify(int id, int code) override {
        ++commands;
        if (code == EN_KILLFOCUS) {
            Reader();
        }
        return id == kEdit || id == kOther;
    }
    void OnMessage(unsigned, std::uintptr_t) override { ++messages; }
    void OnPaint() override { ++paints; }
    void OnHandlersDone() override { ++done; }
};

TEST(HandlerRules, ExchangesDropNotificationsAndAClosingDialogRunsNothingUntilItsNextRun) {
    FakeDialogSystem system;
    Counting dialog;
    system.QueueScript(kTemplate, [&](FakeHost& host) {
        dialog.notifyInExchange = true;
        dialog.UpdateData(false);
        EXPECT_EQ(dialog.commands, 0);

        const int shown = dialog.paints;  // the host's own paint of the new window
        dialog.HandleCommand(kEdit, EN_KILLFOCUS);
        dialog.HandleMessage(kMessage, 0);
        dialog.HandlePaint();
        EXPECT_EQ(dialog.commands, 2);  // kEdit, then kOther inside its handler
        EXPECT_EQ(dialog.readers, 1);   // the nested one did not read the controls
        EXPECT_EQ(dialog.done, 1);      // once, at the end of the outermost handler
        EXPECT_EQ(dialog.messages, 1);
        EXPECT_EQ(dialog.paints, shown + 1);

        host.Escape();  // the default cancel ends the run
        dialog.HandleCommand(kEdit, EN_KILLFOCUS);
        dialog.HandleMessage(kMessage, 0);
        dialog.HandlePaint();
        EXPECT_EQ(dialog.commands, 2);
        EXPECT_EQ(dialog.messages, 1);
        EXPECT_EQ(dialog.paints, shown + 1);
    });
    dialog.DoModal(system);

    system.QueueScript(kTemplate, [&](FakeHost& host) {
        dialog.HandleMessage(kMessage, 0);
        EXPECT_EQ(dialog.messages, 2);
        host.Escape();
    });
    dialog.DoModal(system);
}

}  // namespace
