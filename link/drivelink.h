#pragma once

#include "link/exchangeoutcome.h"
#include "link/serialexchange.h"
#include "link/serialtransport.h"
#include "link/usbexchange.h"
#include "link/usblink.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <cstdint>
#include <functional>

class QSerialPort;

// The drive link: the serial port and its transaction, the USB device and its
// transfers, the station address of each wire, the serial time-out profile,
// which wire is in use and the exchange guard. Jobs ask it for one exchange
// at a time and decide on its outcome; the wire is chosen here, so a job
// never branches on it. No widget and no box: what the user should hear of
// goes out as a signal.
class DriveLink : public QObject
{
    Q_OBJECT

public:
    enum Wire : qint32 { Serial = 1, Usb = 2 };

    explicit DriveLink(QObject *parent = nullptr);

    // ---- Both wires ------------------------------------------------------------
    // `serialTimeoutMs` is the reply time-out of the serial line; USB waits
    // its own transfer time-out (`usbReadTimeoutMs` for a single write, which
    // the EEPROM save lengthens). A call while another exchange is in
    // progress sends nothing and ends NoAnswer with no attempt.
    ExchangeOutcome readRegisters(std::uint16_t reg, int count, int serialTimeoutMs);
    // `serialAttempts` limits the frames on the serial line (USB sends one).
    ExchangeOutcome writeSingle(std::uint16_t reg, std::uint16_t value, int serialTimeoutMs,
        int usbReadTimeoutMs = usblink::TransferTimeoutMs, int serialAttempts = 3);
    ExchangeOutcome writeDouble(
        std::uint16_t reg, std::int32_t value, int serialTimeoutMs, int serialAttempts = 3);
    // 4 upper-case hex digits for one register, the signed decimal of two
    // (low word first); empty on any failure or a bad address/count.
    QString readRegisterText(const QString &addressText, int count);

    // The same exchanges without blocking: the request goes out on the wire
    // in use (station filled in from it) and `done` runs with the outcome
    // from the event loop, never from within this call, unless `context` is
    // gone by then. The serial line waits `request.timeoutMs` per attempt;
    // USB reads with `usbReadTimeoutMs`. False, with nothing sent and no
    // call of `done`, while an exchange is in progress or when the request
    // cannot be built.
    using ExchangeDone = std::function<void(const ExchangeOutcome &)>;
    bool startExchange(ExchangeRequest request, QObject *context, ExchangeDone done,
                       int usbReadTimeoutMs = usblink::TransferTimeoutMs);
    // readRegisterText without blocking: `done` gets the text (empty on any
    // failure). False as startExchange, and for a bad address or count.
    using TextDone = std::function<void(const QString &)>;
    bool startTextRead(const QString &addressText, int count, QObject *context, TextDone done);
    // Turns on the line for the jobs whose ticks share it. A tick asks before
    // it starts an exchange: true, the line is the job's now; false, the line
    // is taken or a job that asked earlier waits for it, and this job waits
    // in line behind it: `retick` runs as soon as its turn comes (from the
    // event loop, when the line comes free). Without turns two jobs whose
    // timers fire in the same pass (Qt lines coarse timers up) met in the
    // same order every time: the poll's read always went first and a DI/DO
    // write to a silent drive waited minutes for its tries.
    bool takeTurn(QObject *job, std::function<void()> retick);
    // Jobs waiting for their turn.
    int waitingJobs() const { return m_waiters.size(); }

    // A started exchange has not given its outcome yet.
    bool exchangeBusy() const { return m_serialExchange->busy() || m_usbExchange->busy(); }
    SerialExchange *serialExchange() const { return m_serialExchange; }

    bool isUsb() const { return linkType == Usb; }
    // True while a drive exchange is in progress: a job tick that finds it so
    // does nothing and tries again next time.
    static bool exchangeInProgress() { return ExchangeGuard::busy(); }

    // The link as the hub sees it: up after an opening, lost when the hub's
    // failure count says so.
    void declareUp();
    void declareLost();

    // ---- Serial line -----------------------------------------------------------
    void setSerialTimeouts(int baudRate);
    // (Re)opens the port with the record's settings and sets the time-outs
    // for its baud rate; false when the port cannot be opened.
    bool openSerial(const SettingsRecord &settings);
    // The port went away (portLost) and was closed; cleared by the next
    // opening.
    bool serialPortLost() const { return m_serialLost; }
    // Opens the port of the last successful opening again, with its
    // settings, without a word: false while it is still gone.
    bool reopenSerial();
    bool modbusTransact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
        std::int32_t value, std::uint16_t count, ReadReply &reply, std::uint16_t timeoutMs,
        int attempts = 3);
    bool serialReadOne(std::uint16_t reg, std::uint16_t &value);
    bool serialWriteOne(std::uint16_t reg, std::uint16_t value);
    // Frames written by the last serial transaction (one per attempt).
    int lastSerialAttempts() const { return m_serial.lastAttempts(); }

    // ---- USB -------------------------------------------------------------------
    // Finds, configures and claims the drive's device (closing a handle still
    // open first); true when it is claimed. A failed claim moves to the next
    // matching device for the next try.
    bool openUsb();
    UsbHandle *findUsbDevice();
    void closeUsb();
    // 0 on success; otherwise the read's negative libusb error, or
    // usblink::BadReply / usblink::Refused.
    int usbWriteSingle(std::uint16_t reg, std::uint16_t value, int readTimeoutMs);
    int usbWriteDouble(std::uint16_t reg, std::int32_t value);
    int usbReadRegisters(std::uint16_t reg, std::uint8_t count, ReadReply &reply);
    // One read transfer with no guard, for callers that hold none.
    usblink::Transfer usbRead(std::uint16_t reg, int count, ReadReply &reply);
    // The transfer results of the last USB exchange, for the poll's notice.
    usblink::Transfer lastUsbTransfer() const { return m_lastUsb; }
    // The bytes of the last USB read, checked or not.
    const ReadReply &lastUsbReply() const { return m_lastUsbReply; }
    // Counts the I/O errors of the poll's last USB read, net of good polls;
    // true when six say the device is gone. Always false on the serial line.
    bool countPollIoErrors();

    // ---- State (names the rest of the program uses) ------------------------
    QSerialPort *serialPort = nullptr;
    std::uint8_t serialStationAddress = 8;
    SerialTimeouts serialTimeouts {};
    std::uint8_t usbStationAddress = 1;
    UsbHandle *usbHandle = nullptr;
    UsbBackend *usbBackend = libusbBackend(); // tests put a fake device here
    int usbDeviceIndex = 0;
    qint32 linkType = Serial; // 1 serial, 2 USB
    // USB polls whose transfer reported an I/O error, net of good ones; one
    // count for the whole program.
    static inline int usbIoErrorCount = 0;

signals:
    void linkUp();
    void linkLost();
    // The port or device went away; on the serial line once per loss, with
    // the port closed already.
    void portLost();
    // The drive's USB device is there but this user may not open it.
    void usbAccessDenied();
    // The drive answered an exchange (with its reply or a refusal), whichever
    // job asked: the link is alive even while one job keeps the line.
    void driveAnswered();

private:
    int usbWrite(
        const QByteArray &frame, std::uint8_t function, std::uint16_t reg, int readTimeoutMs);
    ExchangeOutcome serialOutcome(bool ok, const ReadReply &reply);
    ExchangeOutcome usbOutcome(int result, const ReadReply &reply);

    void exchangeFinished(const ExchangeOutcome &outcome);
    void serialGone();
    bool lineTaken() const { return exchangeBusy() || ExchangeGuard::busy(); }
    // Ticks the waiting jobs in order while the line stays free, up to
    // `stopAt` (left waiting) when given.
    void serveTurns(QObject *stopAt = nullptr);
    void serveTurnsLater();

    struct Waiter {
        QPointer<QObject> job;
        std::function<void()> retick;
    };
    QVector<Waiter> m_waiters; // in the order they asked
    QObject *m_turn = nullptr; // the job whose turn is being served
    bool m_serving = false;
    bool m_serveQueued = false;

    SerialTransport m_serial { nullptr };
    SerialExchange *m_serialExchange = nullptr;
    UsbExchange *m_usbExchange = nullptr;
    QPointer<QObject> m_doneContext;
    bool m_contextGiven = false;
    ExchangeDone m_done;
    SettingsRecord m_lastSerialSettings;
    bool m_serialOpened = false;
    bool m_serialLost = false;
    usblink::Transfer m_lastUsb;
    ReadReply m_lastUsbReply {};
};
