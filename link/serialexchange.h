#pragma once

#include "link/exchangeoutcome.h"
#include "link/replyscanner.h"
#include "link/serialtransport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <memory>
#include <optional>

class QSerialPort;

// One Modbus RTU exchange at a time on a serial port, without blocking: the
// request goes out, and the exchange continues on the port's readyRead and
// on timers until it ends with its outcome (finished). No wait call, no
// nested event loop: the thread that owns the port keeps running meanwhile.
//
// Modbus RTU replies carry no transaction number: a reply that comes after
// its request was given up looks the same as the answer of the next request
// of its size. So the line is never trusted on the clock alone:
// - Each attempt waits the whole time-out t for its reply's first byte; a
//   reply under way when t runs out is given as long as bytes keep coming (up
//   to 2t/3 of silence between them). An exception reply is final.
// - A frame is sent again only once the reply to the try before can no
//   longer come: a write (which changes the drive) waits writeHoldMs(t), and
//   any request to a drive seen answering later than t waits twice the
//   latest lateness seen. A reply that comes while its try is held answers
//   it: it is the only request on the line. A read to a drive that has never
//   been late goes again after t, as reading twice changes nothing.
// - After an exchange that needed more than one attempt, the replies still
//   owed are listened for and discarded before the next frame goes out.
// - After an exchange that got no answer, the line is in doubt: its input is
//   discarded until every try has been answered or the line has been quiet
//   for GiveUpQuietMs after the last frame (twice the lateness seen, when
//   longer). A drive found silent through such a window is known silent:
//   later give-ups listen for one time-out only, until a byte comes again.
// Two frames are always at least 3.5 characters apart.
//
// While an exchange is in flight or its listening window open, the line is
// taken: the exchange guard says so (ExchangeGuard::busy()), so a job's tick
// leaves the link alone and a blocking transaction is refused. When the line
// is free, bytes that come are left in the port for whoever reads it next;
// found there by the next exchange, they tell of a drive later than thought.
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
    // only for the inter-frame gap, and nothing is known of the drive's
    // lateness.
    void reset();

    // The latest reply seen, in ms after its frame went out (-1: none yet).
    int latenessMs() const { return m_lateUs < 0 ? -1 : int((m_lateUs + 999) / 1000); }
    // Found silent through a whole doubt window (see above).
    bool knownSilent() const { return m_silent; }

    // How long a write's try is held before it is sent again: long enough for
    // a drive a few short time-outs late (the function-6 time-out is 30 ms at
    // 115200 Bd, a drive under load answers later) to be answered once. A
    // long time-out (the EEPROM save's) is its own hold: a lost try costs no
    // more than the time-out.
    static int writeHoldMs(int timeoutMs) { return std::max(WriteHoldFloorMs, timeoutMs); }
    static constexpr int WriteHoldFloorMs = 100;
    // The doubt after an exchange that got no answer, from its last frame.
    static constexpr int GiveUpQuietMs = 1000;
    // Lateness learnt is capped: a stray byte long after the line went quiet
    // must not hold every later try for minutes.
    static constexpr int MaxLatenessMs = 2000;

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
    qint64 holdUs() const;
    void noteLateness(qint64 us);
    void countRejected();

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
    bool m_doubtWindow = false; // the window after an unanswered exchange

    // Tries of this exchange whose replies are neither seen nor written off
    // (held for as long as their reply could come).
    int m_unaccounted = 0;
    int m_rejectedSeen = 0; // the scanner's rejected replies counted so far
    int m_rejectedAtSend = 0; // ... when the last try went out
    bool m_holding = false; // the last try is held past its time-out
    qint64 m_lateUs = -1; // the latest reply seen since reset()
    bool m_silent = false;
    qint64 m_lastSentUs = -1; // the last frame of any exchange
    qint64 m_strayAtUs = -1; // bytes came while the line was free

    int m_framesWritten = 0;
    int m_surplusDiscarded = 0;
    bool m_lost = false;
    std::optional<ExchangeGuard::Scope> m_guard;
};
