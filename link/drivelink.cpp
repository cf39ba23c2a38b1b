#include "link/drivelink.h"

#include <QCoreApplication>
#include <QSerialPort>

namespace
{

// libusb's own tracing writes to stderr on every connect attempt (once a
// second while the reconnect tick runs): off unless SERVOTOOL_USB_DEBUG=1
// asks for it when a device misbehaves.
constexpr int UsbDebugLevel = 150;
int usbDebugLevel()
{
    return qEnvironmentVariableIntValue("SERVOTOOL_USB_DEBUG") == 1 ? UsbDebugLevel : 0;
}

} // namespace

DriveLink::DriveLink(QObject *parent) : QObject(parent)
{
    serialPort = new QSerialPort(this);
    m_serial = SerialTransport(serialPort);
    m_serialExchange = new SerialExchange(serialPort, this);
    m_usbExchange = new UsbExchange(this);
    connect(m_serialExchange, &SerialExchange::finished, this, &DriveLink::exchangeFinished);
    connect(m_usbExchange, &UsbExchange::finished, this, [this](const ExchangeOutcome &outcome) {
        // The poll's notice and its count of I/O errors read them.
        m_lastUsb = m_usbExchange->lastTransfer();
        m_lastUsbReply = m_usbExchange->lastReply();
        exchangeFinished(outcome);
    });
    // The engine closes the port itself: no busy loop on a dead one.
    connect(m_serialExchange, &SerialExchange::portLost, this, &DriveLink::serialGone);
    connect(m_serialExchange, &SerialExchange::lineFree, this, &DriveLink::serveTurnsLater);
}

bool DriveLink::takeTurn(QObject *job, std::function<void()> retick)
{
    if (job == m_turn)
        return !lineTaken();
    // The jobs waiting before this one go first (the line may have come free
    // without their being served: a blocking exchange ended, or this tick
    // came before the serving).
    if (!lineTaken())
        serveTurns(job);
    while (!m_waiters.isEmpty() && !m_waiters.first().job)
        m_waiters.removeFirst();
    int place = -1;
    for (int i = 0; i < m_waiters.size() && place < 0; ++i)
        if (m_waiters.at(i).job == job)
            place = i;
    if (!lineTaken() && (m_waiters.isEmpty() || place == 0)) {
        if (place == 0)
            m_waiters.removeFirst();
        return true;
    }
    if (place < 0)
        m_waiters.append({ job, std::move(retick) });
    return false; // a job already waiting keeps its place
}

void DriveLink::serveTurns(QObject *stopAt)
{
    if (m_serving)
        return;
    m_serving = true;
    // A job whose turn comes with nothing left to do is passed over: only a
    // job that takes the line ends the round.
    while (!m_waiters.isEmpty() && !lineTaken()) {
        if (stopAt && m_waiters.first().job == stopAt)
            break;
        const Waiter w = m_waiters.takeFirst();
        if (!w.job)
            continue;
        m_turn = w.job;
        w.retick();
        m_turn = nullptr;
    }
    m_serving = false;
}

void DriveLink::serveTurnsLater()
{
    // After the finished exchange's own continuation has run: a job that
    // goes on with its next frame at once keeps the line it had.
    if (m_serveQueued || m_waiters.isEmpty())
        return;
    m_serveQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_serveQueued = false;
            serveTurns();
        },
        Qt::QueuedConnection);
}

void DriveLink::serialGone()
{
    // Told once per loss, however many exchanges found the port gone.
    if (m_serialLost)
        return;
    m_serialLost = true;
    if (serialPort->isOpen())
        serialPort->close();
    emit portLost();
}

bool DriveLink::reopenSerial()
{
    return m_serialOpened && openSerial(m_lastSerialSettings);
}

bool DriveLink::startExchange(ExchangeRequest request, QObject *context, ExchangeDone done,
                              int usbReadTimeoutMs)
{
    if (exchangeBusy())
        return false;
    bool started = false;
    if (linkType == Usb) {
        request.station = usbStationAddress;
        request.timeoutMs = usbReadTimeoutMs;
        request.attempts = 1;
        started = m_usbExchange->start(usbBackend, usbHandle, request);
    } else if (linkType == Serial) {
        request.station = serialStationAddress;
        started = m_serialExchange->start(request);
    }
    if (started) {
        m_doneContext = context;
        m_contextGiven = context != nullptr;
        m_done = std::move(done);
    }
    return started;
}

void DriveLink::exchangeFinished(const ExchangeOutcome &outcome)
{
    // Taken first: `done` may start the next exchange.
    ExchangeDone done = std::move(m_done);
    m_done = nullptr;
    const bool contextGone = m_contextGiven && !m_doneContext;
    m_doneContext.clear();
    if (outcome.result == ExchangeResult::PortLost && linkType == Usb)
        emit portLost();
    if (outcome.answered() || outcome.refused())
        emit driveAnswered();
    if (done && !contextGone)
        done(outcome);
    if (!lineTaken())
        serveTurnsLater();
}

// ---- Both wires ---------------------------------------------------------------

ExchangeOutcome DriveLink::serialOutcome(bool ok, const ReadReply &reply)
{
    ExchangeOutcome out;
    out.attempts = m_serial.lastAttempts();
    if (ok) {
        out.result = ExchangeResult::Answered;
        out.reply = reply;
        emit driveAnswered();
    } else if (serialPort->error() == QSerialPort::ResourceError || m_serialLost) {
        out.result = ExchangeResult::PortLost;
        serialGone();
    }
    return out;
}

ExchangeOutcome DriveLink::usbOutcome(int result, const ReadReply &reply)
{
    ExchangeOutcome out;
    if (result == usblink::Refused)
        return out; // nothing was sent
    out.attempts = 1;
    if (result == usblink::Ok) {
        out.result = ExchangeResult::Answered;
        out.reply = reply;
        emit driveAnswered();
    } else if (result == usblink::IoError || result == usblink::NoDevice) {
        out.result = ExchangeResult::PortLost;
        emit portLost();
    }
    return out;
}

ExchangeOutcome DriveLink::readRegisters(std::uint16_t reg, int count, int serialTimeoutMs)
{
    ReadReply reply {};
    if (linkType == Usb) {
        if (exchangeInProgress())
            return {};
        ExchangeGuard::Scope exchange;
        // Only a complete reply of this read counts (the buffer is cleared
        // first), so no value is taken from a short or late one.
        const usblink::Transfer t = usbRead(reg, count, reply);
        const int result = usblink::readReplyOk(reply, t.read, reg, count) ? usblink::Ok
            : t.read < 0                                                   ? t.read
                                                                           : usblink::BadReply;
        return usbOutcome(result, reply);
    }
    if (linkType != Serial)
        return {};
    const bool ok = modbusTransact(serialStationAddress, modbus::ReadHolding, reg, 0,
        std::uint16_t(count), reply, std::uint16_t(serialTimeoutMs));
    return serialOutcome(ok, reply);
}

ExchangeOutcome DriveLink::writeSingle(std::uint16_t reg, std::uint16_t value, int serialTimeoutMs,
    int usbReadTimeoutMs, int serialAttempts)
{
    ReadReply reply {};
    if (linkType == Usb)
        return usbOutcome(usbWriteSingle(reg, value, usbReadTimeoutMs), reply);
    if (linkType != Serial)
        return {};
    const bool ok = modbusTransact(serialStationAddress, modbus::WriteSingle, reg, value, 1, reply,
        std::uint16_t(serialTimeoutMs), serialAttempts);
    return serialOutcome(ok, reply);
}

ExchangeOutcome DriveLink::writeDouble(
    std::uint16_t reg, std::int32_t value, int serialTimeoutMs, int serialAttempts)
{
    ReadReply reply {};
    if (linkType == Usb)
        return usbOutcome(usbWriteDouble(reg, value), reply);
    if (linkType != Serial)
        return {};
    const bool ok = modbusTransact(serialStationAddress, modbus::WriteMultiple, reg, value, 2,
        reply, std::uint16_t(serialTimeoutMs), serialAttempts);
    return serialOutcome(ok, reply);
}

namespace
{

// The register text of an answered read, as readRegisterText gives it.
QString registerText(const ExchangeOutcome &out, uint address, int count)
{
    if (!out.answered() || usblink::echoedRegister(out.reply) != address)
        return {};
    if (count == 1)
        return QString::number(readReplyRegister(out.reply, 0), 16)
            .toUpper()
            .rightJustified(4, QLatin1Char('0'));
    return QString::number(std::int32_t(readReplyDouble(out.reply, 0)));
}

bool textReadAddress(const QString &addressText, int count, uint &address)
{
    bool ok = false;
    address = addressText.toUInt(&ok, 16);
    return ok && address <= 0xFFFF && (count == 1 || count == 2);
}

} // namespace

QString DriveLink::readRegisterText(const QString &addressText, int count)
{
    uint address = 0;
    if (!textReadAddress(addressText, count, address))
        return {};
    return registerText(
        readRegisters(std::uint16_t(address), count, serialTimeouts[1]), address, count);
}

bool DriveLink::startTextRead(const QString &addressText, int count, QObject *context, TextDone done)
{
    uint address = 0;
    if (!textReadAddress(addressText, count, address))
        return false;
    return startExchange(
        ExchangeRequest::read(std::uint16_t(address), std::uint16_t(count), serialTimeouts[1]),
        context,
        [done = std::move(done), address, count](const ExchangeOutcome &out) {
            done(registerText(out, address, count));
        });
}

void DriveLink::declareUp()
{
    emit linkUp();
}

void DriveLink::declareLost()
{
    emit linkLost();
}

// ---- Serial line ------------------------------------------------------------------

void DriveLink::setSerialTimeouts(int baudRate)
{
    serialTimeouts = serialTimeoutsForBaud(baudRate);
}

bool DriveLink::openSerial(const SettingsRecord &settings)
{
    setSerialTimeouts(settings.baudRate);
    if (!m_serial.open(settings))
        return false;
    // A new port: nothing owed from the old one, no loss to remember.
    m_serialExchange->reset();
    m_lastSerialSettings = settings;
    m_serialOpened = true;
    m_serialLost = false;
    declareUp();
    return true;
}

bool DriveLink::modbusTransact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
    std::int32_t value, std::uint16_t count, ReadReply &reply, std::uint16_t timeoutMs,
    int attempts)
{
    return m_serial.transact(station, function, reg, value, count, reply, timeoutMs, attempts);
}

bool DriveLink::serialReadOne(std::uint16_t reg, std::uint16_t &value)
{
    if (linkType != Serial)
        return false;
    ReadReply reply {};
    if (!modbusTransact(serialStationAddress, modbus::ReadHolding, reg, 0, 1, reply,
            std::uint16_t(serialTimeouts[1])))
        return false;
    value = readReplyRegister(reply, 0);
    return true;
}

bool DriveLink::serialWriteOne(std::uint16_t reg, std::uint16_t value)
{
    if (linkType != Serial)
        return false;
    ReadReply reply {};
    return modbusTransact(serialStationAddress, modbus::WriteSingle, reg, value, 1, reply,
        std::uint16_t(serialTimeouts[1]));
}

// ---- USB ----------------------------------------------------------------------------

UsbHandle *DriveLink::findUsbDevice()
{
    int openError = 0;
    UsbHandle *handle = usblink::openMatchingDevice(*usbBackend, usbDeviceIndex, &openError);
    if (!handle && usblink::isPermissionError(openError))
        emit usbAccessDenied();
    return handle;
}

bool DriveLink::openUsb()
{
    // A handle still open here is closed first: forgotten, it would keep
    // interface 0 claimed and every later claim of the device would fail.
    closeUsb();
    usbBackend->setDebug(usbDebugLevel());
    usbBackend->init();
    usbBackend->findBusses();
    usbBackend->findDevices();
    usbHandle = findUsbDevice();
    if (!usbHandle)
        return false;

    const int configured = usbBackend->setConfiguration(usbHandle, usblink::Configuration);
    const int claimed
        = configured >= 0 ? usbBackend->claimInterface(usbHandle, usblink::Interface) : 0;
    if (configured >= 0 && claimed >= 0) {
        usbDeviceIndex = 0;
        declareUp();
        return true;
    }
    // The next attempt tries the next matching device.
    if (claimed < 0)
        ++usbDeviceIndex;
    if (usblink::isPermissionError(configured) || usblink::isPermissionError(claimed))
        emit usbAccessDenied();
    usbBackend->close(usbHandle);
    usbHandle = nullptr;
    return false;
}

void DriveLink::closeUsb()
{
    if (!usbHandle)
        return;
    // A poll or write may still be transferring on the worker thread.
    m_usbExchange->releaseHandle();
    usbBackend->releaseInterface(usbHandle, usblink::Interface);
    usbBackend->close(usbHandle);
    usbHandle = nullptr;
}

usblink::Transfer DriveLink::usbRead(std::uint16_t reg, int count, ReadReply &reply)
{
    const QByteArray frame = buildReadFrame(usbStationAddress, reg, std::uint16_t(count));
    if (frame.isEmpty()) {
        reply.fill(0);
        m_lastUsb = { usblink::Refused, usblink::Refused };
        return m_lastUsb;
    }
    m_lastUsb = usblink::transfer(*usbBackend, usbHandle, frame, reply.data());
    m_lastUsbReply = reply;
    return m_lastUsb;
}

int DriveLink::usbWrite(
    const QByteArray &frame, std::uint8_t function, std::uint16_t reg, int readTimeoutMs)
{
    if (exchangeInProgress())
        return usblink::Refused;
    // Held across the event processing as well: a job tick that runs there
    // must leave the link to this exchange.
    ExchangeGuard::Scope exchange;
    QCoreApplication::processEvents();
    std::uint8_t reply[usblink::ReadSize];
    m_lastUsb = usblink::transfer(*usbBackend, usbHandle, frame, reply, readTimeoutMs);
    if (usblink::writeEchoOk(reply, m_lastUsb.read, function, reg))
        return usblink::Ok;
    return m_lastUsb.read < 0 ? m_lastUsb.read : usblink::BadReply;
}

int DriveLink::usbWriteSingle(std::uint16_t reg, std::uint16_t value, int readTimeoutMs)
{
    return usbWrite(buildWriteSingleFrame(usbStationAddress, reg, value), modbus::WriteSingle, reg,
        readTimeoutMs);
}

int DriveLink::usbWriteDouble(std::uint16_t reg, std::int32_t value)
{
    return usbWrite(buildWriteDoubleFrame(usbStationAddress, reg, value), modbus::WriteMultiple,
        reg, usblink::TransferTimeoutMs);
}

int DriveLink::usbReadRegisters(std::uint16_t reg, std::uint8_t count, ReadReply &reply)
{
    if (exchangeInProgress()) {
        reply.fill(0);
        return usblink::Refused;
    }
    ExchangeGuard::Scope exchange;
    QCoreApplication::processEvents();
    // Only a complete reply counts: a short one would leave registers
    // without values in the buffer.
    const usblink::Transfer t = usbRead(reg, count, reply);
    if (usblink::readReplyOk(reply, t.read, reg, count))
        return usblink::Ok;
    return t.read < 0 ? t.read : usblink::BadReply;
}

bool DriveLink::countPollIoErrors()
{
    if (linkType != Usb)
        return false;
    // I/O errors on six polls net of good ones: the device is gone.
    if (m_lastUsb.written == usblink::IoError || m_lastUsb.read == usblink::IoError) {
        if (++usbIoErrorCount > 5) {
            usbIoErrorCount = 6;
            return true;
        }
    } else if (usbIoErrorCount > 0) {
        --usbIoErrorCount;
    }
    return false;
}
