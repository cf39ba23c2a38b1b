#pragma once

#include <QString>

#include <cstdint>

// The channel set-up record handed to the CAN adapter when a channel is
// initialised. timing0/timing1 are the bus-timing register bytes that select
// the bit rate.
struct CanInitConfig {
    std::uint32_t acceptanceCode = 0;
    std::uint32_t acceptanceMask = 0xFFFFFF;
    std::uint32_t reserved = 0;
    std::uint8_t filter = 0;
    std::uint8_t timing0 = 0x00;
    std::uint8_t timing1 = 0x14; // 1000 kbit/s
    std::uint8_t mode = 0;
};

// One CAN frame as the adapter sends and receives it.
struct CanFrame {
    std::uint32_t id = 0;
    std::uint32_t timeStamp = 0;
    std::uint8_t timeFlag = 0;
    std::uint8_t sendType = 0;
    std::uint8_t remoteFlag = 0;
    std::uint8_t extendedFlag = 0;
    std::uint8_t dataLength = 0;
    std::uint8_t data[8] = {};
    std::uint8_t reserved[3] = {};
};

// The CAN adapter settings the table window keeps. The program opens no CAN
// link; the settings are only chosen and stored.
struct CanSettings {
    // Adapter kinds as the adapter interface numbers them.
    static constexpr std::uint32_t UsbCan1 = 3;
    static constexpr std::uint32_t UsbCan2 = 4;

    std::uint32_t deviceType = UsbCan1;
    std::uint32_t canIndex = 0; // channel on the adapter
    std::uint32_t deviceIndex = 0; // which adapter of that kind
    CanInitConfig initConfig;
    CanFrame frame;
    bool extendedFrame = false;
    bool remoteFrame = false;
    std::uint32_t frameIds[3] = { 418, 419, 420 };
};

// The choice of the CAN settings dialog applied to `settings`: the adapter
// by its name ("USBCAN1" is type 3 on channel 0, any other type 4 on channel
// 1), frame type and format by their list indexes (0 standard / data frame),
// and the bit rate in kbit/s by its text. A bit-rate text without known
// timing bytes leaves the previous ones.
void applyCanSettings(CanSettings &settings, const QString &deviceText, int frameTypeIndex,
    int frameFormatIndex, const QString &bitRateText);
