/*
 * Turns a wanted relative azimuth into one command on a RotatorController, and turns a failed
 * RotatorStatus into text for the user. Commanding has two steps: ChooseRotatorAzimuth opens the
 * controller if needed and picks a turn inside its range, then SendRotatorAzimuth or
 * SendRotatorPosition sends it; CommandRotator and CommandRotatorAzEl chain the two. The caller
 * owns the `open` flag and passes it to each step, which clears it when a lost link makes the step
 * close the controller. Output arguments carry a result for the caller to keep between commands,
 * such as the last azimuth.
 */
#include "rotator/rotator_command.h"

#include <algorithm>
#include <cstdio>

#include "platform/translation.h"
#include "rotator/azimuth_choice.h"
#include "rotator/rotator_output.h"

namespace orvalen {

namespace {

// Rounds to whole degrees for display, so 449.6 reads "450"; snprintf keeps the text within the
// buffer.
std::string Degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Picks the advice by target kind: a rotctld target gets the server's address, and every other
// kind gets the advice on wiring and serial settings.
std::string HamlibAdvice(const RotatorTarget& target) {
    if (target.kind == RotatorTargetKind::Rotctld) {
        return FillText(ORV_TR("Rotator",
                               "Vérifiez que rotctld tourne à l'adresse %1 (par exemple "
                               "« rotctld -m MODELE -r PERIPHERIQUE ») et la ligne LPTn de la "
                               "section [Ports] du fichier de configuration."),
                        {Quoted(target.path)});
    }
    return ORV_TR("Rotator",
                  "Vérifiez le câblage et l'alimentation du contrôleur, son périphérique et sa "
                  "vitesse (ligne LPTn de la section [Ports] du fichier de configuration, par "
                  "exemple LPT1=hamlib:603:/dev/ttyUSB0?serial_speed=9600).");
}

// " : detail" after a sentence, or nothing.
std::string Detail(const std::string& detail) {
    return detail.empty() ? std::string() : FillText(ORV_TR("Rotator", " : %1"), {detail});
}

}  // namespace

// Builds the message from the status and the target as the user wrote it. A refused connection
// names target.path instead, which for rotctld holds host and port with the default port filled
// in.
std::string RotatorFaultText(const RotatorStatus& status, const RotatorTarget& target) {
    const std::string where = Quoted(target.text);
    switch (status.error) {
        case RotatorError::None:
            return {};
        case RotatorError::Timeout:
            return FillText(ORV_TR("Rotator", "Le rotateur ne répond pas (%1).\n\n%2"),
                            {where, HamlibAdvice(target)});
        case RotatorError::ConnectionRefused:
            return FillText(ORV_TR("Rotator",
                                   "Connexion refusée par %1 : aucun serveur rotctld n'écoute à "
                                   "cette adresse.\n\n%2"),
                            {Quoted(target.path), HamlibAdvice(target)});
        case RotatorError::Io:
            return FillText(
                ORV_TR("Rotator", "Erreur d'entrée-sortie avec le rotateur (%1)%2.\n\n%3"),
                {where, Detail(status.detail), HamlibAdvice(target)});
        case RotatorError::InvalidParameter:
            return FillText(ORV_TR("Rotator", "Paramètre refusé pour le rotateur %1%2."),
                            {where, Detail(status.detail)});
        // Without a detail the sentence needs a single argument; with one, the detail comes first
        // and the target second.
        case RotatorError::Rejected:
            if (status.detail.empty()) {
                return FillText(ORV_TR("Rotator", "Le rotateur a refusé la commande (%1)."),
                                {where});
            }
            return FillText(ORV_TR("Rotator", "Le rotateur a refusé la commande (%1) (%2)."),
                            {status.detail, where});
        case RotatorError::NotAvailable:
            return FillText(ORV_TR("Rotator", "Le rotateur %1 ne sait pas faire cette opération."),
                            {where});
        case RotatorError::UnknownModel:
            return FillText(ORV_TR("Rotator",
                                   "Modèle de rotateur inconnu de Hamlib dans %1 (la commande "
                                   "« rotctl -l » donne la liste des modèles)."),
                            {where});
        case RotatorError::BadTarget:
            return FillText(ORV_TR("Rotator", "Valeur incorrecte pour le rotateur : %1%2."),
                            {where, Detail(status.detail)});
        case RotatorError::OutOfRange:
            return FillText(ORV_TR("Rotator", "Azimut impossible à atteindre : %1 (%2)."),
                            {status.detail, where});
        // The parallel-port path reports an errno, so its advice comes from RotatorWriteAdvice
        // rather than from the Hamlib texts.
        case RotatorError::System:
            return RotatorWriteAdvice(status.code);
        case RotatorError::Other:
            break;
    }
    return FillText(ORV_TR("Rotator", "Erreur du rotateur %1%2."), {where, Detail(status.detail)});
}

RotatorStatus ChooseRotatorAzimuth(RotatorController& controller, bool& open, int relative,
                                   std::optional<double> last, double& chosen,
                                   std::optional<double>& reported) {
    // A failed Open leaves `open` false, so the next call tries again.
    if (!open) {
        if (RotatorStatus s = controller.Open(); !s.Ok()) {
            return s;
        }
        open = true;
    }
    // The position is queried just when the caller has no last azimuth, which spares a round trip
    // on later commands.
    std::optional<double> reference = last;
    if (!reference) {
        double position = 0.0;
        RotatorStatus s = controller.GetAzimuth(position);
        if (s.Ok()) {
            reference = position;
            // Handed back as well as used, so that the caller can tell where the rotator stood
            // before the command.
            reported = position;
        } else if (s.LostLink()) {
            // A failure that is not a lost link, such as NotAvailable, falls through: the choice
            // is then made without a reference.
            controller.Close();
            open = false;
            return s;
        }
    }
    // With a range of 0 to 450, relative 10 and a reference of 350, the candidates are 10 and 370,
    // and 370 is chosen because it is 20° away instead of 340°.
    const std::optional<double> azimuth =
        ChooseCommandedAzimuth(relative, controller.Range(), reference);
    if (!azimuth) {
        const AzimuthRange r = controller.Range();
        // The detail gives the wanted azimuth and both ends of the range, ready for the OutOfRange
        // sentence in RotatorFaultText.
        return {RotatorError::OutOfRange, 0,
                FillText(ORV_TR("Rotator", "%1° ; course du rotateur de %2° à %3°"),
                         {std::to_string(relative), Degrees(r.min), Degrees(r.max)})};
    }
    chosen = *azimuth;
    return {};
}

// Expects an open controller and an azimuth inside its range; neither is checked here.
RotatorStatus SendRotatorAzimuth(RotatorController& controller, bool& open, double azimuth) {
    if (RotatorStatus s = controller.SetAzimuth(azimuth); !s.Ok()) {
        if (s.LostLink()) {
            controller.Close();
            open = false;
        }
        return s;
    }
    return {};
}

// `commanded` is written after both steps succeed, so a failure leaves the caller's last azimuth
// as it was.
RotatorStatus CommandRotator(RotatorController& controller, bool& open, int relative,
                             std::optional<double> last, double& commanded) {
    double chosen = 0.0;
    std::optional<double> reported;
    if (RotatorStatus s = ChooseRotatorAzimuth(controller, open, relative, last, chosen, reported);
        !s.Ok()) {
        return s;
    }
    if (RotatorStatus s = SendRotatorAzimuth(controller, open, chosen); !s.Ok()) {
        return s;
    }
    commanded = chosen;
    return {};
}

// Falls back to an azimuth-only command when there is no elevation to send or no axis to take it.
RotatorStatus SendRotatorPosition(RotatorController& controller, bool& open, double azimuth,
                                  std::optional<double> elevation, std::optional<double>& sent) {
    const ElevationRange axis = controller.Elevation();
    if (!elevation || !axis.Present()) {
        sent.reset();
        return SendRotatorAzimuth(controller, open, azimuth);
    }
    // An elevation outside the axis is held at the nearer end: 95 on an axis of 0 to 90 is sent as
    // 90, and `sent` then reports 90.
    const double held = std::clamp(*elevation, axis.min, axis.max);
    if (RotatorStatus s = controller.SetPosition(azimuth, held); !s.Ok()) {
        if (s.LostLink()) {
            controller.Close();
            open = false;
        }
        return s;
    }
    sent = held;
    return {};
}

// On failure `commanded` keeps its value, but `commandedElevation` may already have been emptied
// by the azimuth-only path.
RotatorStatus CommandRotatorAzEl(RotatorController& controller, bool& open, int relative,
                                 double elevation, std::optional<double> last, double& commanded,
                                 std::optional<double>& commandedElevation) {
    double chosen = 0.0;
    std::optional<double> reported;
    if (RotatorStatus s = ChooseRotatorAzimuth(controller, open, relative, last, chosen, reported);
        !s.Ok()) {
        return s;
    }
    if (RotatorStatus s =
            SendRotatorPosition(controller, open, chosen, elevation, commandedElevation);
        !s.Ok()) {
        return s;
    }
    commanded = chosen;
    return {};
}

}  // namespace orvalen
