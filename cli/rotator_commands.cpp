#include "cli/rotator_commands.h"

#include <cerrno>
#include <cmath>
#include <optional>
#include <vector>

#include "cli/geodesy_commands.h"
#include "geodesy/angle.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "platform/linux/parallel_port.h"
#include "platform/system_error_text.h"
#include "rotator/parallel_rotator.h"
#include "rotator/rotator_output.h"
#include "rotator/rotator_target.h"

namespace orvalen {

namespace {

constexpr int kDeviceLpt = 1;  // the one port of a device given on the command line
constexpr int kPositionDecimals = 1;

// Exactly "--rotator TARGET"; the exit status when the arguments differ.
std::optional<int> RotatorOnly(CommandArgs args, CommandIo io, std::string_view command,
                               RotatorTarget& target) {
    if (args.size() != 2 || args[0] != "--rotator") {
        return UsageError(
            io, std::string(command) + " takes --rotator TARGET (see orvalen-cli --help)");
    }
    target = ParseRotatorTarget(args[1]);
    if (!target.DrivenByHamlib()) {
        // The byte of a parallel port goes one way only.
        io.err << "Le rotateur « " << target.text << " » (octet d'un port parallèle) "
               << (command == "park" ? "n'a pas de position de parking."
                                     : "ne donne pas sa position.")
               << '\n';
        return kExitRefused;
    }
    return std::nullopt;
}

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
    bool longPath = false;
    std::vector<std::string_view> bearingArgs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--long-path") {
            longPath = true;
        } else if (args[i] == "--rotator") {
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
    // The long path leaves the other way: the opposite direction.
    const int relative =
        longPath ? Opposite(bearing.result.relativeAzimuth) : bearing.result.relativeAzimuth;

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
    // A byte file named on the command line that is not there: no driver to load.
    if (!target.DrivenByHamlib() && status.error == RotatorError::System && status.code == ENOENT &&
        !target.path.starts_with("/dev/")) {
        io.err << "Le fichier « " << target.path
               << " » est introuvable : point écrit l'octet dans un fichier ou un périphérique "
                  "qui existe déjà.\n";
        return kExitRefused;
    }
    if (!status.Ok()) {
        io.err << FaultMessage(status, target) << '\n';
        return kExitRefused;
    }
    json.AddInt("commanded", std::llround(commanded));
    io.out << json.Text() << '\n';
    return kExitOk;
}

namespace {

// Opens the one rotator of the arguments and runs `action` on it; `action`
// gives the JSON line to print.
template <typename Action>
int OnRotator(CommandArgs args, CommandIo io, std::string_view command, Action action) {
    RotatorTarget target;
    if (const auto refused = RotatorOnly(args, io, command, target)) {
        return *refused;
    }
    HamlibRotator controller(target);
    JsonObject json;
    RotatorStatus status = controller.Open();
    if (status.Ok()) {
        status = action(controller, json);
    }
    if (!status.Ok()) {
        io.err << FaultMessage(status, target) << '\n';
        return kExitRefused;
    }
    io.out << json.Text() << '\n';
    return kExitOk;
}

}  // namespace

int RunPark(CommandArgs args, CommandIo io) {
    return OnRotator(args, io, "park", [](RotatorController& rotator, JsonObject& json) {
        RotatorStatus status = rotator.Park();
        json.AddBool("parked", true);
        return status;
    });
}

int RunPosition(CommandArgs args, CommandIo io) {
    return OnRotator(args, io, "position", [](RotatorController& rotator, JsonObject& json) {
        double azimuth = 0.0;
        RotatorStatus status = rotator.GetAzimuth(azimuth);
        json.AddFixed("azimuth", azimuth, kPositionDecimals);
        return status;
    });
}

}  // namespace orvalen
