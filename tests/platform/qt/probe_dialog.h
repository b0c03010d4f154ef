// A dialog that records what the Qt host hands it and runs a script against
// the live window once its event loop runs.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_dialog_system.h"
#include "resources/pictures.h"

namespace orvalen {

// Result of a run whose script left the window open.
inline constexpr int kScriptEnded = 99;

class ProbeDialog : public Dialog {
  public:
    using Script = std::function<void(ProbeDialog&, QtDialogHost&)>;

    ProbeDialog(const DialogTemplate& layout, Script script)
        : Dialog(layout), m_script(std::move(script)) {}

    std::vector<std::pair<int, int>> commands;
    std::vector<std::pair<unsigned, std::uintptr_t>> messages;
    int paints = 0;
    bool widgetsAtDestroy = false;
    // Run inside the exchange, when set.
    std::function<void(DataExchange&)> exchange;

    QtDialogHost& QtHost() { return dynamic_cast<QtDialogHost&>(Host()); }

    int Run(DialogHost* owner = nullptr) {
        QtDialogSystem system(&PictureResource);
        return DoModal(system, owner);
    }

    // Commands with this notification code.
    std::vector<int> CommandsWith(int code) const {
        std::vector<int> ids;
        for (const auto& [id, c] : commands) {
            if (c == code) {
                ids.push_back(id);
            }
        }
        return ids;
    }

  protected:
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        QtDialogHost& host = QtHost();
        QTimer::singleShot(0, host.Window(), [this, &host] {
            // Focus only moves in an active window.
            if (!QTest::qWaitForWindowActive(host.Window())) {
                ADD_FAILURE() << "the window never became active";
            }
            m_script(*this, host);
            if (!host.Ended()) {
                host.EndDialog(kScriptEnded);
            }
        });
        return true;
    }
    void DoDataExchange(DataExchange& dx) override {
        if (exchange) {
            exchange(dx);
        }
    }
    bool OnCommand(int id, int code) override {
        commands.emplace_back(id, code);
        return Dialog::OnCommand(id, code);
    }
    void OnMessage(unsigned message, std::uintptr_t wParam) override {
        messages.emplace_back(message, wParam);
    }
    void OnPaint() override { ++paints; }
    void OnDestroy() override {
        const QWidget* first = QtHost().Widget(ControlKey(Layout(), 0));
        widgetsAtDestroy = QtHost().Window() != nullptr && first != nullptr &&
                           first->parentWidget() == QtHost().Window();
    }

  private:
    Script m_script;
};

}  // namespace orvalen
