#pragma once

#include "link/cansettings.h"

#include <QString>

#include <cstdint>

// The USB-CAN adapter, behind the five calls the program would need of the
// adapter maker's library: open an adapter, initialise and start one of its
// channels, send frames, close it. Adapters are named by kind
// (CanSettings::UsbCan1 / UsbCan2) and index; channels by their index on the
// adapter. The program keeps CAN settings but opens no CAN link, so nothing
// calls these yet; the interface lets a link be built on it and lets tests
// stand a recording adapter in.
class CanAdapter
{
public:
    enum class Status { Ok, Failed, NoAdapter };

    virtual ~CanAdapter() = default;

    virtual Status OpenDevice(std::uint32_t deviceType, std::uint32_t deviceIndex) = 0;
    virtual Status CloseDevice(std::uint32_t deviceType, std::uint32_t deviceIndex) = 0;
    virtual Status InitCAN(std::uint32_t deviceType, std::uint32_t deviceIndex,
        std::uint32_t canIndex, const CanInitConfig &config)
        = 0;
    virtual Status StartCAN(
        std::uint32_t deviceType, std::uint32_t deviceIndex, std::uint32_t canIndex)
        = 0;
    // The number of frames the adapter took, from the first on; 0 when it
    // took none (errorString() says why).
    virtual int Transmit(std::uint32_t deviceType, std::uint32_t deviceIndex,
        std::uint32_t canIndex, const CanFrame *frames, int count)
        = 0;
    // Why the last call failed; empty after a success.
    virtual QString errorString() const = 0;
};

// The adapter of this platform. There is no adapter library on Linux: every
// call reports Status::NoAdapter and no frame is sent.
CanAdapter *noCanAdapter();
