#include "link/usbexchange.h"

#include "link/usblink.h"

#include <QMutexLocker>
#include <QTimer>

#include <cerrno>
#include <cstring>

UsbExchange::UsbExchange(QObject *parent) : QObject(parent), m_worker(new QObject)
{
    qRegisterMetaType<ExchangeOutcome>();
    m_thread.setObjectName(QStringLiteral("usb transfers"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

void UsbExchange::releaseHandle()
{
    // Waits for transfers in flight (at most their time-outs); later ones
    // of exchanges already started see the new generation and stay away.
    QMutexLocker lock(&m_transferLock);
    ++m_handleGeneration;
}

UsbExchange::~UsbExchange()
{
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

ExchangeOutcome UsbExchange::judge(
    const ExchangeRequest &request, int written, int got, const ReadReply &reply)
{
    ExchangeOutcome outcome;
    outcome.attempts = 1;
    const auto gone
        = [](int result) { return result == usblink::IoError || result == usblink::NoDevice; };
    if (gone(written) || gone(got)) {
        outcome.result = ExchangeResult::PortLost;
        return outcome;
    }
    outcome.result = ExchangeResult::NoAnswer;
    if (written < 0 || got < 0)
        return outcome;
    if (got == 5 && reply[1] == (request.function | 0x80)) {
        outcome.result = ExchangeResult::Refused;
        outcome.exceptionCode = reply[2];
        return outcome;
    }
    const bool ok = request.function == modbus::ReadHolding
        ? usblink::readReplyOk(reply, got, request.reg, request.count)
        : usblink::writeEchoOk(reply.data(), got, request.function, request.reg);
    if (ok) {
        outcome.result = ExchangeResult::Answered;
        outcome.reply = reply;
    }
    return outcome;
}

bool UsbExchange::start(UsbBackend *backend, UsbHandle *handle, const ExchangeRequest &request)
{
    if (m_busy || ExchangeGuard::busy())
        return false;
    const QByteArray frame = request.frame();
    if (frame.isEmpty() || !backend)
        return false;
    m_busy = true;
    m_guard.emplace();
    if (!handle) {
        QTimer::singleShot(0, this, [this] {
            ExchangeOutcome outcome;
            outcome.result = ExchangeResult::PortLost;
            m_lastTransfer = {};
            m_lastReply.fill(0);
            m_busy = false;
            m_guard.reset();
            emit finished(outcome);
        });
        return true;
    }
    QMetaObject::invokeMethod(
        m_worker,
        [this, backend, handle, request, frame, generation = m_handleGeneration.load()] {
            ReadReply reply {};
            int written = usblink::NoDevice;
            int got = usblink::NoDevice;
            {
                // The handle is not closed while this holds the lock, and a
                // handle closed before it got here is not used at all.
                QMutexLocker lock(&m_transferLock);
                if (generation == m_handleGeneration.load()) {
                    written = backend->bulkWrite(handle, usblink::EndpointOut, frame.constData(),
                        frame.size(), usblink::TransferTimeoutMs);
                    // A failed write shows as a failed read; the read still
                    // runs so that a reply already on its way is not left for
                    // the next one.
                    got = backend->bulkRead(handle, usblink::EndpointIn,
                        reinterpret_cast<char *>(reply.data()), usblink::ReadSize,
                        request.timeoutMs);
                }
            }
            const ExchangeOutcome outcome = judge(request, written, got, reply);
            // Back to the thread that started it; dropped with this object
            // if it is destroyed meanwhile (the destructor waits for us).
            QMetaObject::invokeMethod(
                this,
                [this, outcome, written, got, reply] {
                    m_lastTransfer = { written, got };
                    m_lastReply = reply;
                    m_busy = false;
                    m_guard.reset();
                    emit finished(outcome);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}
