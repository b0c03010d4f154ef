/*
 * Sends rotator bytes to a parallel port through a handle that is opened at the first write and
 * reused while the port number stays the same. A failed write drops the handle, so the next call
 * opens it again. The remaining functions probe which ports can be written and turn an errno into
 * advice.
 */
#include "rotator/rotator_output.h"

#include <cerrno>

#include "platform/translation.h"

namespace orvalen {

RotatorOutput::RotatorOutput(ParallelPortOpener& opener) : m_opener(opener) {}

int RotatorOutput::Write(int motorPort, std::uint8_t byte) {
    if (motorPort < kFirstLpt || motorPort > kLastLpt) {
        return 0;
    }
    if (m_port == nullptr || m_openPort != motorPort) {
        // The old handle is released before the new open, so two ports are not held at once.
        m_port.reset();
        int error = 0;
        m_port = m_opener.Open(motorPort, error);
        if (m_port == nullptr) {
            // An opener that fails without giving an errno must still yield a nonzero result,
            // since 0 means success to the caller.
            return error != 0 ? error : ENODEV;
        }
        m_openPort = motorPort;
    }
    const int error = m_port->WriteData(byte);
    if (error != 0) {
        m_port.reset();
    }
    return error;
}

// Stops at the first writable port, without opening it for output.
bool RotatorOutputAvailable(const ParallelPortOpener& opener) {
    for (int lpt = kFirstLpt; lpt <= kLastLpt; ++lpt) {
        if (opener.CanOpenForWriting(lpt)) {
            return true;
        }
    }
    return false;
}

// Groups errno values by remedy: permission, absent device, busy device, and general advice for
// the rest.
std::string RotatorWriteAdvice(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ORV_TR("Rotator",
                          "Le port parallèle n'est pas accessible en écriture pour votre compte. "
                          "Ajoutez votre compte au groupe « lp » (sudo usermod -aG lp $USER), puis "
                          "ouvrez une nouvelle session.");
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return ORV_TR(
                "Rotator",
                "Le port parallèle est introuvable. Chargez le module « ppdev » "
                "(sudo modprobe ppdev) ou indiquez son périphérique dans la section [Ports] "
                "du fichier de configuration, par exemple LPT1=/dev/parport0.");
        case EBUSY:
            return ORV_TR(
                "Rotator",
                "Le port parallèle est occupé par un autre programme ou pilote. Fermez-le, "
                "ou déchargez le pilote d'imprimante (sudo modprobe -r lp).");
        default:
            return ORV_TR(
                "Rotator",
                "Vérifiez le câblage du rotor et le port choisi dans la configuration "
                "(section [Ports] du fichier de configuration pour un autre périphérique).");
    }
}

}  // namespace orvalen
