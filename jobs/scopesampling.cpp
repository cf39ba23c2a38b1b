#include "jobs/scopesampling.h"

#include "app/dialogseam.h"
#include "link/drivelink.h"
#include "hub/hubowner.h"
#include "table/parametertable.h"
#include "jobs/scopesamples.h"
#include "jobs/singlewritejob.h"

#include <QTimer>

#include <algorithm>

namespace scopesampling
{

std::int32_t decodeChannel(const ReadReply &reply, int channel)
{
    if (channel < 1 || channel > 4)
        return 0;
    const std::size_t i = 5 + 4 * std::size_t(channel - 1);
    const std::uint32_t low = std::uint32_t(reply[i]) << 8 | reply[i + 1];
    const std::uint32_t high = std::uint32_t(reply[i + 2]) << 8 | reply[i + 3];
    return std::int32_t(high << 16 | low);
}

std::int32_t scaleSample(std::int32_t value, std::uint32_t signal, std::uint32_t ratedSpeed)
{
    if (signal > 1)
        return value;
    const std::int64_t rounding = value > 0 ? 5 : -5;
    // The shift is arithmetic (it floors), the division truncates toward
    // zero: equal and opposite samples may differ by one in magnitude.
    const std::int64_t product = std::int64_t(value) * (10 * std::int64_t(ratedSpeed) + rounding);
    return std::int32_t((product >> 24) / 10);
}

} // namespace scopesampling

namespace
{

// Sweeps up to this many samples get their storage at once; longer ones
// (an X upper limit up to 100000) grow as they fill.
constexpr int ReservedSweep = 1 << 17;

const QString SamplingFailedText = QStringLiteral(
    "Communication exception, endpoint 2 exception! Real time oscilloscope is abnormal");

QString addressText(std::uint16_t reg)
{
    return QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ScopeSampling::ScopeSampling(const JobParts &parts, HubScopeFields &scope, SingleWriteJob *writes,
    SingleWriteQueue *writeQueue, HubOwner &owner, QObject *parent)
    : DriveJob(parts, parent), m_scope(scope), m_writes(writes), m_owner(owner)
{
    connect(writeQueue, &SingleWriteQueue::writeFinished, this, &ScopeSampling::onWriteFinished);
}

bool ScopeSampling::channelsChosenOnDrive() const
{
    return m.link.isUsb();
}

// ---- Channel set-up -----------------------------------------------------------

bool ScopeSampling::startSetup(const QVector<SingleWriteQueue::CellSnapshot> &cells)
{
    // A set-up still queued is superseded: its remaining writes stay queued
    // (they go out in order) but no longer count for this one.
    m_setupIds.clear();
    m_scope.scopeSetupFailCount = 0;
    if (!channelsChosenOnDrive()) {
        m_scope.scopeSetupStep = 0;
        m.timers.scopeSetupTimer->stop();
        emit setupFinished(false);
        return false;
    }
    m_scope.scopeSetupStep = scopesampling::SetupSteps[0];
    queueSetupFrom(0, cells);
    return true;
}

void ScopeSampling::setupTick()
{
    if (!channelsChosenOnDrive()) {
        m.timers.scopeSetupTimer->stop();
        m_scope.scopeSetupStep = 0;
        return;
    }
    if (setupRunning())
        return;
    const int *steps = scopesampling::SetupSteps;
    const int *found = std::find(steps, steps + 6, m_scope.scopeSetupStep);
    if (found == steps + 6) {
        m.timers.scopeSetupTimer->stop();
        return;
    }
    queueSetupFrom(int(found - steps), {});
}

void ScopeSampling::queueSetupFrom(
    int stepIndex, const QVector<SingleWriteQueue::CellSnapshot> &cells)
{
    // Nothing waits for a timer: every write is queued now, in step order,
    // and the write job serves them one after the other with their tries.
    m_setupIds = QVector<int>(6, 0);
    for (int i = stepIndex; i < 6; ++i) {
        const bool watched = i >= 4;
        const std::uint16_t reg = watched ? scopesampling::WatchedAddressRegisters[i - 4]
                                          : scopesampling::ChannelSelectRegisters[i];
        const std::int32_t value = watched
            ? std::int32_t(m_scope.scopeVoutAddress[i - 4])
            : std::int32_t(std::uint16_t(m_scope.scopeChannelSelect[i]));
        m_setupIds[i] = m_writes->enqueue(PendingWrite { 1, reg, value }, cells.value(i));
    }
}

void ScopeSampling::onWriteFinished(int id, bool acknowledged)
{
    const int index = m_setupIds.indexOf(id);
    if (id == 0 || index < 0)
        return;
    if (!acknowledged) {
        // The write job has shown the link error and dropped the writes
        // behind this one (their cells restored).
        m_scope.scopeSetupFailCount = 1;
        endSetup(false);
        return;
    }
    m_setupIds[index] = 0;
    // Every acknowledged step zeroes the failure count.
    m_scope.scopeSetupFailCount = 0;
    m.state.linkFailureCount = 0;
    if (index + 1 < 6) {
        m_scope.scopeSetupStep = scopesampling::SetupSteps[index + 1];
        return;
    }
    endSetup(true);
}

void ScopeSampling::endSetup(bool acknowledged)
{
    m_setupIds.clear();
    m_scope.scopeSetupStep = 0;
    m.timers.scopeSetupTimer->stop();
    if (!acknowledged) {
        m.busy.readingScopeData = false;
        emit setupFailed();
    }
    emit setupFinished(acknowledged);
}

// ---- Sampling -------------------------------------------------------------------

void ScopeSampling::stopSampling()
{
    m.busy.readingScopeData = false;
    m.timers.scopeTimer->stop();
    emit samplingStopped();
}

void ScopeSampling::sampleTick()
{
    if (m_scope.scopeFailCount > 4) {
        stopSampling();
        dialogs::notice(NoticeKind::Error, QStringLiteral("error"), SamplingFailedText);
        return;
    }
    // Another exchange is on the line (ours from an earlier tick, or another
    // job's), or another job waits for it first: this tick is uncounted, and
    // the read goes out when its turn comes.
    if (!myTurn([this] { return m.busy.readingScopeData; }, [this] { sampleTick(); }))
        return;

    // Counted now, zeroed by the reply: a read that never ends well counts
    // once, like one that fails.
    ++m_scope.scopeFailCount;
    const bool fourChannels = channelsChosenOnDrive();
    ExchangeRequest request;
    request.function = modbus::ReadHolding;
    // USB: channels 1-4, accepted only whole (31 bytes, 0x2000 echoed);
    // serial: channels 1 and 2.
    request.reg = fourChannels ? scopesampling::UsbSampleBlock : scopesampling::SerialSamplePair;
    request.count = std::uint16_t(
        fourChannels ? scopesampling::UsbSampleRegisters : scopesampling::SerialSampleRegisters);
    request.timeoutMs = m.link.serialTimeouts[1];
    const int sweep = m_sweepsCleared;
    m.link.startExchange(
        request, this, [this, fourChannels, sweep](const ExchangeOutcome &outcome) {
            onSampleRead(outcome, fourChannels, sweep);
        });
}

void ScopeSampling::onSampleRead(const ExchangeOutcome &outcome, bool fourChannels, int sweep)
{
    if (!outcome.answered()) {
        emit sampleReadEnded(false);
        return;
    }
    m_scope.scopeFailCount = 0;
    // The buffers were emptied while the read was on the line (Stop, "Empty
    // screen"): its samples belong to a sweep that is gone.
    if (sweep != m_sweepsCleared) {
        emit sampleReadEnded(false);
        return;
    }
    if (fourChannels) {
        decodeSamples(outcome.reply);
    } else {
        // Channels 1 and 2, unscaled.
        store(1, std::int16_t(readReplyRegister(outcome.reply, 0)));
        store(2, std::int16_t(readReplyRegister(outcome.reply, 1)));
    }
    emit sampleReadEnded(true);
}

std::uint32_t ScopeSampling::tableValue(std::uint16_t reg, bool *found) const
{
    const std::optional<double> value = m.table.parameterValue(addressText(reg));
    if (found)
        *found = value.has_value();
    return value && *value > 0 ? std::uint32_t(*value) : 0u;
}

std::int32_t ScopeSampling::scale(std::int32_t value, std::uint32_t signal)
{
    if (signal > 1)
        return value;
    bool found = false;
    const std::uint32_t rated = tableValue(scopesampling::RatedSpeedRegister, &found);
    if (!found) {
        if (!m_ratedSpeedNoticeShown) {
            m_ratedSpeedNoticeShown = true;
            dialogs::notice(NoticeKind::Warning, QStringLiteral("warning"),
                QStringLiteral("Parameter 117E (rated speed) is not in the parameter "
                               "table: the speed signals are shown unscaled."));
        }
        return value;
    }
    return scopesampling::scaleSample(value, signal, rated);
}

void ScopeSampling::decodeSamples(const ReadReply &reply)
{
    for (int channel = 1; channel <= 4; ++channel) {
        const std::uint32_t signal = tableValue(scopesampling::ChannelSelectRegisters[channel - 1]);
        store(channel, scale(scopesampling::decodeChannel(reply, channel), signal));
    }
}

void ScopeSampling::store(int channel, int value)
{
    ScopeSamples *buffers = m_owner.scopeSampleBuffers();
    if (!buffers || m_owner.scopeSamplingPaused())
        return;
    ScopeChannel *samples = buffers->channel(channel);
    if (!samples)
        return;
    if (m_owner.isScopeChannelSelected(channel))
        samples->append(double(m_scope.scopeSampleCount), value * m_scope.scopeGain[channel - 1]);
    // Channel 1 clocks the sweep, selected or not.
    if (channel != 1)
        return;
    if (++m_scope.scopeSampleCount < m_scope.scopeSweepLength)
        return;
    emit sweepCompleted();
    clearBuffers();
}

void ScopeSampling::clearBuffers()
{
    ++m_sweepsCleared;
    m_scope.scopeSampleCount = 0;
    ScopeSamples *buffers = m_owner.scopeSampleBuffers();
    if (!buffers)
        return;
    const int reserve = std::clamp(m_scope.scopeSweepLength, 0, ReservedSweep);
    for (int n = 1; n <= 4; ++n) {
        ScopeChannel *samples = buffers->channel(n);
        samples->clear();
        samples->reserve(reserve);
    }
}
