/*
 * Turns gauge types, readings and widget sizes into the numbers and texts a gauge is painted from.
 * A preset supplies the range; a reading is then clamped by shownValue, compared by
 * overThresholdAfter and turned into a needle angle by angleOf. Nothing is stored here, so the
 * caller keeps the threshold state and passes it back with the next reading.
 */
#include "monitor/meterscale.h"

#include <algorithm>

#include <cmath>

namespace meterscale
{

// Each threshold is 80 % of its maximum, which puts it strictly inside the range.
std::optional<Preset> preset(int type)
{
    switch (type) {
    case Voltage:
        return Preset { QStringLiteral("Voltage"), QStringLiteral("Volt"), 0, 100, 80, 8 };
    case Current:
        return Preset { QStringLiteral("Current"), QStringLiteral("Amps"), 0, 10, 8, 8 };
    case Speed:
        return Preset { QStringLiteral("Speed"), QStringLiteral("RPM"), 0, 6000, 4800, 8 };
    case Position:
        // Six intervals: eight would crowd the seven-digit numbers.
        return Preset { QStringLiteral("Position"), QStringLiteral("Pulse"), 0, 3000000, 2400000,
            6 };
    default:
        return std::nullopt;
    }
}

// On a scale of 0 to 100, -30 gives 30 and -120 gives 100.
double shownValue(double input, double minValue, double maxValue)
{
    const double m = std::fabs(input);
    if (m > maxValue)
        return maxValue;
    if (m < minValue)
        return minValue;
    return m;
}

// With a threshold of 80, the readings 79, 80, 81, 80, 79 give false, false, true, true, false
// when starting from false.
bool overThresholdAfter(bool wasOver, double shown, double threshold)
{
    if (shown > threshold && !wasOver)
        return true;
    if (shown < threshold && wasOver)
        return false;
    return wasOver;
}

// The limits must differ, as their difference is the divisor. From 225 to -45 degrees over 0 to
// 100, 50 lies at 90 degrees and 80 at 9.
double angleOf(double u, double startAngle, double endAngle, double minValue, double maxValue)
{
    return startAngle + (endAngle - startAngle) * (u - minValue) / (maxValue - minValue);
}

int scaleDecimals(int type)
{
    return type == Current ? 1 : 0;
}

int indicatorDecimals(int type)
{
    switch (type) {
    case Voltage:
        return 2;
    case Current:
        return 1;
    default:
        return 0;
    }
}

QStringList scaleLabelTexts(int type, double minValue, double maxValue, int steps)
{
    QStringList texts;
    for (int i = 0; i <= steps; ++i) {
        // steps must not be 0. The speed preset gives nine numbers, 750 apart, from 0 to 6000.
        const double number = minValue + i * (maxValue - minValue) / steps;
        texts << QString::number(number, 'f', scaleDecimals(type));
    }
    return texts;
}

LabelPlacement labelPlacement(int type, int i)
{
    LabelPlacement p;
    if (type == Speed) {
        // The wider middle and right-hand numbers are pulled in or pushed out
        // so that they clear the ticks.
        static const double rx[] = { 33, 33, 33, 28, 36, 36, 43, 42, 43 };
        // The table has one radius for each number of an eight-step scale; any other i keeps the
        // default radii.
        if (i >= 0 && i <= 8) {
            p.rx = rx[i];
            if (i == 6)
                p.ry = 40;
        }
    } else if (type == Position) {
        switch (i) {
        case 0:
            p.rx = 34;
            p.ry = 34;
            break;
        case 1:
            p.rx = 28;
            break;
        case 2:
            p.rx = 26;
            break;
        case 3:
            p.fixedX = true;
            p.x = -7;
            break;
        case 4:
            p.rx = 50;
            break;
        case 5:
            p.rx = 48;
            break;
        case 6:
            p.rx = 55;
            p.ry = 34;
            break;
        default:
            break;
        }
    }
    return p;
}

} // namespace meterscale

// The tighter axis sets the scale: a 300 x 226 widget allows 3 across but 2 down, giving a 200 x
// 226 rectangle with 50 free on each side.
QRect meterscale::viewportFor(const QSize &size)
{
    const double unit
        = std::min(size.width() / double(windowWidth), size.height() / double(windowHeight));
    const int w = int(windowWidth * unit);
    const int h = int(windowHeight * unit);
    return QRect((size.width() - w) / 2, (size.height() - h) / 2, w, h);
}
