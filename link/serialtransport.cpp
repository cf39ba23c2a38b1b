#include "link/serialtransport.h"

#include "link/serialexchange.h"

#include <QSerialPort>

SerialTimeouts serialTimeoutsForBaud(int baudRate)
{
    switch (baudRate) {
    case 4800:
        return {90, 110, 130, 150, 170, 190, 300};
    case 9600:
        return {75, 85, 100, 110, 130, 145, 260};
    case 19200:
        return {46, 65, 75, 90, 100, 120, 230};
    case 38400:
    case 57600:
        return {45, 60, 60, 60, 70, 80, 150};
    case 115200:
        return {30, 50, 56, 60, 62, 65, 120};
    default:
        return {75, 85, 90, 100, 120, 135, 240};
    }
}

bool SerialTransport::open(const SettingsRecord &settings)
{
    if (m_port->isOpen())
        m_port->close();
    m_port->setPortName(settings.portName);
    m_port->setBaudRate(settings.baudRate, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::DataBits(settings.dataBits));
    m_port->setParity(QSerialPort::Parity(settings.parity));
    m_port->setStopBits(QSerialPort::StopBits(settings.stopBits));
    m_port->setFlowControl(QSerialPort::FlowControl(settings.flowControl));
    m_port->setReadBufferSize(4096);
    return m_port->open(QIODevice::ReadWrite);
}

bool SerialTransport::checkReadReply(const QByteArray &reply, std::uint8_t station, int expected)
{
    if (expected < 5 || reply.size() < expected)
        return false;
    const auto *b = reinterpret_cast<const std::uint8_t *>(reply.constData());
    if (b[0] != station || b[1] != modbus::ReadHolding)
        return false;
    const std::uint16_t crc = modbusCrc16(b, std::uint8_t(expected - 2));
    return b[expected - 2] == (crc & 0xFF) && b[expected - 1] == (crc >> 8);
}

bool SerialTransport::checkWriteReply(const QByteArray &reply, std::uint8_t station,
                                      std::uint16_t function, std::uint16_t reg)
{
    // A write's echo is exactly 8 bytes. Checking the CRC over "all but the
    // last two bytes" alone is not enough to refuse a trailing byte: with a
    // trailing 0x00 the CRC of the first seven bytes equals bytes 7-8.
    const int n = reply.size();
    if (n != 8)
        return false;
    const auto *b = reinterpret_cast<const std::uint8_t *>(reply.constData());
    if (b[0] != station || b[1] != function)
        return false;
    if (b[2] != (reg >> 8) || b[3] != (reg & 0xFF))
        return false;
    const std::uint16_t crc = modbusCrc16(b, std::uint8_t(n - 2));
    return b[n - 2] == (crc & 0xFF) && b[n - 1] == (crc >> 8);
}

void SerialTransport::fillReadReply(const QByteArray &reply, std::uint16_t startRegister,
                                    std::uint16_t count, ReadReply &out)
{
    out.fill(0);
    const auto *b = reinterpret_cast<const std::uint8_t *>(reply.constData());
    out[0] = b[0];
    out[1] = b[1];
    out[2] = b[2];
    out[3] = std::uint8_t(startRegister >> 8);
    out[4] = std::uint8_t(startRegister & 0xFF);
    const int dataBytes = 2 * count;
    for (int i = 0; i < dataBytes && 5 + i < int(out.size()); ++i)
        out[5 + i] = b[3 + i];
}

bool SerialTransport::transact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
                               std::int32_t value, std::uint16_t count, ReadReply &reply,
                               std::uint16_t timeoutMs, int attempts)
{
    m_lastAttempts = 0;
    if (ExchangeGuard::busy())
        return false;
    QByteArray frame;
    switch (function) {
    case modbus::ReadHolding:
        frame = buildReadFrame(station, reg, count);
        break;
    case modbus::WriteSingle:
        frame = buildWriteSingleFrame(station, reg, std::uint16_t(value));
        break;
    case modbus::WriteMultiple:
        frame = buildWriteDoubleFrame(station, reg, value);
        break;
    default:
        break;
    }
    if (frame.isEmpty())
        return false;

    ExchangeGuard::Scope exchange;
    for (int i = 0; i < qBound(1, attempts, 3); ++i) {
        ++m_lastAttempts;
        if (attempt(frame, station, function, reg, count, reply, timeoutMs) == Attempt::Passed)
            return true;
    }
    return false;
}

SerialTransport::Attempt SerialTransport::attempt(const QByteArray &frame, std::uint8_t station,
                                                  std::uint16_t function, std::uint16_t reg,
                                                  std::uint16_t count, ReadReply &reply,
                                                  int timeoutMs)
{
    // The reply's first byte is awaited for the whole time-out (a write's
    // for as long as the exchange engine holds a write: sent again earlier,
    // a write would be done twice by a late drive); then 1 ms quiet polls,
    // up to 2t/3 of silence, so a reply that arrives complete ends the
    // exchange within 1 ms of its last byte.
    const int budget = 2 * timeoutMs / 3;
    const int firstWait = function == modbus::ReadHolding
        ? timeoutMs
        : SerialExchange::writeHoldMs(timeoutMs);
    const int expected = function == modbus::ReadHolding ? 2 * count + 5 : 8;

    m_port->readAll();
    if (m_port->write(frame) != frame.size() || !m_port->waitForBytesWritten(20))
        return Attempt::Failed;
    if (!m_port->waitForReadyRead(firstWait))
        return Attempt::Failed;

    QByteArray received = m_port->readAll();
    int quiet = 0;
    for (;;) {
        if (m_port->waitForReadyRead(1)) {
            received += m_port->readAll();
            continue;
        }
        ++quiet;
        if (received.size() >= expected) {
            const bool ok = function == modbus::ReadHolding
                                ? checkReadReply(received, station, expected)
                                : checkWriteReply(received, station, function, reg);
            if (ok) {
                if (function == modbus::ReadHolding)
                    fillReadReply(received, reg, count, reply);
                return Attempt::Passed;
            }
            // Let the rest of a bad reply arrive so it does not poison the
            // next attempt.
            const int rest = budget + 1 - quiet;
            if (rest > 0)
                m_port->waitForReadyRead(rest);
            return Attempt::Failed;
        }
        if (quiet >= budget + 1)
            return Attempt::Failed;
    }
}
