#include "link/serialexchange.h"

#include <QSerialPort>

#include <algorithm>
#include <cmath>

SerialExchange::SerialExchange(QSerialPort *port, QObject *parent) : QObject(parent), m_port(port)
{
    m_clock.start();
    for (QTimer *timer : { &m_sendTimer, &m_responseTimer, &m_windowTimer }) {
        timer->setSingleShot(true);
        // Coarse timers may fire 5% late; a reply time-out is a promise to
        // the drive.
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_sendTimer, &QTimer::timeout, this, &SerialExchange::trySend);
    connect(&m_responseTimer, &QTimer::timeout, this, &SerialExchange::onResponseTimeout);
    connect(&m_windowTimer, &QTimer::timeout, this, &SerialExchange::onWindowTimeout);
    connect(m_port, &QSerialPort::readyRead, this, &SerialExchange::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError error) { onPortError(int(error)); });
}

SerialExchange::~SerialExchange() = default;

int SerialExchange::slackMs() const
{
    // Scheduling of both ends (this thread's timers, the drive's own) on top
    // of the gap the drive leaves before it answers the next frame.
    const int gapMs = (modbus::interFrameGapUs(m_port->baudRate()) + 999) / 1000;
    return std::max(10, m_request.timeoutMs / 2) + gapMs;
}

qint64 SerialExchange::holdUs() const
{
    const qint64 t = qint64(m_request.timeoutMs) * 1000;
    qint64 hold = t;
    // A drive seen answering after t may answer this try as late: waiting
    // twice that before the next frame keeps one request on the line.
    if (m_lateUs > t)
        hold = 2 * m_lateUs + qint64(slackMs()) * 1000;
    // A second frame of a write is a second write in the drive.
    if (m_request.function != modbus::ReadHolding)
        hold = std::max(hold, qint64(writeHoldMs(m_request.timeoutMs)) * 1000);
    return hold;
}

void SerialExchange::noteLateness(qint64 us)
{
    us = std::min<qint64>(us, qint64(MaxLatenessMs) * 1000);
    if (us > m_lateUs)
        m_lateUs = us;
}

void SerialExchange::countRejected()
{
    // A reply that failed its checks still answered a try: not owed.
    const int rejected = m_scanner ? m_scanner->rejectedReplies() : 0;
    if (rejected > m_rejectedSeen) {
        m_unaccounted = std::max(0, m_unaccounted - (rejected - m_rejectedSeen));
        m_rejectedSeen = rejected;
    }
}

bool SerialExchange::start(const ExchangeRequest &request)
{
    if (m_busy || (ExchangeGuard::busy() && !m_guard))
        return false;
    const QByteArray frame = request.frame();
    if (frame.isEmpty() || request.attempts < 1 || request.timeoutMs < 1)
        return false;
    m_busy = true;
    m_request = request;
    m_frame = frame;
    m_scanner = std::make_unique<ReplyScanner>(request);
    m_attempts = 0;
    m_sentAt.clear();
    m_unaccounted = 0;
    m_rejectedSeen = 0;
    m_rejectedAtSend = 0;
    m_holding = false;
    m_stage = Stage::Sending;
    updateGuard();
    if (m_port->isOpen())
        m_lost = false;
    // The outcome is never given from within start(): a failure found here is
    // handed over from the event loop, as every other outcome is.
    const unsigned generation = m_generation;
    if (!m_port->isOpen()) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation && m_busy)
                finish(ExchangeResult::PortLost);
        });
        return true;
    }
    m_sendTimer.start(0);
    if (!m_listening) {
        // Nothing to wait for but the gap: send at once, saving a pass of
        // the event loop per exchange.
        const qint64 since = nowUs() - m_lastActivity;
        if (m_lastActivity < 0 || since >= modbus::interFrameGapUs(m_port->baudRate())) {
            // A failed write hands its outcome to the event loop
            // (loseThePort), so nothing is emitted from here either.
            m_sendTimer.stop();
            sendNow();
        }
    }
    return true;
}

void SerialExchange::reset()
{
    m_sendTimer.stop();
    m_windowTimer.stop();
    m_listening = false;
    m_windowBytes.clear();
    m_doubtWindow = false;
    m_lastActivity = -1;
    m_lastSentUs = -1;
    m_strayAtUs = -1;
    m_lateUs = -1;
    m_silent = false;
    m_lost = false;
    if (m_busy)
        finish(ExchangeResult::PortLost);
    updateGuard();
}

void SerialExchange::updateGuard()
{
    if (m_busy || m_listening) {
        if (!m_guard)
            m_guard.emplace();
    } else {
        m_guard.reset();
    }
}

void SerialExchange::trySend()
{
    if (!m_busy || m_stage != Stage::Sending || m_listening)
        return;
    const qint64 since = nowUs() - m_lastActivity;
    const int gapUs = modbus::interFrameGapUs(m_port->baudRate());
    if (m_lastActivity >= 0 && since < gapUs) {
        m_sendTimer.start(int((gapUs - since + 999) / 1000));
        return;
    }
    sendNow();
}

void SerialExchange::sendNow()
{
    if (!m_port->isOpen()) {
        const unsigned generation = m_generation;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation && m_busy)
                finish(ExchangeResult::PortLost);
        });
        return;
    }
    if (m_attempts == 0) {
        // Whatever came before the request answers nothing of ours; come
        // after the line was given free, it was a reply later than every
        // window (a drive later than thought).
        const QByteArray stray = m_port->readAll();
        if (!stray.isEmpty() && m_strayAtUs >= 0 && m_lastSentUs >= 0) {
            noteLateness(m_strayAtUs - m_lastSentUs);
            m_silent = false;
        }
        m_strayAtUs = -1;
        m_scanner->clear();
    } else {
        // A late reply to the attempt before may have come meanwhile: it
        // answers this request as well (the frames are the same).
        const QByteArray late = m_port->readAll();
        if (!late.isEmpty()) {
            m_lastActivity = m_lastReceived = nowUs();
            m_silent = false;
            const ReplyScanner::Verdict verdict = m_scanner->feed(late);
            countRejected();
            if (verdict == ReplyScanner::Verdict::Answered) {
                finish(ExchangeResult::Answered);
                return;
            }
            if (verdict == ReplyScanner::Verdict::Refused) {
                finish(ExchangeResult::Refused);
                return;
            }
        }
    }
    const unsigned generation = m_generation;
    const qint64 written = m_port->write(m_frame);
    // Out now, not on the next pass of the event loop.
    if (written == m_frame.size())
        m_port->flush();
    if (generation != m_generation || !m_busy)
        return; // the port went away inside write(): the exchange has ended
    if (written != m_frame.size()) {
        loseThePort();
        return;
    }
    ++m_attempts;
    ++m_framesWritten;
    ++m_unaccounted;
    m_rejectedAtSend = m_rejectedSeen;
    m_holding = false;
    m_lastActivity = m_lastSentUs = nowUs();
    m_sentAt.append(m_lastActivity);
    m_stage = Stage::Awaiting;
    m_responseTimer.start(m_request.timeoutMs);
}

void SerialExchange::onReadyRead()
{
    // A free line's bytes belong to whoever reads the port next (a blocking
    // transaction reads inside its own waits).
    if (m_lost)
        return;
    if (!m_busy && !m_listening) {
        if (m_strayAtUs < 0)
            m_strayAtUs = nowUs();
        return;
    }
    const QByteArray data = m_port->readAll();
    if (data.isEmpty())
        return;
    m_lastActivity = m_lastReceived = nowUs();
    m_silent = false;
    if (m_listening) {
        m_windowBytes += data;
        const int frames = takeWholeFrames(m_windowBytes);
        for (int i = 0; i < frames && m_owed > 0; ++i) {
            ++m_surplusDiscarded;
            --m_owed;
            if (m_owedFrame < m_windowSentAt.size()) {
                // Taken as the reply of the oldest try still owed: the
                // lateness learnt errs on the long side.
                const qint64 late = m_lastReceived - m_windowSentAt.at(m_owedFrame);
                noteLateness(late);
                if (m_latencyUs < 0)
                    m_latencyUs = late;
            }
            ++m_owedFrame;
        }
        if (frames > 0) {
            if (m_owed <= 0) {
                closeWindow();
                return;
            }
            // The next owed reply comes one frame spacing later from a drive
            // whose answers are late by a fixed time, or one latency later
            // from a drive that serves its frames one after another.
            qint64 spacing = 0;
            if (m_owedFrame > 0 && m_owedFrame < m_windowSentAt.size())
                spacing = m_windowSentAt.at(m_owedFrame) - m_windowSentAt.at(m_owedFrame - 1);
            const qint64 waitUs = std::max(spacing, m_latencyUs) + slackMs() * 1000;
            m_windowTimer.start(int((waitUs + 999) / 1000));
        }
        return;
    }
    if (m_attempts == 0)
        return; // nobody awaits these bytes yet: dropped when the frame goes
    const ReplyScanner::Verdict verdict = m_scanner->feed(data);
    countRejected();
    switch (verdict) {
    case ReplyScanner::Verdict::Answered:
        finish(ExchangeResult::Answered);
        break;
    case ReplyScanner::Verdict::Refused:
        finish(ExchangeResult::Refused);
        break;
    case ReplyScanner::Verdict::Incomplete:
        break;
    }
}

void SerialExchange::onResponseTimeout()
{
    if (!m_busy || m_stage != Stage::Awaiting)
        return;
    // Pick up bytes whose readyRead has not been handled yet.
    if (m_port->bytesAvailable() > 0) {
        onReadyRead();
        if (!m_busy || m_stage != Stage::Awaiting)
            return;
    }
    // A reply that started within t is not cut off while its bytes keep
    // coming; a started reply may pause up to 2t/3 between bytes.
    if (m_scanner->buffered() > 0 && m_scanner->replyUnderWay()) {
        const int limitMs = std::max(2, 2 * m_request.timeoutMs / 3);
        const qint64 quietMs = (nowUs() - m_lastReceived) / 1000;
        if (quietMs < limitMs) {
            m_responseTimer.start(int(limitMs - quietMs));
            return;
        }
    }
    m_scanner->clear();
    // No reply yet, not even a bad one: the try is held for as long as its
    // reply could still come; then it is written off.
    const bool unseen = m_rejectedSeen == m_rejectedAtSend;
    const qint64 hold = holdUs();
    const bool held = hold > qint64(m_request.timeoutMs) * 1000;
    if (unseen && held && !m_holding) {
        const qint64 leftUs = m_sentAt.last() + hold - nowUs();
        if (leftUs > 0) {
            m_holding = true;
            m_responseTimer.start(int((leftUs + 999) / 1000));
            return;
        }
    }
    if (unseen && held && m_unaccounted > 0)
        --m_unaccounted;
    m_holding = false;
    m_stage = Stage::Sending;
    if (m_attempts < m_request.attempts)
        trySend();
    else
        finish(ExchangeResult::NoAnswer);
}

void SerialExchange::onWindowTimeout()
{
    if (!m_listening)
        return;
    if (m_port->bytesAvailable() > 0) {
        onReadyRead();
        if (!m_listening)
            return;
    }
    if (!m_windowBytes.isEmpty()) {
        // A surplus reply under way is let in whole, so its tail does not
        // land in the next exchange.
        const int limitMs = std::max(2, 2 * m_windowTimeoutMs / 3);
        const qint64 quietMs = (nowUs() - m_lastReceived) / 1000;
        if (quietMs < limitMs) {
            m_windowTimer.start(int(limitMs - quietMs));
            return;
        }
    }
    closeWindow();
}

void SerialExchange::onPortError(int error)
{
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::ResourceError:
    case QSerialPort::WriteError:
    case QSerialPort::ReadError:
        if (m_port->isOpen())
            loseThePort();
        break;
    default:
        break;
    }
}

void SerialExchange::loseThePort()
{
    if (m_lost)
        return;
    m_lost = true;
    m_sendTimer.stop();
    m_responseTimer.stop();
    m_windowTimer.stop();
    m_listening = false;
    m_doubtWindow = false;
    m_windowBytes.clear();
    updateGuard();
    // Closed from the event loop, not inside the port's own signal; until
    // then nothing more is read or written (m_lost). A port left open after a
    // resource error keeps its notifier firing: a busy loop.
    QTimer::singleShot(0, this, [this] {
        if (m_lost && m_port->isOpen())
            m_port->close();
    });
    const unsigned generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation && m_busy)
            finish(ExchangeResult::PortLost);
        emit portLost();
    });
}

void SerialExchange::finish(ExchangeResult result)
{
    m_sendTimer.stop();
    m_responseTimer.stop();
    ExchangeOutcome outcome;
    outcome.result = result;
    outcome.attempts = m_attempts;
    if (result == ExchangeResult::Answered)
        outcome.reply = m_scanner->reply();
    if (result == ExchangeResult::Refused)
        outcome.exceptionCode = m_scanner->code();
    if (m_scanner)
        countRejected();
    const qint64 now = nowUs();
    const bool answered = result == ExchangeResult::Answered || result == ExchangeResult::Refused;
    if (answered) {
        // The answer of the last try: it is the one the line waited for.
        m_unaccounted = std::max(0, m_unaccounted - 1);
        if (!m_sentAt.isEmpty())
            noteLateness(now - m_sentAt.last());
    }
    m_busy = false;
    m_stage = Stage::Idle;
    m_holding = false;
    ++m_generation;
    if (answered && m_unaccounted > 0) {
        m_owed = m_unaccounted;
        m_listening = true;
        m_doubtWindow = false;
        m_windowBytes.clear();
        m_windowSentAt = m_sentAt;
        m_windowTimeoutMs = m_request.timeoutMs;
        // Taken as the answer to the first frame: the next owed reply is
        // that of the second.
        m_owedFrame = 1;
        m_latencyUs = now - m_sentAt.at(0);
        const qint64 spacing = m_sentAt.size() > 1 ? m_sentAt.at(1) - m_sentAt.at(0) : 0;
        const qint64 waitUs = std::max(spacing, m_latencyUs);
        m_windowTimer.start(int((waitUs + 999) / 1000) + slackMs());
    } else if (result == ExchangeResult::NoAnswer && m_attempts > m_rejectedSeen
        && (!m_silent || m_unaccounted > 0)) {
        // In doubt: every try not answered, even badly, may still be
        // answered, however late.
        m_listening = true;
        m_doubtWindow = !m_silent;
        m_owed = m_attempts - m_rejectedSeen;
        m_windowBytes.clear();
        m_windowSentAt = m_sentAt;
        m_windowTimeoutMs = m_request.timeoutMs;
        m_owedFrame = 0;
        m_latencyUs = -1;
        qint64 untilUs = now + qint64(m_request.timeoutMs) * 1000;
        if (m_doubtWindow) {
            const qint64 quietUs = std::max(qint64(GiveUpQuietMs) * 1000, 2 * m_lateUs);
            untilUs = std::max(untilUs, m_sentAt.last() + quietUs);
        }
        m_windowTimer.start(int((untilUs - now + 999) / 1000) + slackMs());
    }
    updateGuard();
    emit finished(outcome);
}

void SerialExchange::closeWindow()
{
    m_windowTimer.stop();
    // Not a byte since the first try of an exchange that got no answer, for
    // the whole doubt window: the drive is silent, not late.
    if (m_doubtWindow && !m_windowSentAt.isEmpty() && m_lastReceived < m_windowSentAt.first())
        m_silent = true;
    m_doubtWindow = false;
    m_listening = false;
    m_windowBytes.clear();
    updateGuard();
    if (m_busy && m_stage == Stage::Sending)
        trySend();
    else if (!m_busy)
        emit lineFree();
}
