#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Scale arithmetic of the analog gauge (QMeter), kept apart from the widget so
// that the presets, the clamping, the threshold rule and the scale texts can
// be checked without painting.
namespace meterscale
{

// Gauge types, numbered as the monitor numbers its gauges.
enum MeterType { Voltage = 0, Current = 1, Speed = 2, Position = 3 };

struct Preset {
    QString label;
    QString units;
    double minValue;
    double maxValue;
    double threshold;
    int steps;
};

// The constructor's settings for the four types; none for any other type.
std::optional<Preset> preset(int type);

// The needle follows the magnitude of the input, held inside the scale.
double shownValue(double input, double minValue, double maxValue);

// Whether the shown value counts as above the threshold after a new value:
// strictly above sets it, strictly below clears it, equality keeps it.
bool overThresholdAfter(bool wasOver, double shown, double threshold);

// Angle of a scale value in degrees, counter-clockwise from 3 o'clock.
double angleOf(double u, double startAngle, double endAngle, double minValue, double maxValue);

// Decimals of the scale numbers and of the numeric indicator by type.
int scaleDecimals(int type);
int indicatorDecimals(int type);

// The steps + 1 numbers written around the scale.
QStringList scaleLabelTexts(int type, double minValue, double maxValue, int steps);

// Where scale number i sits: radii of the ellipse it is placed on, or a fixed
// x where the long position numbers would run into the dial.
struct LabelPlacement {
    double rx = 38;
    double ry = 38;
    bool fixedX = false;
    int x = 0;
};
LabelPlacement labelPlacement(int type, int i);

} // namespace meterscale
