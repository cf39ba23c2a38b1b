#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace drivesim
{

class RegisterBank;

// Live monitor values of the simulated drive. Off unless asked for, so that
// a test that puts a value into a monitor register reads it back unchanged.
struct LiveOptions {
    bool enabled = false;
    // Seeds the small measurement noise; equal seeds and equal steps give
    // equal values.
    std::uint32_t seed = 1;
    // > 0: every served request advances the drive by this many ms of drive
    // time, whatever the wall clock says, so that a run is reproducible.
    // 0: the drive follows the wall clock.
    int stepMs = 0;
};

// Registers the live model reads and writes.
namespace liveregs
{
    constexpr std::uint16_t ControlSource = 0x1000; // 10: enabled
    constexpr std::uint16_t SpeedSetPoint = 0x1002; // Int32, low word first
    constexpr std::uint16_t FaultReset = 0x1024; // 4: clears latched faults
    constexpr std::uint16_t EncoderLines = 0x1180; // Uint32
    constexpr std::uint16_t DischargeOpen = 0x12BD;
    constexpr std::uint16_t DischargeVoltage = 0x12B2; // V
    constexpr std::uint16_t RealFault1 = 0x1303;
    constexpr std::uint16_t StatusWord = 0x1304;
    constexpr std::uint16_t Current = 0x1305; // Int16, 0.1 A
    constexpr std::uint16_t Speed = 0x1306; // Int32, units of the set-point
    constexpr std::uint16_t Position = 0x1308; // Int32, pulses
    constexpr std::uint16_t InternalFault1 = 0x130A;
    constexpr std::uint16_t InternalFault2 = 0x130C;
    constexpr std::uint16_t DriveTemperature = 0x130D; // Int16, degrees C
    constexpr std::uint16_t CpuTemperature = 0x130F; // Int16, degrees C
    constexpr std::uint16_t BusVoltage = 0x1310; // Uint16, 0.01 V
    constexpr std::uint16_t ElectricAngle = 0x1319; // Q15 fraction of a turn
    constexpr std::uint16_t RealFault2 = 0x1325;
    constexpr std::uint16_t RealState2 = 0x1326; // bit 0 discharging
    constexpr std::uint16_t EnabledTime = 0x132E; // Uint32, 0.1 s
} // namespace liveregs

// The drive's motion and measurements. While enabled (control source 10 and
// no latched fault) the speed follows the speed set-point with a first-order
// lag, the position integrates the speed, the current follows the load
// (friction, speed and acceleration), the bus voltage sags with the current,
// the temperatures creep toward a load-dependent level and the enabled time
// counts. A latched fault (injectFault) trips the drive: it coasts to a
// stop, the status word shows ALRM and the fault word keeps the bits until a
// fault reset (4 into 0x1024).
class LiveModel
{
public:
    using Clock = std::chrono::steady_clock;

    explicit LiveModel(const LiveOptions &options);

    // Brings the registers up to `now` (or one fixed step, see LiveOptions).
    void update(RegisterBank &registers, Clock::time_point now);
    // Advances by dtMs of drive time.
    void advance(RegisterBank &registers, double dtMs);

    // ORs mask into the latched fault word of register 1303, 1325, 130A or
    // 130C; false for any other register.
    bool injectFault(std::uint16_t reg, std::uint16_t mask);

private:
    std::uint16_t &latched(std::uint16_t reg);
    double noise(double amplitude);
    void readStartValues(const RegisterBank &registers);

    LiveOptions m_options;
    std::mt19937 m_random;
    bool m_started = false;
    Clock::time_point m_last;
    double m_speed = 0; // set-point units
    double m_position = 0; // pulses
    double m_current = 0; // 0.1 A
    double m_driveTemp = 30; // degrees C
    double m_cpuTemp = 35;
    double m_busNominal = 4800; // 0.01 V
    double m_enabledTenths = 0;
    std::uint16_t m_fault1 = 0, m_fault2 = 0, m_internal1 = 0, m_internal2 = 0;
};

} // namespace drivesim
