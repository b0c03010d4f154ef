// The main window on the fake host with a Hamlib rotator on LPT1 and any
// serial opener for its GPS receiver.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/fake/fake_host.h"
#include "platform/fake/recording_parallel_port.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "platform/linux/wake_eventfd.h"
#include "resources/resource_ids.h"
#include "tests/station/memory_store.h"
#include "window/station_dlg.h"

namespace orvalen {

struct RotatorRig {
    explicit RotatorRig(std::string target) : targets{std::move(target), "", ""} {
        store.Set("Moteur", "Port", "1");
        store.Set("Compas", "Image", "");
    }

    // Constructs the window, runs it with the script, destroys it.
    void Run(SerialPortOpener& serial, FakeScript script) {
        CStationDlg window(
            {system, store, serial, wake, parallel, nullptr, nullptr, &rotators, targets}, "");
        system.QueueScript(IDD_STATION_DIALOG, std::move(script));
        window.DoModal();
    }

    MemoryProfileStore store;
    FakeDialogSystem system;
    EventfdWakeEvent wake;
    RecordingParallelPortOpener parallel;
    HamlibRotatorFactory rotators;
    std::array<std::string, 3> targets;
};

}  // namespace orvalen
