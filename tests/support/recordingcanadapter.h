#pragma once

#include "link/canadapter.h"

#include <QList>
#include <QStringList>

// A CAN adapter for tests: records every call with its arguments and answers
// with `result` (Transmit takes every frame when it is Ok, none otherwise).
class RecordingCanAdapter : public CanAdapter
{
public:
    Status result = Status::Ok;
    QStringList calls; // "OpenDevice(3,0)", "InitCAN(3,0,0,00,14)", ...
    QList<CanFrame> sentFrames; // frames taken by Transmit, in order

    Status OpenDevice(std::uint32_t deviceType, std::uint32_t deviceIndex) override;
    Status CloseDevice(std::uint32_t deviceType, std::uint32_t deviceIndex) override;
    Status InitCAN(std::uint32_t deviceType, std::uint32_t deviceIndex, std::uint32_t canIndex,
        const CanInitConfig &config) override;
    Status StartCAN(
        std::uint32_t deviceType, std::uint32_t deviceIndex, std::uint32_t canIndex) override;
    int Transmit(std::uint32_t deviceType, std::uint32_t deviceIndex, std::uint32_t canIndex,
        const CanFrame *frames, int count) override;
    QString errorString() const override;
};
