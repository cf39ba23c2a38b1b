#include "paramtable/scopesampling.h"

#include "link/usblink.h"
#include "monitor/mainwindow1.h"
#include "paramtable/mainwindow.h"
#include "paramtable/scopesamples.h"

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

ScopeSampling::ScopeSampling(MainWindow *hub) : QObject(hub), m_hub(hub)
{
    connect(
        m_hub->writeQueue, &SingleWriteQueue::writeFinished, this, &ScopeSampling::onWriteFinished);
}

// ---- Channel set-up -----------------------------------------------------------

bool ScopeSampling::startSetup(const QVector<SingleWriteQueue::CellSnapshot> &cells)
{
    // A set-up still queued is superseded: its remaining writes stay queued
    // (they go out in order) but no longer count for this one.
    m_setupIds.clear();
    m_hub->scopeSetupFailCount = 0;
    if (m_hub->linkType != 2) {
        // The drive's channel registers are not written on the serial link.
        m_hub->scopeSetupStep = 0;
        m_hub->scopeSetupTimer->stop();
        emit setupFinished(false);
        return false;
    }
    m_hub->scopeSetupStep = scopesampling::SetupSteps[0];
    queueSetupFrom(0, cells);
    return true;
}

void ScopeSampling::setupTick()
{
    if (m_hub->linkType != 2) {
        m_hub->scopeSetupTimer->stop();
        m_hub->scopeSetupStep = 0;
        return;
    }
    if (setupRunning())
        return;
    const int *steps = scopesampling::SetupSteps;
    const int *found = std::find(steps, steps + 6, m_hub->scopeSetupStep);
    if (found == steps + 6) {
        m_hub->scopeSetupTimer->stop();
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
            ? std::int32_t(m_hub->scopeVoutAddress[i - 4])
            : std::int32_t(std::uint16_t(m_hub->scopeChannelSelect[i]));
        m_setupIds[i] = m_hub->enqueueWrite(PendingWrite { 1, reg, value }, cells.value(i));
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
        m_hub->scopeSetupFailCount = 1;
        endSetup(false);
        return;
    }
    m_setupIds[index] = 0;
    // Every acknowledged step zeroes the failure count.
    m_hub->scopeSetupFailCount = 0;
    m_hub->linkFailureCount = 0;
    if (index + 1 < 6) {
        m_hub->scopeSetupStep = scopesampling::SetupSteps[index + 1];
        return;
    }
    endSetup(true);
}

void ScopeSampling::endSetup(bool acknowledged)
{
    m_setupIds.clear();
    m_hub->scopeSetupStep = 0;
    m_hub->scopeSetupTimer->stop();
    if (!acknowledged) {
        m_hub->readingScopeData = false;
        if (MainWindow1 *owner = m_hub->owner) {
            owner->setScopeReadButton(1);
            owner->resetScopePoints();
            owner->updateScopeProgress(2);
        }
    }
    emit setupFinished(acknowledged);
}

// ---- Sampling -------------------------------------------------------------------

void ScopeSampling::stopSampling()
{
    m_hub->readingScopeData = false;
    m_hub->scopeTimer->stop();
    if (MainWindow1 *owner = m_hub->owner) {
        owner->setScopeReadButton(1);
        owner->resetScopePoints();
    }
}

void ScopeSampling::sampleTick()
{
    if (m_hub->scopeFailCount > 4) {
        stopSampling();
        m_hub->reportToUser(1, 0, QStringLiteral("error"), SamplingFailedText);
        return;
    }
    // Another job's exchange is on the line: try again next tick, uncounted.
    if (MainWindow::exchangeInProgress())
        return;

    ReadReply reply {};
    if (m_hub->linkType == 2) {
        ++m_hub->scopeFailCount;
        // Accepted only whole: 31 bytes with 0x2000 echoed.
        if (m_hub->usbReadRegisters(scopesampling::UsbSampleBlock,
                std::uint8_t(scopesampling::UsbSampleRegisters), reply)
            != usblink::Ok)
            return;
        m_hub->scopeFailCount = 0;
        decodeSamples(reply);
        return;
    }
    ++m_hub->scopeFailCount;
    if (!m_hub->modbusTransact(m_hub->serialStationAddress, modbus::ReadHolding,
            scopesampling::SerialSamplePair, 0, std::uint16_t(scopesampling::SerialSampleRegisters),
            reply, std::uint16_t(m_hub->serialTimeouts[1])))
        return;
    m_hub->scopeFailCount = 0;
    // Channels 1 and 2, unscaled.
    store(1, std::int16_t(readReplyRegister(reply, 0)));
    store(2, std::int16_t(readReplyRegister(reply, 1)));
}

std::uint32_t ScopeSampling::tableValue(std::uint16_t reg, bool *found) const
{
    const std::optional<double> value = m_hub->parameterValue(addressText(reg));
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
            m_hub->reportToUser(1, 1, QStringLiteral("warning"),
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
    MainWindow1 *owner = m_hub->owner;
    if (!owner || owner->scopePaused)
        return;
    ScopeChannel *samples = owner->scopeSamples.channel(channel);
    if (!samples)
        return;
    if (owner->isScopeChannelSelected(channel))
        samples->append(double(m_hub->scopeSampleCount), value * m_hub->scopeGain[channel - 1]);
    // Channel 1 clocks the sweep, selected or not.
    if (channel != 1)
        return;
    if (++m_hub->scopeSampleCount < m_hub->scopeSweepLength)
        return;
    for (int n = 1; n <= 4; ++n)
        owner->plotScopeChannel(n);
    owner->requestScopeReplot();
    clearBuffers();
}

void ScopeSampling::clearBuffers()
{
    m_hub->scopeSampleCount = 0;
    MainWindow1 *owner = m_hub->owner;
    if (!owner)
        return;
    const int reserve = std::clamp(m_hub->scopeSweepLength, 0, ReservedSweep);
    for (int n = 1; n <= 4; ++n) {
        ScopeChannel *samples = owner->scopeSamples.channel(n);
        samples->clear();
        samples->reserve(reserve);
    }
}
