/*
 * Carries a wanted direction through to one SetAzimuth call, and puts the status of a failed
 * attempt into French. CommandRotator opens if needed, finds a reference azimuth, chooses the turn
 * and sends, leaving at the first failure that ends the attempt. The caller keeps the `open` flag
 * between calls and hands the last commanded azimuth back as `last`. RotatorFaultText then needs
 * the target as well as the status, because the advice depends on how the rotator is reached.
 */
#include <cstdio>

#include "rotator/rotator_controller.h"
#include "rotator/rotator_output.h"

namespace orvalen {

namespace {

std::string Quoted(std::string_view text) {
    return "« " + std::string(text) + " »";
}

// Rounds to whole degrees for display; snprintf cuts a very long value at 31 characters instead of
// overrunning the buffer.
std::string Degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string HamlibAdvice(const RotatorTarget& target) {
    if (target.kind == RotatorTargetKind::Rotctld) {
        return "Vérifiez que rotctld tourne à l'adresse " + Quoted(target.path) +
               " (par exemple « rotctld -m MODELE -r PERIPHERIQUE ») et la ligne LPTn de la "
               "section [Ports] du fichier de configuration.";
    }
    return "Vérifiez le câblage et l'alimentation du contrôleur, son périphérique et sa vitesse "
           "(ligne LPTn de la section [Ports] du fichier de configuration, par exemple "
           "LPT1=hamlib:603:/dev/ttyUSB0?serial_speed=9600).";
}

}  // namespace

std::string RotatorFaultText(const RotatorStatus& status, const RotatorTarget& target) {
    const std::string where = Quoted(target.text);
    switch (status.error) {
        case RotatorError::None:
            return {};
        case RotatorError::Timeout:
            return "Le rotateur ne répond pas (" + where + ").\n\n" + HamlibAdvice(target);
        case RotatorError::ConnectionRefused:
            return "Connexion refusée par " + Quoted(target.path) +
                   " : aucun serveur rotctld "
                   "n'écoute à cette adresse.\n\n" +
                   HamlibAdvice(target);
        case RotatorError::Io:
            return "Erreur d'entrée-sortie avec le rotateur (" + where + ")" +
                   (status.detail.empty() ? "" : " : " + status.detail) + ".\n\n" +
                   HamlibAdvice(target);
        case RotatorError::InvalidParameter:
            return "Paramètre refusé pour le rotateur " + where +
                   (status.detail.empty() ? "" : " : " + status.detail) + ".";
        case RotatorError::Rejected:
            return "Le rotateur a refusé la commande" +
                   (status.detail.empty() ? "" : " (" + status.detail + ")") + " (" + where + ").";
        case RotatorError::NotAvailable:
            return "Le rotateur " + where + " ne sait pas faire cette opération.";
        case RotatorError::UnknownModel:
            return "Modèle de rotateur inconnu de Hamlib dans " + where +
                   " (la commande « rotctl -l » donne la liste des modèles).";
        case RotatorError::BadTarget:
            return "Valeur incorrecte pour le rotateur : " + where +
                   (status.detail.empty() ? "" : " : " + status.detail) + ".";
        case RotatorError::OutOfRange:
            return "Azimut impossible à atteindre : " + status.detail + " (" + where + ").";
        case RotatorError::System:
            // `code` holds an errno here, so the advice comes from the parallel-port table and
            // does not quote the target.
            return RotatorWriteAdvice(status.code);
        case RotatorError::Other:
            break;
    }
    return "Erreur du rotateur " + where + (status.detail.empty() ? "" : " : " + status.detail) +
           ".";
}

RotatorStatus CommandRotator(RotatorController& controller, bool& open, int relative,
                             std::optional<double> last, double& commanded) {
    if (!open) {
        if (RotatorStatus s = controller.Open(); !s.Ok()) {
            return s;
        }
        open = true;
    }
    // A known last command spares the position query and keeps the choice on the turn already
    // commanded.
    std::optional<double> reference = last;
    if (!reference) {
        double position = 0.0;
        RotatorStatus s = controller.GetAzimuth(position);
        if (s.Ok()) {
            // A failure that leaves the link up, such as NotAvailable, is not fatal: the reference
            // stays empty and the value in 0..359 is preferred.
            reference = position;
        } else if (s.LostLink()) {
            // Closing and clearing `open` together makes the next call start with Open.
            controller.Close();
            open = false;
            return s;
        }
    }
    // With relative 10, a range of 0 to 450 and a reference of 400, the candidates are 10 and 370,
    // and 370 is sent; with no reference it is 10.
    const std::optional<double> azimuth =
        ChooseCommandedAzimuth(relative, controller.Range(), reference);
    // For example, 200 in a range of 0 to 180 has no candidate, while -180 to 180 accepts it as
    // -160.
    if (!azimuth) {
        const AzimuthRange r = controller.Range();
        return {RotatorError::OutOfRange, 0,
                std::to_string(relative) + "° ; course du rotateur de " + Degrees(r.min) + "° à " +
                    Degrees(r.max) + "°"};
    }
    if (RotatorStatus s = controller.SetAzimuth(*azimuth); !s.Ok()) {
        // A mere refusal keeps the device open; in both cases `commanded` is left untouched.
        if (s.LostLink()) {
            controller.Close();
            open = false;
        }
        return s;
    }
    commanded = *azimuth;
    return {};
}

}  // namespace orvalen
