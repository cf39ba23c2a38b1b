#pragma once

#include "livevalues.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// libmodbus, kept out of this header.
struct _modbus;
struct _modbus_mapping_t;

// A servo drive as seen from its Modbus RTU line: 65536 holding registers
// served on a pseudo-terminal, with switchable faults so that the program's
// retry and failure paths meet a real peer. The server runs on its own
// thread; every public member may be called from any thread.

namespace drivesim
{

// Writing this value into this register makes the drive save its parameters
// to EEPROM (the program sends modbus::EepromSaveCommand into
// modbus::EepromSaveRegister).
constexpr std::uint16_t EepromSaveRegister = 0x1297;
constexpr std::uint16_t EepromSaveCommand = 1;

constexpr int RequestLogSize = 256;

// Faults applied to the traffic. Off by default; any of them may be changed
// while the drive runs (setFaults). They combine: a reply is built first
// (normal or exception), then its station, CRC and tail are altered, then it
// is delayed, then written whole or in two halves.
struct DriveFaults {
    // Every Nth request addressed to the drive is lost: not served, no reply.
    int dropEvery = 0;
    // Every Nth reply carries a corrupted CRC.
    int badCrcEvery = 0;
    // Wait before replying: to every request, or (delayRegister >= 0) only
    // to those touching that register.
    int delayMs = 0;
    int delayRegister = -1;
    // With delayMs: each reply leaves delayMs after its own request came,
    // however many requests came meanwhile, so the lateness holds at delayMs
    // for a whole run of requests (without it the drive answers one request
    // after another and a master that sends faster meets a growing lateness).
    bool holdLate = false;
    // The reply comes from the next station address (its CRC is valid).
    bool wrongStation = false;
    // One 0x00 byte after the CRC.
    bool extraByte = false;
    // > 0: the reply is written in two halves with this pause between them.
    int splitMs = 0;
    // Requests touching this register are refused with this exception code
    // (and not served).
    int exceptionRegister = -1;
    std::uint8_t exceptionCode = 2;
    // Further registers refused the same way, with the same code.
    std::vector<int> exceptionRegisters;
    // Requests touching `reg` are refused (exceptionCode, not served) only
    // while register `whileReg` holds `whileValue`: a drive that takes no new
    // set value once it is enabled (1000 = 10), say.
    struct RefusalWhile {
        int reg = -1;
        int whileReg = -1;
        std::uint16_t whileValue = 0;
    };
    std::vector<RefusalWhile> refusedWhile;
    // Requests touching this register are served, but their reply is lost
    // on the way back: the master cannot tell whether the write happened.
    int lostReplyRegister = -1;
    // > 0: the first N requests addressed to the drive (counted from start
    // or from setFaults) are answered, every later one meets silence.
    int silentAfter = 0;
    // No reply at all, as from an unplugged drive: requests are still
    // counted and logged but not served.
    bool silent = false;
};

struct DriveOptions {
    // 1..255; requests for other stations are ignored, 0 is broadcast.
    int station = 1;
    // > 0: after this many requests addressed to the drive, the drive drops
    // its port (as an unplugged adapter) and brings it back after portDownMs
    // on a new pty, the --link path pointing at it again.
    int dropPortAfter = 0;
    int portDownMs = 2000;
    // When set, the count of received frames (requestCount) is written to
    // this file after every frame, for a test that runs the program.
    std::string countFile;
    // When set, a symbolic link to the pty, so a restarted drive keeps the
    // port name (a stale link is replaced; anything else there is refused).
    std::string linkPath;
    DriveFaults faults;
    // Live monitor values (speed, position, current, bus voltage,
    // temperatures, status words); off by default.
    LiveOptions live;
    // The board fixture test: when set (0..0xFFFFFFFF), a write of a test
    // start code (0x5670 control board, 0x5671 power board) into 0x1024 puts
    // this word into 0x138C (low) and 0x138D (high). -1: no fixture.
    std::int64_t fixtureResult = -1;
    // Holding registers preset before the drive serves anything (address,
    // value): set-points left in the drive from an earlier session, say.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> registers;
};

// Register access for code that runs on the server thread with the register
// lock held (see SimulatedDrive::setLiveUpdate).
class RegisterBank
{
public:
    explicit RegisterBank(std::uint16_t *table) : m_table(table) { }
    std::uint16_t get(std::uint16_t address) const { return m_table[address]; }
    void set(std::uint16_t address, std::uint16_t value) { m_table[address] = value; }

private:
    std::uint16_t *m_table;
};

class SimulatedDrive
{
public:
    using Clock = std::chrono::steady_clock;
    // Live values (speed following its set-point, currents, temperatures ...)
    // are computed here from the registers and the time, just before each
    // request addressed to the drive is served.
    using LiveUpdate = std::function<void(RegisterBank &registers, Clock::time_point now)>;

    enum class PeerState { NeverOpened, Open, Closed };

    explicit SimulatedDrive(DriveOptions options = {});
    ~SimulatedDrive();
    SimulatedDrive(const SimulatedDrive &) = delete;
    SimulatedDrive &operator=(const SimulatedDrive &) = delete;

    // Opens the pty, makes the link if asked, and starts serving.
    bool start(std::string *error);
    // Ends the server thread and removes the link (if it still points to this
    // drive's pty). Safe to call more than once.
    void stop();
    bool running() const { return m_thread.joinable(); }

    // Changes when the port was dropped and came back.
    std::string slavePath() const;
    std::string linkPath() const { return m_options.linkPath; }
    int station() const { return m_options.station; }

    std::uint16_t reg(std::uint16_t address) const;
    void setReg(std::uint16_t address, std::uint16_t value);
    // Lines "ADDR VALUE" in hex ("1000 000A"); '#' starts a comment. On any
    // bad line nothing is loaded and the error lists every bad line by number.
    bool loadRegisters(const std::string &path, std::string *error);

    DriveFaults faults() const;
    // Also restarts the counts of dropEvery and badCrcEvery, so that the Nth
    // request after this call is the first one hit.
    void setFaults(const DriveFaults &faults);
    void setSilent(bool silent);
    // See DriveOptions::fixtureResult.
    void setFixtureResult(std::int64_t word);

    // The port goes away at once (the pty is closed, the link removed, as an
    // unplugged adapter) and comes back after `down` on a new pty, the link
    // pointing at it again. Returns at once; portDrops() counts the drops
    // done, portReturns() the ports back.
    void dropPort(std::chrono::milliseconds down);
    int portDrops() const;
    int portReturns() const;

    // Replaces the live values of DriveOptions::live as well.
    void setLiveUpdate(LiveUpdate update);
    // Latches fault bits into a fault word of the live values (1303, 1325,
    // 130A or 130C) until the program's fault reset; false when live values
    // are off or the register is not a fault word.
    bool injectFault(std::uint16_t reg, std::uint16_t mask);

    // Answers one request frame (CRC included) as the line server does, with
    // the faults that shape a reply (silent, lost, exception, wrong station,
    // bad CRC, extra byte) but without the line's timing (delay, split): the
    // reply in RTU form, empty when none would be sent. The frame is counted
    // and logged like one from the line. Lets another medium (the tests' fake
    // USB device) carry the same drive; the drive need not be started.
    std::vector<std::uint8_t> serveFrame(const std::vector<std::uint8_t> &frame);

    // Every frame with a valid CRC that reached the drive, for this station
    // or not, while silent or not; the log keeps the last RequestLogSize.
    int requestCount() const;
    std::vector<std::vector<std::uint8_t>> requestLog() const;
    void clearRequestLog(); // clears the count as well
    int eepromSaves() const;

    PeerState peerState() const;
    // True when a peer that had opened the pty has closed it and it has
    // stayed closed for at least `duration`.
    bool peerClosedFor(std::chrono::milliseconds duration) const;

private:
    void run();
    void takeFrames(std::vector<std::uint8_t> &pending);
    void handleFrame(const std::vector<std::uint8_t> &frame);
    std::vector<std::uint8_t> answer(const std::vector<std::uint8_t> &frame, DriveFaults *applied);
    bool openReplier(std::string *error);
    bool openPty(std::string *error);
    bool makeLink(std::string *error);
    void removeLink();
    void dropAndReturn(int downMs);
    void writeCountFile(int count);
    std::vector<std::uint8_t> serve(const std::vector<std::uint8_t> &frame);
    void writeReply(const std::vector<std::uint8_t> &reply, const DriveFaults &faults);
    bool waitForStop(int ms); // true when stop() was asked meanwhile
    void sendDueReplies();
    void setPeerState(PeerState state);
    void closeAll();

    DriveOptions m_options;
    std::string m_slavePath;
    bool m_linkMade = false;

    int m_master = -1;
    int m_wake[2] = { -1, -1 }; // stop() writes a byte here to wake the server
    int m_capture[2] = { -1, -1 }; // libmodbus writes its replies here
    ::_modbus *m_modbus = nullptr;
    ::_modbus_mapping_t *m_mapping = nullptr;

    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_dropRequest { -1 }; // down time in ms, -1 none
    std::atomic<int> m_dropGraceMs { 0 };

    mutable std::mutex m_mutex; // guards everything below
    std::vector<std::uint16_t> m_registers; // all 65536, served through m_mapping
    // The calibration items behind the item protocol (0x1165 selects, 0x1166
    // carries the value, 0x1193 takes 10 write / 11 read, 0x1167 bits 15-8
    // answer).
    std::uint8_t m_calibrationItems[4] = {0, 0, 0, 0};
    void runItemCommand(int command); // with m_mutex held
    DriveFaults m_faults;
    LiveUpdate m_liveUpdate;
    std::shared_ptr<LiveModel> m_live;
    int m_dropCount = 0;
    int m_replyCount = 0;
    int m_requestCount = 0;
    int m_answeredCount = 0; // requests to the drive since setFaults, for silentAfter
    int m_servedCount = 0; // requests to the drive since start, for dropPortAfter
    int m_portDrops = 0;
    int m_portReturns = 0;
    std::deque<std::vector<std::uint8_t>> m_log;
    // Replies held late (DriveFaults::holdLate), in the order they leave;
    // touched by the server thread only.
    struct DueReply {
        Clock::time_point due;
        std::vector<std::uint8_t> reply;
        DriveFaults faults;
    };
    std::deque<DueReply> m_due;
    int m_eepromSaves = 0;
    PeerState m_peer = PeerState::NeverOpened;
    Clock::time_point m_closedSince;
};

// The register file format of loadRegisters, parsed from text.
bool parseRegisterText(const std::string &text,
    std::vector<std::pair<std::uint16_t, std::uint16_t>> *values, std::string *error);

std::uint16_t crc16(const std::uint8_t *data, std::size_t length);

} // namespace drivesim
