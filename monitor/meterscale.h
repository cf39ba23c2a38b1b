#pragma once

#include <QString>
#include <QRect>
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

// The gauge's logical window: the dial of radius 48 round (0, 0) and its
// title above it.
inline constexpr int windowLeft = -50;
inline constexpr int windowTop = -63;
inline constexpr int windowWidth = 100;
inline constexpr int windowHeight = 113;

// The device rectangle onto which that window is mapped in a widget of
// `size`: one scale on both axes, as large as fits, centred, so the dial is
// always round whatever the shape of its cell.
QRect viewportFor(const QSize &size);

// Text sizes in logical units of that window, so the figures grow and shrink
// with the gauge.
inline constexpr int titlePixels = 9;
inline constexpr int unitsPixels = 7;
inline constexpr int figurePixels = 7;
inline constexpr int longFigurePixels = 5; // the position scale's 7-digit figures
inline constexpr int indicatorPixels = 10;

} // namespace meterscale
