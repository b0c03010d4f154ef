#pragma once

#include <array>

namespace orvalen::orbit {

// The mean elements of one element set, in the set's own units, and the
// SGP4/SDP4 orbit model they were fitted to. The model keeps the WGS72
// constants and the arithmetic order of the published model: its results
// match the published verification output to the last printed digit.

struct MeanElements {
    int catalogNumber = 0;
    int epochYear = 2000;         // four digits
    double epochDay = 1.0;        // day of the year, 1.0 at its first midnight
    double meanMotionDot = 0.0;   // first derivative over 2, rev/day²
    double meanMotionDdot = 0.0;  // second derivative over 6, rev/day³
    double bstar = 0.0;           // drag term, per Earth radius
    double inclinationDeg = 0.0;
    double raanDeg = 0.0;  // right ascension of the ascending node
    double eccentricity = 0.0;
    double argPerigeeDeg = 0.0;
    double meanAnomalyDeg = 0.0;
    double meanMotionRevPerDay = 0.0;
};

// Which of the published model's two operating modes: the improved one, or
// the one that reproduces the historical operational code's sidereal time
// and node wrap.
enum class Sgp4Mode { Improved, Historical };

// The published error codes; 5 is no longer produced.
enum class Sgp4Error {
    None = 0,
    MeanEccentricity = 1,       // mean eccentricity out of [-0.001, 1)
    MeanMotion = 2,             // mean motion not positive
    PerturbedEccentricity = 3,  // eccentricity out of [0, 1] after the periodics
    SemiLatusRectum = 4,        // negative semi-latus rectum
    Decayed = 6,                // the orbit passes below the Earth's surface
};

using Vector3 = std::array<double, 3>;

// Position (km) and velocity (km/s) in the true-equator, mean-equinox frame.
struct StateVector {
    Vector3 position{};
    Vector3 velocity{};
};

// The Julian date of a calendar instant (UTC), as the model's epoch is formed.
double JulianDate(int year, int month, int day, int hour, int minute, double second);
// The element set's epoch as a Julian date (UTC).
double EpochJulianDate(const MeanElements& elements);
// Greenwich mean sidereal time in radians (IAU 1982) at a UT1 Julian date.
double GreenwichSiderealTime(double julianDateUt1);

class Sgp4 {
  public:
    explicit Sgp4(const MeanElements& elements, Sgp4Mode mode = Sgp4Mode::Improved);

    // The error found while setting the model up (an element set that
    // describes no orbit); Propagate then refuses every time.
    Sgp4Error InitError() const { return m_initError; }
    // The state at minutes since the epoch. The deep-space resonance keeps
    // its integration between calls, so a run of nearby times is cheap.
    Sgp4Error Propagate(double minutesSinceEpoch, StateVector& out);

    double EpochJulian() const { return m_epochJulian; }
    bool IsDeepSpace() const { return m_deepSpace; }
    // The mean motion the model derived (rad/min, "un-Kozai'd").
    double MeanMotion() const { return m_no; }

    // Lunar-solar terms of the deep-space model; public so that the
    // setup and the propagation, written as free functions, can share them.
    struct DeepSpace {
        // long-period periodics
        double e3, ee2, peo, pgho, pho, pinco, plo, se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3,
            sl2, sl3, sl4, xgh2, xgh3, xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4, zmol, zmos;
        // secular rates
        double dedt, didt, dmdt, dnodt, domdt;
        // resonance
        int irez;
        double d2201, d2211, d3210, d3222, d4410, d4422, d5220, d5232, d5421, d5433, del1, del2,
            del3, xfact, xlamo;
        // integrator state
        double atime, xli, xni;
    };

  private:
    Sgp4Mode m_mode;
    Sgp4Error m_initError = Sgp4Error::None;
    double m_epochJulian = 0.0;
    bool m_deepSpace = false;
    bool m_simple = false;  // the drag terms of third order and up left out
    // elements at epoch
    double m_bstar, m_ecco, m_argpo, m_inclo, m_mo, m_no, m_nodeo;
    // near-Earth constants
    double m_aycof, m_con41, m_cc1, m_cc4, m_cc5, m_d2, m_d3, m_d4, m_delmo, m_eta, m_argpdot,
        m_omgcof, m_sinmao, m_t2cof, m_t3cof, m_t4cof, m_t5cof, m_x1mth2, m_x7thm1, m_mdot,
        m_nodedot, m_xlcof, m_xmcof, m_nodecf, m_gsto;
    DeepSpace m_ds{};
};

}  // namespace orvalen::orbit
