#pragma once

#include "link/exchangeoutcome.h"
#include "link/modbusframes.h"
#include "link/writequeue.h"
#include "jobs/drivejob.h"

#include <QVector>

#include <cstdint>

class HubOwner;
class SingleWriteJob;

// The drive's scope registers and the pure parts of the sampling job.
namespace scopesampling
{

// Signal numbers of scope channels 1-4 (Vout0-Vout3) and the register
// addresses watched by channels 5 and 6 (Vout4, Vout5).
constexpr std::uint16_t ChannelSelectRegisters[4] = { 0x1248, 0x124A, 0x124C, 0x124E };
constexpr std::uint16_t WatchedAddressRegisters[2] = { 0x1250, 0x1251 };
// USB: 12 registers, channels 1-4 as signed 32-bit values (low word first)
// in the first eight.
constexpr std::uint16_t UsbSampleBlock = 0x2000;
constexpr int UsbSampleRegisters = 12;
// Serial: channels 1 and 2 as signed 16-bit values.
constexpr std::uint16_t SerialSamplePair = 0x3078;
constexpr int SerialSampleRegisters = 2;
// The motor's rated speed in rpm: the scale of the speed signals.
constexpr std::uint16_t RatedSpeedRegister = 0x117E;

// The set-up steps in their order (the step numbers the job has always
// used), each writing one register.
constexpr int SetupSteps[6] = { 1, 2, 3, 4, 9, 10 };

// Channel 1-4's value from a USB sample reply: bytes 5 + 4(n-1) onward, two
// big-endian words, low word first, taken as signed 32-bit.
std::int32_t decodeChannel(const ReadReply &reply, int channel);

// A speed sample (signals 0 and 1) comes in units of 2^-24 of the rated
// speed k and is given back in rpm: trunc(((value x (10k +- 5)) >> 24) / 10),
// the sign of the 5 following the value's. Other signals pass unchanged.
std::int32_t scaleSample(std::int32_t value, std::uint32_t signal, std::uint32_t ratedSpeed);

} // namespace scopesampling

// The oscilloscope's two jobs on the hub's link: the channel set-up, which
// writes the chosen signals (and the watched addresses) into the drive's
// scope registers through the single-write job's queue, and the sampling,
// which reads one set of channel values per tick of the hub's scope timer
// without waiting for it and stores it in the owner's scope buffers, handing
// every full sweep to the oscilloscope. The fields (scopeSetupStep,
// scopeFailCount, ...) stay in HubScopeFields where other windows read them.
class ScopeSampling : public DriveJob
{
    Q_OBJECT
public:
    // The set-up's writes go through `writes`, which serves `writeQueue`.
    ScopeSampling(const JobParts &parts, HubScopeFields &scope, SingleWriteJob *writes,
        SingleWriteQueue *writeQueue, HubOwner &owner, QObject *parent);

    // Writes registers 0x1248, 0x124A, 0x124C, 0x124E (scopeChannelSelect)
    // and 0x1250, 0x1251 (scopeVoutAddress) in that order, each with the
    // write queue's tries; `cells` (optional, one per register in that
    // order) are the table cells changed for them, given back their old data
    // when their write does not reach the drive. setupFinished reports the
    // end. On the serial link the drive's channel registers are not written:
    // nothing is queued, the set-up ends at once and false is returned.
    bool startSetup(const QVector<SingleWriteQueue::CellSnapshot> &cells = {});
    bool setupRunning() const { return !m_setupIds.isEmpty(); }
    // The set-up timer's tick: resumes a set-up whose step is set but that has
    // nothing queued (a start through the hub's fields).
    void setupTick();

    // One tick of the sampling timer: starts the read of one set of samples
    // and returns; the samples are stored when the drive's reply comes. A
    // tick while an exchange is on the line starts nothing and counts
    // nothing.
    void sampleTick();
    // Splits a USB sample reply into channels 1-4, scales and stores them.
    void decodeSamples(const ReadReply &reply);
    // Stores one sample of channel 1-6 (the hub's receive_to_read_return_data).
    void store(int channel, int value);
    // Ends the current sweep: the sample count and channels 1-4 emptied.
    void clearBuffers();

    // The speed scale: the value of 0x117E from the table. A table without
    // that row leaves speed signals unscaled and says so once.
    std::int32_t scale(std::int32_t value, std::uint32_t signal);
    // Forgets that the missing rated speed was reported (a new read).
    void rearmNotices() { m_ratedSpeedNoticeShown = false; }

signals:
    // true when every set-up write was acknowledged.
    void setupFinished(bool acknowledged);
    // A set-up write was not acknowledged: the read is abandoned (the
    // oscilloscope's read button, points and progress bar go back).
    void setupFailed();
    // Sampling stopped after too many failed ticks.
    void samplingStopped();
    // A full sweep is in the buffers: the owner draws channels 1-4 before
    // they are emptied for the next.
    void sweepCompleted();
    // The read a sampling tick started has ended; `stored` when its samples
    // went into the buffers.
    void sampleReadEnded(bool stored);

private:
    // Only the USB link carries the channel choice and four channels; the
    // serial line has two fixed channels and no set-up.
    bool channelsChosenOnDrive() const;
    void onWriteFinished(int id, bool acknowledged);
    void onSampleRead(const ExchangeOutcome &outcome, bool fourChannels, int sweep);
    void queueSetupFrom(int stepIndex, const QVector<SingleWriteQueue::CellSnapshot> &cells);
    void endSetup(bool acknowledged);
    void stopSampling();
    std::uint32_t tableValue(std::uint16_t reg, bool *found = nullptr) const;

    HubScopeFields &m_scope;
    SingleWriteJob *m_writes;
    HubOwner &m_owner;
    // Ids of the queued set-up writes by step index; 0 once acknowledged.
    QVector<int> m_setupIds;
    bool m_ratedSpeedNoticeShown = false;
    // Counts clearBuffers calls: a read started before the last one stores
    // nothing.
    int m_sweepsCleared = 0;
};
