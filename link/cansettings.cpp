#include "link/cansettings.h"

namespace
{

struct BitTiming {
    const char *kbits;
    std::uint8_t timing0;
    std::uint8_t timing1;
};

// Timing bytes for the adapter's controller clock, by bit rate.
constexpr BitTiming BitTimings[] = {
    { "500", 0x00, 0x1C },
    { "1000", 0x00, 0x14 },
    { "800", 0x00, 0x16 },
};

} // namespace

void applyCanSettings(CanSettings &settings, const QString &deviceText, int frameTypeIndex,
    int frameFormatIndex, const QString &bitRateText)
{
    if (deviceText == QLatin1String("USBCAN1")) {
        settings.deviceType = CanSettings::UsbCan1;
        settings.canIndex = 0;
    } else {
        settings.deviceType = CanSettings::UsbCan2;
        settings.canIndex = 1;
    }
    settings.extendedFrame = frameTypeIndex != 0;
    settings.remoteFrame = frameFormatIndex != 0;
    for (const BitTiming &t : BitTimings) {
        if (bitRateText == QLatin1String(t.kbits)) {
            settings.initConfig.timing0 = t.timing0;
            settings.initConfig.timing1 = t.timing1;
            break;
        }
    }
}
