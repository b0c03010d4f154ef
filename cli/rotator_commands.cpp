#include "cli/rotator_commands.h"

#include <cmath>
#include <optional>
#include <vector>

#include "cli/geodesy_commands.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "platform/linux/parallel_port.h"
#include "platform/system_error_text.h"
#include "rotator/parallel_rotator.h"
#include "rotator/rotator_output.h"
#include "rotator/rotator_target.h"

namespace orvalen {

namespace {

constexpr int kDeviceLpt = 1;  // the one port of a device given on the command line

std::string FaultMessage(const RotatorStatus& status, const RotatorTarget& target) {
    std::string text;
    if (status.error == RotatorError::System) {
        text = SystemErrorText(status.code);
        if (!text.empty()) {
            text += "\n";
        }
    }
    return text + RotatorFaultText(status, target);
}

}  // namespace

int RunPoint(CommandArgs args, CommandIo io) {
    std::optional<std::string_view> rotator;
    std::vector<std::string_view> bearingArgs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--rotator") {
            if (i + 1 == args.size()) {
                return UsageError(io, "--rotator needs a value");
            }
            rotator = args[++i];
        } else {
            bearingArgs.push_back(args[i]);
        }
    }
    if (!rotator) {
        return UsageError(io, "point needs --rotator TARGET (see orvalen-cli --help)");
    }
    JsonObject json;
    BearingCommand bearing{};
    if (const auto refused = BearingJson(bearingArgs, io, json, bearing)) {
        return *refused;
    }
    if (bearing.result.coincident) {
        io.err << "Les deux stations sont confondues : aucun azimut à commander.\n";
        return kExitRefused;
    }
    const int relative = bearing.result.relativeAzimuth;

    const RotatorTarget target = ParseRotatorTarget(*rotator);
    RotatorStatus status;
    double commanded = 0.0;
    bool open = false;
    if (target.DrivenByHamlib()) {
        HamlibRotator controller(target);
        status = CommandRotator(controller, open, relative, std::nullopt, commanded);
    } else {
        LinuxParallelPortOpener opener({target.path, "", ""});
        RotatorOutput output(opener);
        ParallelByteRotator controller(output, kDeviceLpt, static_cast<unsigned>(bearing.stop),
                                       bearing.rotation);
        status = CommandRotator(controller, open, relative, std::nullopt, commanded);
    }
    if (!status.Ok()) {
        io.err << FaultMessage(status, target) << '\n';
        return kExitRefused;
    }
    json.AddInt("commanded", std::llround(commanded));
    io.out << json.Text() << '\n';
    return kExitOk;
}

}  // namespace orvalen
