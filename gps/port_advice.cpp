/*
 * Maps the error code of a failed open to a paragraph of advice for the user, and builds the label
 * that names the port. The two functions share no state and don't call each other, so a caller may
 * use either alone.
 */
#include "gps/port_advice.h"

#include <cerrno>

#include "platform/serial_port.h"
#include "platform/translation.h"

namespace orvalen {

// Every code yields a text, since whatever has no case of its own falls to the default.
std::string GpsPortAdvice(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return ORV_TR(
                "GpsPort",
                "Votre compte n'a pas le droit d'ouvrir ce port série. Ajoutez-le au groupe "
                "« dialout » (sudo usermod -aG dialout $USER), puis ouvrez une nouvelle "
                "session.");
        case EBUSY:
            return ORV_TR(
                "GpsPort",
                "Le port est déjà ouvert par un autre programme, par exemple gpsd. Fermez "
                "ce programme, ou laissez gpsd lire le récepteur et indiquez-le dans la "
                "section [Ports] du fichier de configuration, par exemple "
                "COM1=gpsd://localhost.");
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return ORV_TR(
                "GpsPort",
                "Le port est introuvable. Vérifiez que le récepteur est branché (câble, "
                "adaptateur USB), ou indiquez son périphérique dans la section [Ports] du "
                "fichier de configuration, par exemple COM1=/dev/ttyUSB0.");
        // The promise to follow the daemon once it answers rests on the reader's OpenPort, which
        // tries again after each kReconnectPause.
        case ECONNREFUSED:
        case ETIMEDOUT:
        case EHOSTUNREACH:
        case ENETUNREACH:
            return ORV_TR(
                "GpsPort",
                "Le démon gpsd ne répond pas à cette adresse. Vérifiez qu'il tourne "
                "(systemctl status gpsd) et son port ; Orvalen le suivra dès qu'il répondra.");
        // These two codes share the switch with the errno values, so they must stay constants that
        // differ from every case above, or the switch won't compile.
        case kPortTargetMalformed:
        case kPortHostUnknown:
            return ORV_TR("GpsPort",
                          "Corrigez l'entrée de ce port dans la section [Ports] du fichier de "
                          "configuration, par exemple COM1=gpsd://localhost:2947.");
        default:
            return ORV_TR("GpsPort",
                          "Vérifiez le récepteur, son câble et le port GPS choisi dans la "
                          "configuration.");
    }
}

// The number isn't checked: 3 with an empty device gives "COM3", and 0 would give "COM0".
std::string GpsPortName(int comNumber, const std::string& device) {
    std::string name = "COM" + std::to_string(comNumber);
    if (!device.empty()) {
        name += " (" + device + ")";
    }
    return name;
}

}  // namespace orvalen
