#include "simulateddrive.h"

#include "scopesignals.h"

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sstream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace drivesim
{

namespace
{

    constexpr int RegisterCount = 65536;
    // Longest request a Modbus RTU slave accepts; longer garbage is dropped.
    constexpr std::size_t MaxFrame = 256;
    // A pty has no baud rate, so the 3.5 character times of RTU become a silence
    // long enough for scheduling jitter yet shorter than the program's quickest
    // retry.
    constexpr int FrameGapMs = 20;
    // How often a pty nobody has open is looked at again: its hang-up is
    // reported by poll() at once and for as long as it lasts.
    constexpr int ClosedPollMs = 5;

    std::string errnoText(const char *what)
    {
        return std::string(what) + ": " + std::strerror(errno);
    }

    // Length of the request starting at frame[0]: > 0 known, 0 more bytes are
    // needed to tell, -1 a function without a fixed layout (ended by silence).
    int requestLength(const std::vector<std::uint8_t> &b)
    {
        if (b.size() < 2)
            return 0;
        switch (b[1]) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            return 8;
        case 7:
        case 11:
        case 12:
        case 17:
            return 4;
        case 15:
        case 16:
            return b.size() < 7 ? 0 : 9 + b[6];
        case 22:
            return 10;
        case 23:
            return b.size() < 11 ? 0 : 13 + b[10];
        default:
            return -1;
        }
    }

    // The holding registers a request of function 3, 6 or 16 reads or writes.
    struct Span {
        bool valid = false;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        bool touches(int reg) const
        {
            return valid && reg >= 0 && std::uint32_t(reg) >= first
                && std::uint32_t(reg) < first + count;
        }
    };

    Span registerSpan(const std::vector<std::uint8_t> &f)
    {
        Span s;
        if (f.size() < 8)
            return s;
        s.first = (f[2] << 8) | f[3];
        switch (f[1]) {
        case 3:
        case 16:
            s.count = (f[4] << 8) | f[5];
            s.valid = true;
            break;
        case 6:
            s.count = 1;
            s.valid = true;
            break;
        default:
            break;
        }
        return s;
    }

    void appendCrc(std::vector<std::uint8_t> &f)
    {
        const std::uint16_t crc = crc16(f.data(), f.size());
        f.push_back(crc & 0xFF);
        f.push_back(crc >> 8);
    }

    bool crcValid(const std::vector<std::uint8_t> &f)
    {
        if (f.size() < 4)
            return false;
        const std::uint16_t crc = crc16(f.data(), f.size() - 2);
        return f[f.size() - 2] == (crc & 0xFF) && f[f.size() - 1] == (crc >> 8);
    }

    // A valid request that puts the EEPROM-save command into its register.
    // A function-6 write of a board test's start code into the command register.
bool startsFixtureTest(const std::vector<std::uint8_t> &f)
{
    if (f.size() < 8 || f[1] != 6 || ((f[2] << 8) | f[3]) != 0x1024)
        return false;
    const int code = (f[4] << 8) | f[5];
    return code == 0x5670 || code == 0x5671;
}

bool writesSaveCommand(const std::vector<std::uint8_t> &f)
    {
        const Span s = registerSpan(f);
        if (!s.touches(EepromSaveRegister))
            return false;
        if (f[1] == 6)
            return ((f[4] << 8) | f[5]) == EepromSaveCommand;
        if (f[1] != 16 || s.count < 1 || int(s.count) > MODBUS_MAX_WRITE_REGISTERS
            || f[6] != 2 * int(s.count) || s.first + s.count > std::uint32_t(RegisterCount))
            return false;
        const std::size_t at = 7 + 2 * (EepromSaveRegister - s.first);
        return at + 1 < f.size() && ((f[at] << 8) | f[at + 1]) == EepromSaveCommand;
    }

    bool parseHex16(const std::string &token, std::uint16_t *value)
    {
        if (token.empty() || token.size() > 4)
            return false;
        std::uint32_t v = 0;
        for (char c : token) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            v = v * 16 + d;
        }
        *value = std::uint16_t(v);
        return true;
    }

} // namespace

std::uint16_t crc16(const std::uint8_t *data, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

bool parseRegisterText(const std::string &text,
    std::vector<std::pair<std::uint16_t, std::uint16_t>> *values, std::string *error)
{
    std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
    std::string errors;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string content = line.substr(0, line.find('#'));
        std::replace(content.begin(), content.end(), '\r', ' ');
        std::istringstream fields(content);
        std::vector<std::string> tokens;
        for (std::string t; fields >> t;)
            tokens.push_back(t);
        if (tokens.empty())
            continue;
        std::uint16_t address = 0;
        std::uint16_t value = 0;
        if (tokens.size() != 2 || !parseHex16(tokens[0], &address)
            || !parseHex16(tokens[1], &value)) {
            if (!errors.empty())
                errors += '\n';
            errors += "line " + std::to_string(number) + ": expected \"ADDR VALUE\" in hex, got \""
                + line + "\"";
            continue;
        }
        out.emplace_back(address, value);
    }
    if (!errors.empty()) {
        if (error)
            *error = errors;
        return false;
    }
    if (values)
        *values = std::move(out);
    return true;
}

SimulatedDrive::SimulatedDrive(DriveOptions options)
    : m_options(std::move(options)), m_registers(RegisterCount, 0), m_faults(m_options.faults)
{
    m_mapping = new modbus_mapping_t {};
    m_mapping->nb_registers = RegisterCount;
    m_mapping->tab_registers = m_registers.data();
    for (const auto &[address, value] : m_options.registers)
        m_registers[address] = value;
    if (m_options.live.enabled) {
        m_live = std::make_shared<LiveModel>(m_options.live);
        m_liveUpdate = [live = m_live](RegisterBank &registers, Clock::time_point now) {
            live->update(registers, now);
        };
    }
}

SimulatedDrive::~SimulatedDrive()
{
    stop();
    delete m_mapping;
}

bool SimulatedDrive::start(std::string *error)
{
    auto fail = [&](const std::string &text) {
        if (error)
            *error = text;
        closeAll();
        return false;
    };
    if (running())
        return fail("the simulated drive is already running");
    if (m_options.station < 1 || m_options.station > 255)
        return fail("station address " + std::to_string(m_options.station) + " is not in 1..255");

    {
        std::string ptyError;
        if (!openPty(&ptyError))
            return fail(ptyError);
    }

    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(errnoText("pipe"));
    {
        std::string replierError;
        if (!openReplier(&replierError))
            return fail(replierError);
    }
    {
        std::string linkError;
        if (!makeLink(&linkError))
            return fail(linkError);
    }

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_peer = PeerState::NeverOpened;
    }
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

bool SimulatedDrive::openPty(std::string *error)
{
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        if (error)
            *error = errnoText("openpty");
        return false;
    }
    // Raw on the slave side: no echo of the requests back to us, no line
    // editing, all 8 bits. A client sets its own mode on top.
    termios tio {};
    char name[128] = {};
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetspeed(&tio, B115200);
        tcsetattr(slave, TCSANOW, &tio);
    }
    const bool named = ptsname_r(master, name, sizeof name) == 0;
    // Our own copy of the slave is closed, so that the pty reports a hang-up
    // whenever no client has it open.
    ::close(slave);
    if (!named) {
        if (error)
            *error = errnoText("ptsname");
        ::close(master);
        return false;
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_master = master;
    m_slavePath = name;
    return true;
}

bool SimulatedDrive::makeLink(std::string *error)
{
    if (m_options.linkPath.empty())
        return true;
    auto fail = [&](const std::string &text) {
        if (error)
            *error = text;
        return false;
    };
    const std::string &path = m_options.linkPath;
    struct stat st {
    };
    if (lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        return fail(path + " exists and is not a symbolic link; not replaced");
    // Made beside it and renamed over it, so that the name never points
    // nowhere while a stale link is replaced.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    const std::string target = slavePath();
    ::unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0)
        return fail(errnoText(("symlink " + path).c_str()));
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const std::string text = errnoText(("rename to " + path).c_str());
        ::unlink(temp.c_str());
        return fail(text);
    }
    m_linkMade = true;
    return true;
}

void SimulatedDrive::removeLink()
{
    if (!m_linkMade)
        return;
    // A later drive may have taken the name over: leave its link alone.
    char target[256] = {};
    const ssize_t n = readlink(m_options.linkPath.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, n) == slavePath())
        ::unlink(m_options.linkPath.c_str());
    m_linkMade = false;
}

std::string SimulatedDrive::slavePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slavePath;
}

void SimulatedDrive::dropPort(std::chrono::milliseconds down)
{
    m_dropRequest = int(std::max<long long>(0, down.count()));
    const char byte = 1;
    if (m_wake[1] >= 0 && ::write(m_wake[1], &byte, 1) < 0) {
        // The pipe is full of earlier wake-ups: the server wakes anyway.
    }
}

int SimulatedDrive::portDrops() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_portDrops;
}

int SimulatedDrive::portReturns() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_portReturns;
}

void SimulatedDrive::dropAndReturn(int downMs)
{
    // The pty goes away as an unplugged USB adapter's tty does: the client's
    // next read or write fails, and the name is gone until it comes back.
    if (const int grace = m_dropGraceMs.exchange(0); grace > 0 && waitForStop(grace))
        return;
    removeLink();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ::close(m_master);
        m_master = -1;
        m_peer = PeerState::NeverOpened;
        ++m_portDrops;
    }
    if (waitForStop(downMs))
        return;
    std::string error;
    if (!openPty(&error) || !makeLink(&error)) {
        std::fprintf(stderr, "drivesim: the port did not come back: %s\n", error.c_str());
        return;
    }
    std::fprintf(stderr, "drivesim: port back on %s\n", slavePath().c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_peer = PeerState::NeverOpened;
    ++m_portReturns;
}

void SimulatedDrive::writeCountFile(int count)
{
    if (m_options.countFile.empty())
        return;
    // Written beside it and renamed over it, so a reader never sees half a
    // number.
    const std::string temp = m_options.countFile + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << count << '\n';
    }
    ::rename(temp.c_str(), m_options.countFile.c_str());
}

bool SimulatedDrive::openReplier(std::string *error)
{
    if (m_modbus)
        return true;
    if (m_capture[0] < 0 && pipe2(m_capture, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error)
            *error = errnoText("pipe");
        return false;
    }
    // libmodbus builds every normal reply; it writes it into the capture pipe
    // instead of the line so that faults can alter it on the way.
    m_modbus = modbus_new_rtu("/dev/null", 115200, 'N', 8, 1);
    if (!m_modbus) {
        if (error)
            *error = errnoText("modbus_new_rtu");
        return false;
    }
    modbus_set_socket(m_modbus, m_capture[1]);
    // The slave side sleeps the response time-out before flushing after an
    // illegal count; there is nothing to flush on a pipe.
    modbus_set_response_timeout(m_modbus, 0, 1000);
    return true;
}

void SimulatedDrive::stop()
{
    if (m_thread.joinable()) {
        m_stopping = true;
        const char byte = 1;
        if (::write(m_wake[1], &byte, 1) < 0) {
            // The pipe is full of earlier wake-ups: the server wakes anyway.
        }
        m_thread.join();
    }
    closeAll();
}

void SimulatedDrive::closeAll()
{
    removeLink();
    if (m_modbus) {
        modbus_free(m_modbus); // does not close the socket
        m_modbus = nullptr;
    }
    for (int *fd : { &m_master, &m_wake[0], &m_wake[1], &m_capture[0], &m_capture[1] }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

std::uint16_t SimulatedDrive::reg(std::uint16_t address) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registers[address];
}

void SimulatedDrive::setReg(std::uint16_t address, std::uint16_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registers[address] = value;
}

bool SimulatedDrive::loadRegisters(const std::string &path, std::string *error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error)
            *error = errnoText(("cannot read " + path).c_str());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::pair<std::uint16_t, std::uint16_t>> values;
    std::string parseError;
    if (!parseRegisterText(text.str(), &values, &parseError)) {
        if (error)
            *error = path + ":\n" + parseError;
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &[address, value] : values)
        m_registers[address] = value;
    return true;
}

DriveFaults SimulatedDrive::faults() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults;
}

void SimulatedDrive::setFaults(const DriveFaults &faults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults = faults;
    m_dropCount = 0;
    m_replyCount = 0;
    m_answeredCount = 0;
}

void SimulatedDrive::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.silent = silent;
}

void SimulatedDrive::setLiveUpdate(LiveUpdate update)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_liveUpdate = std::move(update);
    m_live.reset();
}

bool SimulatedDrive::injectFault(std::uint16_t reg, std::uint16_t mask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_live && m_live->injectFault(reg, mask);
}

int SimulatedDrive::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestCount;
}

std::vector<std::vector<std::uint8_t>> SimulatedDrive::requestLog() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return { m_log.begin(), m_log.end() };
}

void SimulatedDrive::clearRequestLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
    m_requestCount = 0;
}

int SimulatedDrive::eepromSaves() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eepromSaves;
}

SimulatedDrive::PeerState SimulatedDrive::peerState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peer;
}

bool SimulatedDrive::peerClosedFor(std::chrono::milliseconds duration) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peer == PeerState::Closed && Clock::now() - m_closedSince >= duration;
}

void SimulatedDrive::setPeerState(PeerState state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (state == PeerState::Closed && m_peer == PeerState::NeverOpened)
        return; // not opened yet: nothing was closed
    if (state == PeerState::Closed && m_peer != PeerState::Closed)
        m_closedSince = Clock::now();
    m_peer = state;
}

bool SimulatedDrive::waitForStop(int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p { m_wake[0], POLLIN, 0 };
        if (poll(&p, 1, int(left)) > 0) {
            // A drop of the port asked meanwhile is done after this wait.
            std::uint8_t junk[64];
            while (::read(m_wake[0], junk, sizeof junk) > 0) { }
        }
    }
    return m_stopping;
}

void SimulatedDrive::sendDueReplies()
{
    while (!m_due.empty() && m_due.front().due <= Clock::now() && !m_stopping) {
        const DueReply next = std::move(m_due.front());
        m_due.pop_front();
        writeReply(next.reply, next.faults);
    }
}

void SimulatedDrive::run()
{
    // Named, so that a process that hosts the drive on a thread can tell the
    // drive's time from its own.
    pthread_setname_np(pthread_self(), "drivesim");
    std::vector<std::uint8_t> pending;
    Clock::time_point lastByte;
    while (!m_stopping) {
        const int down = m_dropRequest.exchange(-1);
        if (down >= 0) {
            pending.clear();
            m_due.clear();
            dropAndReturn(down);
            continue;
        }
        if (m_master < 0) {
            // The port did not come back: only a stop is left to wait for.
            waitForStop(ClosedPollMs * 20);
            continue;
        }
        pollfd master { m_master, POLLIN, 0 };
        poll(&master, 1, 0);
        if (master.revents & (POLLHUP | POLLERR)) {
            // No client has the pty open. Bytes a closed client left behind
            // have nobody to answer to.
            setPeerState(PeerState::Closed);
            std::uint8_t junk[256];
            while (::read(m_master, junk, sizeof junk) > 0) { }
            pending.clear();
            m_due.clear();
            waitForStop(ClosedPollMs);
            continue;
        }
        setPeerState(PeerState::Open);

        int timeout = -1;
        if (!pending.empty()) {
            const auto quiet
                = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte)
                      .count();
            timeout = int(std::max<long long>(0, FrameGapMs - quiet));
        }
        sendDueReplies();
        if (!m_due.empty()) {
            const long long dueMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_due.front().due - Clock::now()).count() + 1;
            const int wait = int(std::max<long long>(0, dueMs));
            timeout = timeout < 0 ? wait : std::min(timeout, wait);
        }
        pollfd fds[2] = { { m_master, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        const int ready = poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents) {
            // stop() or dropPort(): both are looked at on the next round.
            std::uint8_t junk[64];
            while (::read(m_wake[0], junk, sizeof junk) > 0) { }
            continue;
        }
        if (fds[0].revents & POLLIN) {
            std::uint8_t bytes[512];
            const ssize_t n = ::read(m_master, bytes, sizeof bytes);
            if (n > 0) {
                pending.insert(pending.end(), bytes, bytes + n);
                lastByte = Clock::now();
                takeFrames(pending);
            }
            continue;
        }
        if (ready == 0 && !pending.empty()) {
            // Silence ends a frame: a function without a fixed layout is
            // complete now, a known one that stopped short is dropped.
            if (requestLength(pending) < 0)
                handleFrame(pending);
            pending.clear();
        }
    }
}

void SimulatedDrive::takeFrames(std::vector<std::uint8_t> &pending)
{
    while (pending.size() >= 2 && !m_stopping) {
        const int need = requestLength(pending);
        if (need == 0)
            return;
        if (need < 0) {
            if (pending.size() > MaxFrame)
                pending.clear();
            return;
        }
        if (pending.size() < std::size_t(need))
            return;
        const std::vector<std::uint8_t> frame(pending.begin(), pending.begin() + need);
        if (!crcValid(frame)) {
            // Out of step with the master: drop what has come, as a slave
            // that meets a bad frame waits for the line to go quiet.
            pending.clear();
            return;
        }
        pending.erase(pending.begin(), pending.begin() + need);
        handleFrame(frame);
    }
}

void SimulatedDrive::handleFrame(const std::vector<std::uint8_t> &frame)
{
    DriveFaults faults;
    const std::vector<std::uint8_t> reply = answer(frame, &faults);
    if (reply.empty())
        return;
    const Span span = registerSpan(frame);
    if (faults.delayMs > 0 && (faults.delayRegister < 0 || span.touches(faults.delayRegister))) {
        if (faults.holdLate) {
            m_due.push_back({ Clock::now() + std::chrono::milliseconds(faults.delayMs), reply,
                faults });
            return;
        }
        if (waitForStop(faults.delayMs))
            return;
    }
    writeReply(reply, faults);
}

std::vector<std::uint8_t> SimulatedDrive::serveFrame(const std::vector<std::uint8_t> &frame)
{
    return answer(frame, nullptr);
}

std::vector<std::uint8_t> SimulatedDrive::answer(
    const std::vector<std::uint8_t> &frame, DriveFaults *applied)
{
    if (frame.size() < 4 || frame.size() > MaxFrame + 16 || !crcValid(frame))
        return {};
    const std::uint8_t station = frame[0];
    DriveFaults faults;
    int count = 0;
    bool dropNow = false;
    bool ours = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        count = ++m_requestCount;
        m_log.push_back(frame);
        while (m_log.size() > std::size_t(RequestLogSize))
            m_log.pop_front();
        ours = station == m_options.station || station == MODBUS_BROADCAST_ADDRESS;
        if (ours) {
            faults = m_faults;
            ++m_answeredCount;
            if (m_options.dropPortAfter > 0 && ++m_servedCount == m_options.dropPortAfter)
                dropNow = true;
        }
    }
    writeCountFile(count);
    if (dropNow) {
        // The request that reached the limit is still answered; the server
        // drops the port once the client has had time to read that reply (a
        // hang-up discards what is still unread).
        m_dropGraceMs = 100;
        dropPort(std::chrono::milliseconds(m_options.portDownMs));
    }
    if (!ours)
        return {};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (faults.silent || (faults.silentAfter > 0 && m_answeredCount > faults.silentAfter))
            return {};
        if (faults.dropEvery > 0 && ++m_dropCount >= faults.dropEvery) {
            m_dropCount = 0;
            return {};
        }
    }

    std::vector<std::uint8_t> reply;
    const Span span = registerSpan(frame);
    bool refused = faults.exceptionRegister >= 0 && span.touches(faults.exceptionRegister);
    for (int r : faults.exceptionRegisters)
        refused = refused || span.touches(r);
    for (const DriveFaults::RefusalWhile &w : faults.refusedWhile) {
        if (!span.touches(w.reg) || w.whileReg < 0 || w.whileReg > 0xFFFF)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        refused = refused || m_registers[std::size_t(w.whileReg)] == w.whileValue;
    }
    if (refused) {
        if (station == MODBUS_BROADCAST_ADDRESS)
            return {};
        reply = { station, std::uint8_t(frame[1] | 0x80), faults.exceptionCode };
        appendCrc(reply);
    } else {
        reply = serve(frame);
    }
    if (faults.lostReplyRegister >= 0 && span.touches(faults.lostReplyRegister))
        return {}; // served, but the reply never reaches the master
    if (reply.empty())
        return {}; // broadcast: served without reply

    if (faults.wrongStation) {
        reply.resize(reply.size() - 2);
        reply[0] = std::uint8_t(station % 255 + 1);
        appendCrc(reply);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (faults.badCrcEvery > 0 && ++m_replyCount >= faults.badCrcEvery) {
            m_replyCount = 0;
            reply[reply.size() - 1] ^= 0xFF;
        }
    }
    if (faults.extraByte)
        reply.push_back(0x00);
    if (applied)
        *applied = faults;
    return reply;
}

std::vector<std::uint8_t> SimulatedDrive::serve(const std::vector<std::uint8_t> &frame)
{
    // libmodbus reads a request by its layout; the buffer is padded so that
    // a short frame of an odd function can never make it read past the end.
    std::vector<std::uint8_t> request(frame);
    request.resize(std::max<std::size_t>(frame.size(), MODBUS_RTU_MAX_ADU_LENGTH + 16), 0);
    std::vector<std::uint8_t> reply;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!openReplier(nullptr))
        return reply;
    if (m_liveUpdate) {
        RegisterBank bank(m_registers.data());
        m_liveUpdate(bank, Clock::now());
    }
    if (readsScopeSamples(frame)) {
        RegisterBank bank(m_registers.data());
        sampleScopeRegisters(bank);
    }
    const int rc = modbus_reply(m_modbus, request.data(), int(frame.size()), m_mapping);
    std::uint8_t bytes[MODBUS_RTU_MAX_ADU_LENGTH + 16];
    for (ssize_t n; (n = ::read(m_capture[0], bytes, sizeof bytes)) > 0;)
        reply.insert(reply.end(), bytes, bytes + n);
    if (rc >= 0 && writesSaveCommand(frame) && (reply.size() < 2 || !(reply[1] & 0x80)))
        ++m_eepromSaves;
    if (rc >= 0 && frame.size() >= 8 && frame[1] == 6 && ((frame[2] << 8) | frame[3]) == 0x1193)
        runItemCommand((frame[4] << 8) | frame[5]);
    if (rc >= 0 && m_options.fixtureResult >= 0 && startsFixtureTest(frame)) {
        const auto word = std::uint32_t(m_options.fixtureResult);
        m_registers[0x138C] = std::uint16_t(word & 0xFFFF);
        m_registers[0x138D] = std::uint16_t(word >> 16);
    }
    return reply;
}

void SimulatedDrive::runItemCommand(int command)
{
    const std::uint16_t item = m_registers[0x1165];
    if (item > 3 || (command != 10 && command != 11))
        return;
    if (command == 10)
        m_calibrationItems[item] = std::uint8_t(m_registers[0x1166] & 0xFF);
    m_registers[0x1167] = std::uint16_t(m_calibrationItems[item] << 8);
}

void SimulatedDrive::setFixtureResult(std::int64_t word)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.fixtureResult = word;
}

void SimulatedDrive::writeReply(const std::vector<std::uint8_t> &reply, const DriveFaults &faults)
{
    auto writeAll = [this](const std::uint8_t *data, std::size_t size) {
        while (size > 0 && !m_stopping) {
            const ssize_t n = ::write(m_master, data, size);
            if (n > 0) {
                data += n;
                size -= std::size_t(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                // The client does not read: give it a moment, then give up.
                pollfd p { m_master, POLLOUT, 0 };
                if (poll(&p, 1, 200) <= 0 || !(p.revents & POLLOUT))
                    return;
            } else {
                return;
            }
        }
    };
    if (faults.splitMs > 0 && reply.size() >= 2) {
        const std::size_t half = reply.size() / 2;
        writeAll(reply.data(), half);
        if (waitForStop(faults.splitMs))
            return;
        writeAll(reply.data() + half, reply.size() - half);
    } else {
        writeAll(reply.data(), reply.size());
    }
}

} // namespace drivesim
