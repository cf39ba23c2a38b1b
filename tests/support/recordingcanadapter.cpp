/*
 * Stands in for a CAN adapter without hardware: device calls are written to `calls` as text, in
 * order, and answered from the preset `result`. A test sets `result` to choose success or refusal,
 * then compares the texts and the frames gathered in sentFrames.
 */
#include "support/recordingcanadapter.h"

CanAdapter::Status RecordingCanAdapter::OpenDevice(
    std::uint32_t deviceType, std::uint32_t deviceIndex)
{
    calls << QStringLiteral("OpenDevice(%1,%2)").arg(deviceType).arg(deviceIndex);
    return result;
}

CanAdapter::Status RecordingCanAdapter::CloseDevice(
    std::uint32_t deviceType, std::uint32_t deviceIndex)
{
    calls << QStringLiteral("CloseDevice(%1,%2)").arg(deviceType).arg(deviceIndex);
    return result;
}

CanAdapter::Status RecordingCanAdapter::InitCAN(std::uint32_t deviceType, std::uint32_t deviceIndex,
    std::uint32_t canIndex, const CanInitConfig &config)
{
    // The two timing values are written as hex padded to two digits, the rest in decimal: timings
    // 0 and 0x1c on device type 4 give "InitCAN(4,0,0,00,1c)".
    calls << QStringLiteral("InitCAN(%1,%2,%3,%4,%5)")
                 .arg(deviceType)
                 .arg(deviceIndex)
                 .arg(canIndex)
                 .arg(config.timing0, 2, 16, QLatin1Char('0'))
                 .arg(config.timing1, 2, 16, QLatin1Char('0'));
    return result;
}

CanAdapter::Status RecordingCanAdapter::StartCAN(
    std::uint32_t deviceType, std::uint32_t deviceIndex, std::uint32_t canIndex)
{
    calls << QStringLiteral("StartCAN(%1,%2,%3)").arg(deviceType).arg(deviceIndex).arg(canIndex);
    return result;
}

int RecordingCanAdapter::Transmit(std::uint32_t deviceType, std::uint32_t deviceIndex,
    std::uint32_t canIndex, const CanFrame *frames, int count)
{
    calls << QStringLiteral("Transmit(%1,%2,%3,%4)")
                 .arg(deviceType)
                 .arg(deviceIndex)
                 .arg(canIndex)
                 .arg(count);
    // The call is already logged here, so a refused or empty send appears in `calls` but adds
    // nothing to sentFrames. The return value is a number of frames, not a Status.
    if (result != Status::Ok || !frames || count <= 0)
        return 0;
    for (int i = 0; i < count; ++i)
        sentFrames << frames[i];
    return count;
}

QString RecordingCanAdapter::errorString() const
{
    // Follows the current `result`, not the outcome of the last call.
    return result == Status::Ok ? QString() : QStringLiteral("recording adapter: refused");
}
