#pragma once

#include "link/exchangeoutcome.h"
#include "link/replyscanner.h"
#include "link/serialtransport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <memory>
#include <optional>

class QSerialPort;

// One Modbus RTU exchange at a time on a serial port, without blocking: the
// request goes out, and the exchange continues on the port's readyRead and
// on timers until it ends with its outcome (finished). No wait call, no
// nested event loop: the thread that owns the port keeps running meanwhile.
//
// Each attempt waits the whole time-out t for its reply's first byte; a reply
// under way when t runs out is given as long as bytes keep coming (up to
// 2t/3 of silence between them). The exchange ends as soon as the reply is
// whole and checked. An exception reply is final. Modbus RTU replies carry no
// transaction number, so after an exchange that needed more than one attempt
// or got no answer the port's input is listened to, and discarded, until the
// replies still owed have come or stopped coming; only then does the next
// frame go out, so a late reply is never taken for another request's answer.
// Two frames are always at least 3.5 characters apart.
//
// While an exchange is in flight or its listening window open, the line is
// taken: the exchange guard says so (ExchangeGuard::busy()), so a job's tick
// leaves the link alone and a blocking transaction is refused. When the line
// is free, bytes that come are left in the port for whoever reads it next.
//
// A port that goes away (resource error, failed write) is closed at once and
// the exchange ends with PortLost; portLost() tells the owner, once per loss.
class SerialExchange : public QObject
{
    Q_OBJECT
public:
    explicit SerialExchange(QSerialPort *port, QObject *parent = nullptr);
    ~SerialExchange() override;

    // Starts one exchange; its outcome comes by finished(), never from within
    // this call. False, with nothing sent and no signal, while another
    // exchange is in flight or when the request cannot be built. A closed
    // port gives a PortLost outcome.
    bool start(const ExchangeRequest &request);
    // An exchange started and not finished (it may still wait for the
    // listening window of the one before).
    bool busy() const { return m_busy; }
    // The port's input is being discarded after a retried exchange.
    bool listening() const { return m_listening; }

    // Frames written and surplus replies discarded since construction.
    int framesWritten() const { return m_framesWritten; }
    int surplusDiscarded() const { return m_surplusDiscarded; }

    // Forgets a port that was reopened (new settings): the next frame waits
    // only for the inter-frame gap.
    void reset();

signals:
    void finished(const ExchangeOutcome &outcome);
    void portLost();
    // The listening window after an exchange closed with nothing waiting to
    // go out: the line is free.
    void lineFree();

private:
    enum class Stage { Idle, Sending, Awaiting };

    void trySend();
    void sendNow();
    void onReadyRead();
    void onResponseTimeout();
    void onWindowTimeout();
    void onPortError(int error);
    void finish(ExchangeResult result);
    void openWindow(ExchangeResult result);
    void closeWindow();
    void loseThePort();
    void updateGuard();
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }
    int slackMs() const;

    QSerialPort *m_port;
    QElapsedTimer m_clock;
    QTimer m_sendTimer;
    QTimer m_responseTimer;
    QTimer m_windowTimer;

    bool m_busy = false;
    Stage m_stage = Stage::Idle;
    ExchangeRequest m_request;
    QByteArray m_frame;
    std::unique_ptr<ReplyScanner> m_scanner;
    int m_attempts = 0;
    QVector<qint64> m_sentAt; // us, one per frame of this exchange
    qint64 m_lastActivity = -1; // us, last byte written or received
    qint64 m_lastReceived = -1;
    unsigned m_generation = 0; // counts finished exchanges

    // The listening window after a retried or unanswered exchange.
    bool m_listening = false;
    QByteArray m_windowBytes;
    QVector<qint64> m_windowSentAt;
    int m_windowTimeoutMs = 0;
    int m_owed = 0; // replies still expected
    int m_owedFrame = 0; // index into m_windowSentAt of the next owed reply
    qint64 m_latencyUs = -1; // how late the drive answered, once known

    int m_framesWritten = 0;
    int m_surplusDiscarded = 0;
    bool m_lost = false;
    std::optional<ExchangeGuard::Scope> m_guard;
};
