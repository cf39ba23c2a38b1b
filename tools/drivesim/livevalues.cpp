/*
 * Simulates the motion and measurements of a servo drive in floating point and publishes them
 * through a register bank. update() turns the clock or a fixed step into elapsed milliseconds for
 * advance(), which reads the command registers, settles faults first, then speed, then what
 * follows from speed, and writes the results back. The motion state lives in the members between
 * steps, so fractions survive the rounding into registers, which supply start values just once.
 * injectFault() merely latches bits; they take effect at the next step.
 */
#include "livevalues.h"

#include "simulateddrive.h"

#include <algorithm>
#include <cmath>

namespace drivesim
{

namespace
{

    constexpr double SpeedLagMs = 120.0; // first-order lag of the speed loop
    constexpr double TemperatureLagMs = 20000.0; // temperatures creep slowly
    constexpr double MaxStepMs = 1000.0; // a long pause is not one huge step
    constexpr int PolePairs = 4;

    // Joins the words unsigned and converts last, so negative values survive: low 0xFFFE and high
    // 0xFFFF give 0xFFFFFFFE, which is -2.
    std::int32_t pair(const RegisterBank &r, std::uint16_t low)
    {
        return std::int32_t(std::uint32_t(r.get(low)) | (std::uint32_t(r.get(low + 1)) << 16));
    }

    void setPair(RegisterBank &r, std::uint16_t low, std::uint32_t value)
    {
        r.set(low, std::uint16_t(value & 0xFFFF));
        r.set(std::uint16_t(low + 1), std::uint16_t(value >> 16));
    }

    // Passing through Int16 stores a negative value as its two's complement word: -5.2 rounds to
    // -5 and becomes 0xFFFB. The limits must stay within the Int16 range.
    std::uint16_t clamp16(double v, double lo, double hi)
    {
        return std::uint16_t(std::int16_t(std::lround(std::clamp(v, lo, hi))));
    }

    // Share of the remaining distance covered in dtMs. The exponential makes the slicing of time
    // irrelevant: at a lag of 120 ms, one step of 120 ms covers 63.2 %, and so do two of 60 ms at
    // 39.3 % each.
    double lagFactor(double dtMs, double lagMs)
    {
        return 1.0 - std::exp(-dtMs / lagMs);
    }

    void setBit(std::uint16_t &word, int bit, bool on)
    {
        if (on)
            word = std::uint16_t(word | (1u << bit));
        else
            word = std::uint16_t(word & ~(1u << bit));
    }

} // namespace

LiveModel::LiveModel(const LiveOptions &options) : m_options(options), m_random(options.seed) { }

double LiveModel::noise(double amplitude)
{
    std::uniform_real_distribution<double> d(-amplitude, amplitude);
    return d(m_random);
}

// A zero temperature or bus voltage counts as unset and keeps the member's default. Must run
// before the first write-back, which overwrites these registers.
void LiveModel::readStartValues(const RegisterBank &r)
{
    m_speed = pair(r, liveregs::Speed);
    m_position = pair(r, liveregs::Position);
    if (r.get(liveregs::DriveTemperature))
        m_driveTemp = std::int16_t(r.get(liveregs::DriveTemperature));
    if (r.get(liveregs::CpuTemperature))
        m_cpuTemp = std::int16_t(r.get(liveregs::CpuTemperature));
    if (r.get(liveregs::BusVoltage))
        m_busNominal = r.get(liveregs::BusVoltage);
    m_enabledTenths = std::uint32_t(pair(r, liveregs::EnabledTime));
}

void LiveModel::update(RegisterBank &registers, Clock::time_point now)
{
    double dtMs = 0;
    if (m_options.stepMs > 0) {
        dtMs = m_options.stepMs;
    } else if (m_started) {
        dtMs = std::chrono::duration<double, std::milli>(now - m_last).count();
    }
    m_last = now;
    advance(registers, dtMs);
}

void LiveModel::advance(RegisterBank &r, double dtMs)
{
    if (!m_started) {
        readStartValues(r);
        m_started = true;
    }
    dtMs = std::clamp(dtMs, 0.0, MaxStepMs);

    // Comes before the fault test, so this very step can run enabled again. Writing 0 back makes
    // the command act once; left at 4, it would wipe faults injected later.
    if (r.get(liveregs::FaultReset) == 4) {
        m_fault1 = m_fault2 = m_internal1 = m_internal2 = 0;
        r.set(liveregs::FaultReset, 0);
    }
    const bool faulted = m_fault1 || m_fault2 || m_internal1 || m_internal2;
    const bool enabled = r.get(liveregs::ControlSource) == 10 && !faulted;

    // Speed: a first-order lag toward the set-point while enabled; a tripped
    // or disabled drive coasts down with the same lag.
    const double target = enabled ? double(pair(r, liveregs::SpeedSetPoint)) : 0.0;
    const double before = m_speed;
    m_speed += (target - m_speed) * lagFactor(dtMs, SpeedLagMs);
    // The lag alone nears zero without reaching it. Coasting from 1000, the speed is cut to 0
    // after about 912 ms.
    if (!enabled && std::fabs(m_speed) < 0.5)
        m_speed = 0;
    const double acceleration = dtMs > 0 ? (m_speed - before) / dtMs * 1000.0 : 0.0; // per s

    // Position in encoder pulses: 4 per line, lines from 1180 (2500 when unset).
    const std::uint32_t lines = std::uint32_t(pair(r, liveregs::EncoderLines));
    const double pulsesPerTurn = 4.0 * (lines ? lines : 2500);
    // Speed counts as turns per minute here: 3000 for 100 ms is 5 turns, or 50000 pulses at 2500
    // lines.
    m_position += m_speed / 60000.0 * dtMs * pulsesPerTurn;
    m_position = std::remainder(m_position, 4294967296.0); // an Int32 counter wraps

    // Current (0.1 A): friction, a speed-proportional part and the torque
    // that accelerates the rotor.
    if (enabled) {
        const double friction = m_speed > 0.5 ? 8.0 : (m_speed < -0.5 ? -8.0 : 0.0);
        m_current = friction + m_speed * 0.01 + acceleration * 0.004 + noise(1.0);
    } else {
        m_current = 0;
    }

    const double load = std::fabs(m_current);
    const double bus = m_busNominal - load * 2.0 + noise(3.0);
    m_driveTemp += (30.0 + load * 0.2 - m_driveTemp) * lagFactor(dtMs, TemperatureLagMs);
    m_cpuTemp += (35.0 + (enabled ? 6.0 : 0.0) - m_cpuTemp) * lagFactor(dtMs, TemperatureLagMs);
    // Fractions add up in the member while the register gets the whole part: 250 ms shows as 2,
    // another 50 ms makes it 3.
    if (enabled)
        m_enabledTenths += dtMs / 100.0;

    setPair(r, liveregs::Speed, std::uint32_t(std::int32_t(std::lround(m_speed))));
    setPair(r, liveregs::Position, std::uint32_t(std::int32_t(std::llround(m_position))));
    r.set(liveregs::Current, clamp16(m_current, -32768, 32767));
    r.set(liveregs::BusVoltage, std::uint16_t(std::lround(std::clamp(bus, 0.0, 65535.0))));
    r.set(liveregs::DriveTemperature, clamp16(m_driveTemp, -50, 150));
    r.set(liveregs::CpuTemperature, clamp16(m_cpuTemp, -50, 120));
    setPair(r, liveregs::EnabledTime, std::uint32_t(m_enabledTenths));

    double turn = std::fmod(m_position / pulsesPerTurn * PolePairs, 1.0);
    if (turn < 0)
        turn += 1.0;
    // The cap matters just below a full turn, where 0.99999 * 32768 would round to 32768 and leave
    // the Q15 range.
    r.set(liveregs::ElectricAngle, std::uint16_t(std::min(32767L, std::lround(turn * 32768.0))));

    r.set(liveregs::RealFault1, m_fault1);
    r.set(liveregs::RealFault2, m_fault2);
    r.set(liveregs::InternalFault1, m_internal1);
    r.set(liveregs::InternalFault2, m_internal2);

    // Read, changed and written back so that the bits not modelled here keep their values.
    std::uint16_t status = r.get(liveregs::StatusWord);
    setBit(status, 0, !faulted); // SRDY
    setBit(status, 1, enabled); // SON
    setBit(status, 2, std::fabs(m_speed) < 10.0); // ZSPD
    setBit(status, 3, enabled && std::fabs(target - m_speed) < 10.0); // TSPD
    setBit(status, 6, faulted); // ALRM
    r.set(liveregs::StatusWord, status);

    std::uint16_t state2 = r.get(liveregs::RealState2);
    setBit(state2, 0,
        r.get(liveregs::DischargeOpen) == 1
            && bus / 100.0 > double(r.get(liveregs::DischargeVoltage)));
    r.set(liveregs::RealState2, state2);
}

// Any other register falls through to m_fault1, so injectFault() filters the address before
// calling this.
std::uint16_t &LiveModel::latched(std::uint16_t reg)
{
    switch (reg) {
    case liveregs::RealFault2:
        return m_fault2;
    case liveregs::InternalFault1:
        return m_internal1;
    case liveregs::InternalFault2:
        return m_internal2;
    default:
        return m_fault1;
    }
}

bool LiveModel::injectFault(std::uint16_t reg, std::uint16_t mask)
{
    if (reg != liveregs::RealFault1 && reg != liveregs::RealFault2
        && reg != liveregs::InternalFault1 && reg != liveregs::InternalFault2)
        return false;
    std::uint16_t &word = latched(reg);
    word = std::uint16_t(word | mask);
    return true;
}

} // namespace drivesim
