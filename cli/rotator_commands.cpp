/*
 * Carries out one rotator command per run, from its arguments to a line of JSON or an error
 * message, with an exit code. The arguments are checked first, so a bad command line opens no
 * rotator. The target then decides the path: Hamlib targets get a HamlibRotator, the others a
 * ParallelByteRotator that writes through a parallel port opener and can be pointed, but not
 * stopped or asked for its position. Results reach the output stream only once the rotator's
 * status is good.
 */
#include "cli/rotator_commands.h"

#include <cerrno>
#include <cmath>
#include <optional>
#include <vector>

#include "cli/geodesy_commands.h"
#include "config/settings.h"
#include "geodesy/angle.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "platform/linux/parallel_port.h"
#include "platform/system_error_text.h"
#include "platform/translation.h"
#include "rotator/parallel_rotator.h"
#include "rotator/rotator_output.h"
#include "rotator/rotator_target.h"

namespace orvalen {

namespace {

constexpr int kDeviceLpt = 1;  // the one port of a device given on the command line
constexpr int kPositionDecimals = 1;

// Puts the system's own words on a first line when the status holds a system error, then the
// rotator's text. The line break is added only after a system text, so an empty one leaves no
// blank line at the top.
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
            // An option in last place has no value to take; this test keeps args[++i] within the
            // list.
            if (i + 1 == args.size()) {
                return UsageError(io, NeedsValueText("--rotator"));
            }
            rotator = args[++i];
        } else {
            // Whatever is not known here, the two stations as well as options such as --heading,
            // is kept in order for BearingJson to accept or refuse.
            bearingArgs.push_back(args[i]);
        }
    }
    if (!rotator) {
        return UsageError(
            io, ORV_TR("orvalen-cli", "point demande --rotator TARGET (voir orvalen-cli --help)"));
    }
    JsonObject json;
    BearingCommand bearing{};
    if (const auto refused = BearingJson(bearingArgs, io, json, bearing)) {
        return *refused;
    }
    // Two stations at one place have no direction between them, so the command ends before a
    // rotator is touched instead of sending an arbitrary azimuth.
    if (bearing.result.coincident) {
        io.err << ORV_TR("orvalen-cli",
                         "Les deux stations sont confondues : aucun azimut à commander.\n");
        return kExitRefused;
    }
    // The long path leaves the other way: the opposite direction.
    const int relative =
        longPath ? Opposite(bearing.result.relativeAzimuth) : bearing.result.relativeAzimuth;

    const RotatorTarget target = ParseRotatorTarget(*rotator);
    RotatorStatus status;
    double commanded = 0.0;
    // False because neither controller below has been opened yet; RunPark passes true where
    // OnRotator has already opened its rotator.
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
        // A missing path under /dev/ does not come here and gets the general fault message below.
        io.err << FillText(ORV_TR("orvalen-cli",
                                  "Le fichier %1 est introuvable : point écrit l'octet dans un "
                                  "fichier ou un périphérique qui existe déjà.\n"),
                           {Quoted(target.path)});
        return kExitRefused;
    }
    if (!status.Ok()) {
        io.err << FaultMessage(status, target) << '\n';
        return kExitRefused;
    }
    // The JSON gives a whole degree although the commanded azimuth is a double: 123.5 is printed
    // as 124.
    json.AddInt("commanded", std::llround(commanded));
    io.out << json.Text() << '\n';
    return kExitOk;
}

namespace {

constexpr int kLastDegree = 359;

// "--rotator TARGET" and the options of a rotator command, each "--name
// VALUE" with a whole value in its range.
struct RotatorArgs {
    RotatorTarget target;
    // Empty when --azimuth was not given: park then uses a Hamlib rotator's own park command, and
    // refuses a parallel one.
    std::optional<int> azimuth;
    int stop = kRotatorStopSetting.defaultValue;
    int rotation = kRotatorRotationSetting.defaultValue;
};

// Returns nothing when the arguments are good, otherwise the exit code to end with. After an error
// `parsed` may be half filled, so callers must return at once. A repeated option keeps its last
// value.
std::optional<int> ParseRotatorArgs(CommandArgs args, CommandIo io, std::string_view command,
                                    bool takesAzimuth, RotatorArgs& parsed) {
    std::optional<std::string_view> rotator;
    struct Option {
        std::string_view name;
        int low, high;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Without takesAzimuth only --rotator is known, so "stop --azimuth 90" is refused as
        // unexpected instead of being ignored.
        const bool known =
            arg == "--rotator" ||
            (takesAzimuth && (arg == "--azimuth" || arg == "--stop" || arg == "--rotation"));
        if (!known) {
            return UsageError(
                io, FillText(takesAzimuth
                                 ? ORV_TR("orvalen-cli",
                                          "%1 prend --rotator TARGET [--azimuth A] : argument "
                                          "inattendu '%2'")
                                 : ORV_TR("orvalen-cli",
                                          "%1 prend --rotator TARGET : argument inattendu '%2'"),
                             {command, arg}));
        }
        if (i + 1 == args.size()) {
            return UsageError(io, NeedsValueText(arg));
        }
        // The next argument is the value whatever it looks like: in "--rotator --azimuth 90" the
        // target becomes "--azimuth", and 90 is then reported as unexpected.
        const std::string_view value = args[++i];
        if (arg == "--rotator") {
            rotator = value;
            continue;
        }
        // A rotation is 0 or 1; the other two are degrees from 0 to 359, so 360 is refused, not
        // folded to 0.
        const Option option = arg == "--rotation" ? Option{arg, 0, 1} : Option{arg, 0, kLastDegree};
        const std::optional<int> number = ParseInt(value, option.low, option.high);
        if (!number) {
            return UsageError(io, BadValueText(value, arg));
        }
        if (arg == "--azimuth") {
            parsed.azimuth = *number;
        } else if (arg == "--stop") {
            parsed.stop = *number;
        } else {
            parsed.rotation = *number;
        }
    }
    // Tested after the loop because --rotator may stand anywhere among the options.
    if (!rotator) {
        return UsageError(
            io,
            FillText(ORV_TR("orvalen-cli", "%1 prend --rotator TARGET (voir orvalen-cli --help)"),
                     {command}));
    }
    parsed.target = ParseRotatorTarget(*rotator);
    return std::nullopt;
}

// The parallel byte goes one way only and cannot be stopped.
int ByteRefused(CommandIo io, const RotatorTarget& target, std::string_view what) {
    // `what` arrives as an untranslated text marked at the call; it is looked up here and
    // completes the sentence after the rotator's name.
    io.err << FillText(ORV_TR("orvalen-cli", "Le rotateur %1 (octet d'un port parallèle) %2"),
                       {Quoted(target.text), Translate("orvalen-cli", what)})
           << '\n';
    return kExitRefused;
}

// Opens the one rotator of the arguments and runs `action` on it; `action`
// gives the JSON line to print.
template <typename Action>
int OnRotator(const RotatorTarget& target, CommandIo io, Action action) {
    // `action` runs only on an opened rotator and may fill `json` before its result is known: on a
    // fault the object is dropped and only the message is printed.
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
    RotatorArgs parsed;
    if (const auto refused = ParseRotatorArgs(args, io, "park", true, parsed)) {
        return *refused;
    }
    if (!parsed.target.DrivenByHamlib()) {
        // A parallel byte can only name a direction, so an azimuth is required here although the
        // parser leaves it optional.
        if (!parsed.azimuth) {
            return ByteRefused(io, parsed.target,
                               ORV_TR_NOOP("orvalen-cli", "n'a pas de position de parking."));
        }
        LinuxParallelPortOpener opener({parsed.target.path, "", ""});
        RotatorOutput output(opener);
        ParallelByteRotator controller(output, kDeviceLpt, static_cast<unsigned>(parsed.stop),
                                       parsed.rotation);
        bool open = false;
        double commanded = 0.0;
        const RotatorStatus status =
            CommandRotator(controller, open, *parsed.azimuth, std::nullopt, commanded);
        if (!status.Ok()) {
            io.err << FaultMessage(status, parsed.target) << '\n';
            return kExitRefused;
        }
        io.out << JsonObject()
                      .AddBool("parked", true)
                      .AddInt("commanded", std::llround(commanded))
                      .Text()
               << '\n';
        return kExitOk;
    }
    const std::optional<int> azimuth = parsed.azimuth;
    return OnRotator(parsed.target, io, [azimuth](RotatorController& rotator, JsonObject& json) {
        if (!azimuth) {
            RotatorStatus status = rotator.Park();
            json.AddBool("parked", true);
            return status;
        }
        // The rotator's own frame: never turned by a heading.
        bool open = true;
        double commanded = 0.0;
        RotatorStatus status = CommandRotator(rotator, open, *azimuth, std::nullopt, commanded);
        json.AddBool("parked", true).AddInt("commanded", std::llround(commanded));
        return status;
    });
}

int RunStop(CommandArgs args, CommandIo io) {
    RotatorArgs parsed;
    if (const auto refused = ParseRotatorArgs(args, io, "stop", false, parsed)) {
        return *refused;
    }
    if (!parsed.target.DrivenByHamlib()) {
        // The code returned by ByteRefused is dropped: stop ends with kExitUsage here, where park
        // and position pass on kExitRefused.
        ByteRefused(io, parsed.target,
                    ORV_TR_NOOP("orvalen-cli",
                                "ne peut pas être arrêté : il n'a pas de commande d'arrêt."));
        return kExitUsage;
    }
    return OnRotator(parsed.target, io, [](RotatorController& rotator, JsonObject& json) {
        RotatorStatus status = rotator.Stop();
        json.AddBool("stopped", true);
        return status;
    });
}

int RunPosition(CommandArgs args, CommandIo io) {
    RotatorArgs parsed;
    if (const auto refused = ParseRotatorArgs(args, io, "position", false, parsed)) {
        return *refused;
    }
    if (!parsed.target.DrivenByHamlib()) {
        return ByteRefused(io, parsed.target,
                           ORV_TR_NOOP("orvalen-cli", "ne donne pas sa position."));
    }
    return OnRotator(parsed.target, io, [](RotatorController& rotator, JsonObject& json) {
        // The starting 0.0 never shows as a position: if the reading fails, OnRotator discards the
        // JSON.
        double azimuth = 0.0;
        RotatorStatus status = rotator.GetAzimuth(azimuth);
        json.AddFixed("azimuth", azimuth, kPositionDecimals);
        return status;
    });
}

}  // namespace orvalen
