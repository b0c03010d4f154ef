/*
 * Drives a rotator that takes one byte on a parallel port: SetAzimuth converts the azimuth with
 * the stored stop and rotation and writes it through the shared RotatorOutput, while reading,
 * parking and stopping answer NotAvailable.
 */
#include "rotator/parallel_rotator.h"

#include "rotator/rotator_byte.h"

namespace orvalen {

namespace {
constexpr double kLastDegree = 359.0;
}

ParallelByteRotator::ParallelByteRotator(RotatorOutput& output, int lpt, unsigned stopAzimuth,
                                         int rotation)
    : m_output(output), m_lpt(lpt), m_stopAzimuth(stopAzimuth), m_rotation(rotation) {}

AzimuthRange ParallelByteRotator::Range() const {
    return {0.0, kLastDegree};
}

// The cast drops the fraction, so 90.9 goes out as 90.
RotatorStatus ParallelByteRotator::SetAzimuth(double azimuth) {
    const int error =
        m_output.Write(m_lpt, RotatorByte(m_stopAzimuth, static_cast<int>(azimuth), m_rotation));
    if (error != 0) {
        return {RotatorError::System, error, {}};
    }
    return {};
}

RotatorStatus ParallelByteRotator::GetAzimuth(double&) {
    return {RotatorError::NotAvailable, 0, {}};
}

RotatorStatus ParallelByteRotator::Park() {
    return {RotatorError::NotAvailable, 0, {}};
}

RotatorStatus ParallelByteRotator::Stop() {
    return {RotatorError::NotAvailable, 0, {}};
}

}  // namespace orvalen
