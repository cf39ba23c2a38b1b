#pragma once

#include "link/exchangeoutcome.h"
#include "link/replyscanner.h"
#include "link/serialtransport.h"
#include "link/usbdevice.h"
#include "link/usblink.h"

#include <QObject>
#include <QMutex>
#include <QThread>

#include <atomic>

#include <optional>

// One exchange with the drive over USB without blocking the caller's thread.
// libusb 0.1 only blocks (a bulk write, then a bulk read of up to 64 bytes
// with its time-out), so the two transfers run on a worker thread of this
// object and the outcome comes back by a queued signal to the thread that
// started it. One exchange at a time; there is no retry at this level.
//
// The reply checks are those of the USB link: a write echo is 8 bytes with
// the function code and the register; a read reply of n registers is 2n + 7
// bytes echoing its start register at bytes 3-4; a 5-byte exception reply
// (function | 0x80) is a refusal. The libusb I/O error of a device that went
// away (-5, or -19) is PortLost; any other failure is NoAnswer.
class UsbExchange : public QObject
{
    Q_OBJECT
public:
    explicit UsbExchange(QObject *parent = nullptr);
    // Waits for a transfer in flight to end (at most its time-outs).
    ~UsbExchange() override;

    // Starts the exchange on an opened and claimed handle; `timeoutMs` of the
    // request is the read time-out (80 ms, 8000 ms for the EEPROM save). The
    // backend is called from the worker thread, and the handle must stay
    // open until finished(). False, with nothing sent and no signal, while
    // another exchange is in flight or when the request cannot be built;
    // without a handle the outcome is PortLost.
    bool start(UsbBackend *backend, UsbHandle *handle, const ExchangeRequest &request);
    bool busy() const { return m_busy; }
    // Called before the handle an exchange may be using is closed: returns
    // once no transfer uses it, and an exchange started on it but not yet
    // under way makes none (it ends PortLost).
    void releaseHandle();
    // The transfer results and the bytes read of the last finished exchange,
    // checked or not: the poll names them when a read goes wrong.
    usblink::Transfer lastTransfer() const { return m_lastTransfer; }
    const ReadReply &lastReply() const { return m_lastReply; }

    // The outcome of one write and read, pure: `written` and `got` are the
    // transfer results (a byte count or a negative errno), `reply` the bytes
    // read (64).
    static ExchangeOutcome judge(
        const ExchangeRequest &request, int written, int got, const ReadReply &reply);

signals:
    void finished(const ExchangeOutcome &outcome);

private:
    QThread m_thread;
    QObject *m_worker;
    bool m_busy = false;
    QMutex m_transferLock;
    std::atomic<unsigned> m_handleGeneration { 0 };
    usblink::Transfer m_lastTransfer;
    ReadReply m_lastReply {};
    // Held while a transfer is in flight, so job ticks leave the link alone.
    std::optional<ExchangeGuard::Scope> m_guard;
};
