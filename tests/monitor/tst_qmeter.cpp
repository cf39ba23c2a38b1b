/*
 * Checks a painted gauge and the scale arithmetic under it, through getters and by reading pixels
 * from rendered images. In the data-driven tests a _data slot fills the rows and the slot of the
 * same name builds new gauges for each row, so no gauge state passes between rows. Pixel checks
 * turn dial coordinates into image positions through meterscale::viewportFor. Paint checks collect
 * Qt's warnings for the length of a block and expect none. That collection uses one global pointer
 * and the process-wide message handler, so collectors must not overlap.
 */
#include "monitor/meterscale.h"
#include "monitor/qmeter.h"

#include <QImage>
#include <QMetaProperty>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

// The analog gauge: presets, the setters' guards, clamping and the threshold
// rule, the scale texts, painting (needle position, font shrinking) and the
// spring effect.
class TestQMeter : public QObject
{
    Q_OBJECT
private slots:
    void presets_data();
    void presets();
    void publishesItsProperties();
    void setValueClampsAndTracksThreshold_data();
    void setValueClampsAndTracksThreshold();
    void settersKeepTheScaleARange_data();
    void settersKeepTheScaleARange();
    void scaleLabelTexts_data();
    void scaleLabelTexts();
    void rendersWithoutWarnings_data();
    void rendersWithoutWarnings();
    void dialIsRoundAndCentred_data();
    void dialIsRoundAndCentred();
    void needleFollowsTheValue_data();
    void needleFollowsTheValue();
    void titleShrinksOnePointPerPaintToAFloor();
    void tinyFontsStayPositive_data();
    void tinyFontsStayPositive();
    void springEffectOvershootsAndSettles();
};

namespace
{

// Set only while a collector lives. It has to be global because a Qt message handler is a plain
// function and gets no user data.
QStringList *g_messages = nullptr;

void collectMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // The types are compared by name because QtInfoMsg has the highest number of them all, so a
    // "warning or above" comparison would let it in. Collected text is not passed on to the
    // earlier handler; the tests print the list when they fail.
    if (g_messages && type != QtDebugMsg && type != QtInfoMsg)
        g_messages->append(text);
}

// Collects every warning (and worse) emitted while it lives.
class WarningCollector
{
public:
    // Keeps a pointer to the caller's list, which therefore has to outlive the collector.
    explicit WarningCollector(QStringList *into)
    {
        // The target is set before the handler goes in, and the destructor undoes the two in
        // reverse order, so the handler is never installed by this class without a list.
        g_messages = into;
        m_previous = qInstallMessageHandler(collectMessage);
    }
    ~WarningCollector()
    {
        qInstallMessageHandler(m_previous);
        g_messages = nullptr;
    }

private:
    QtMessageHandler m_previous;
};

// Paints the gauge synchronously without showing it. Each call is one paint, which the title test
// relies on when it counts font steps.
QImage render(QMeter &meter, const QSize &size)
{
    meter.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    meter.render(&image);
    return image;
}

// The gauge in a slot like the dashboard's: a 207 x 191 container with a
// vertical layout; its size there.
QSize dashboardSize(int type)
{
    QWidget container;
    // The position gauge (type 3) gets a wider slot than the others.
    container.resize(type == 3 ? 260 : 207, 191);
    auto *layout = new QVBoxLayout(&container);
    auto *meter = new QMeter(&container, type);
    layout->addWidget(meter);
    // The container is never shown, so the layout has to be run by hand; without this the gauge
    // would still have its size from before the layout.
    layout->activate();
    return meter->size();
}

// Device pixel of a logical point of the gauge's 100 x 130 frame.
QPoint devicePoint(const QSize &size, double lx, double ly)
{
    // Takes the offset from the window's corner, scales it to the viewport and adds the viewport's
    // origin. The result is cut to whole pixels, so it can lie up to a pixel off the exact point.
    const QRect v = meterscale::viewportFor(size);
    return QPoint(int(v.x() + (lx - meterscale::windowLeft) * v.width() / meterscale::windowWidth),
        int(v.y() + (ly - meterscale::windowTop) * v.height() / meterscale::windowHeight));
}

bool isNeedleRed(QRgb c)
{
    // Ranges instead of one colour, so that blended edge pixels can count. The preset colours fall
    // outside them: yellow has green 255, and dark gray has red 128.
    return qRed(c) > 150 && qGreen(c) < 140 && qBlue(c) < 140;
}

// Whether the needle is drawn along the ray at the given angle (degrees,
// counter-clockwise from 3 o'clock), between radius 9 and 20 (inside the
// threshold arcs).
bool needleAlong(const QImage &image, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    // Between the hub (radius 7) and the threshold arcs (radius 20).
    for (double r = 9; r <= 16; r += 1) {
        // The sine is negated because y grows downwards in the image. At 225 degrees and radius 10
        // the point is about (-7.1, 7.1), down and to the left.
        const QPoint p = devicePoint(image.size(), r * std::cos(a), -r * std::sin(a));
        // One red sample is enough, so a gap at a single radius does not hide the needle.
        if (isNeedleRed(image.pixel(p)))
            return true;
    }
    return false;
}

} // namespace

void TestQMeter::presets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("units");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<int>("steps");

    // In each preset the threshold is 80 % of the maximum: 80 of 100, 8 of 10, 4800 of 6000 and
    // 2400000 of 3000000.
    QTest::newRow("0 voltage") << 0 << "Voltage"
                               << "Volt" << 100.0 << 80.0 << 8;
    QTest::newRow("1 current") << 1 << "Current"
                               << "Amps" << 10.0 << 8.0 << 8;
    QTest::newRow("2 speed") << 2 << "Speed"
                             << "RPM" << 6000.0 << 4800.0 << 8;
    // Six steps instead of eight, which gives round marks of 500000.
    QTest::newRow("3 position") << 3 << "Position"
                                << "Pulse" << 3000000.0 << 2400000.0 << 6;
}

void TestQMeter::presets()
{
    QFETCH(int, type);
    QFETCH(QString, label);
    QFETCH(QString, units);
    QFETCH(double, maxValue);
    QFETCH(double, threshold);
    QFETCH(int, steps);

    // Declared before the gauge so that it is destroyed after it. In the opposite order the parent
    // would try to delete a child that lives on the stack.
    QWidget owner;
    QMeter meter(&owner, type);
    QCOMPARE(meter.parentWidget(), &owner);
    QCOMPARE(meter.owner, &owner);
    QCOMPARE(meter.meterType, type);
    QCOMPARE(meter.label(), label);
    QCOMPARE(meter.units(), units);
    QCOMPARE(meter.minValue(), 0.0);
    QCOMPARE(meter.maxValue(), maxValue);
    QCOMPARE(meter.threshold(), threshold);
    QCOMPARE(meter.steps(), steps);
    QCOMPARE(meter.startAngle(), 225.0);
    QCOMPARE(meter.endAngle(), -45.0);
    QCOMPARE(meter.minimumSize(), QSize(80, 80));
    QCOMPARE(meter.value(), 0.0);
    QCOMPARE(meter.signedValue, 0.0);
    QVERIFY(!meter.overThreshold);
    QVERIFY(meter.enableThreshold());
    QVERIFY(meter.enableNumericIndicator());
    // Both windows start switched off, yet their limits below are already set: 40 to 50 for the
    // valid one, inside 30 to 60 for the warning one.
    QVERIFY(!meter.enableValidWindow());
    QVERIFY(!meter.enableWarningWindow());
    QCOMPARE(meter.beginValidValue(), 40.0);
    QCOMPARE(meter.endValidValue(), 50.0);
    QCOMPARE(meter.beginWarningValue(), 30.0);
    QCOMPARE(meter.endWarningValue(), 60.0);
    QCOMPARE(meter.foreground(), QColor(Qt::yellow));
    QCOMPARE(meter.background(), QColor(Qt::darkGray));
    QCOMPARE(meter.precision(), 0);
    QCOMPARE(meter.precisionNumeric(), 0);

    // The interval is set in advance, but construction alone must not start the timer.
    QCOMPARE(meter.timer->interval(), 200);
    QVERIFY(!meter.timer->isActive());
    QCOMPARE(meter.animation.targetObject(), &meter);
    // The animation writes the value property, so every animated step passes through the
    // property's setter.
    QCOMPARE(meter.animation.propertyName(), QByteArray("value"));
    QCOMPARE(meter.animation.duration(), 1000);
}

void TestQMeter::publishesItsProperties()
{
    const QMetaObject &mo = QMeter::staticMetaObject;
    const QList<QPair<QByteArray, QByteArray>> expected = { { "value", "double" },
        { "minValue", "double" }, { "maxValue", "double" }, { "threshold", "double" },
        { "precision", "int" }, { "precisionNumeric", "int" }, { "units", "QString" },
        { "label", "QString" }, { "steps", "int" }, { "startAngle", "double" },
        { "endAngle", "double" }, { "foreground", "QColor" }, { "background", "QColor" },
        { "enableThreshold", "bool" }, { "beginValidValue", "double" },
        { "endValidValue", "double" }, { "enableValidWindow", "bool" },
        { "beginWarningValue", "double" }, { "endWarningValue", "double" },
        { "enableWarningWindow", "bool" }, { "enableNumericIndicator", "bool" } };
    // propertyOffset() skips what QWidget and QObject publish, so only the gauge's own properties
    // are counted. The loop then compares them by position, so adding, removing or reordering a
    // property means changing the list above.
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaProperty p = mo.property(mo.propertyOffset() + i);
        QCOMPARE(QByteArray(p.name()), expected[i].first);
        QCOMPARE(QByteArray(p.typeName()), expected[i].second);
        QVERIFY(p.isReadable() && p.isWritable() && p.isDesignable() && p.isScriptable()
            && p.isStored());
    }

    // Writing a property goes through its setter and its guard.
    QMeter meter(nullptr, 2);
    meter.setProperty("value", -1500.0);
    QCOMPARE(meter.property("value").toDouble(), 1500.0); // the shown value
    QCOMPARE(meter.signedValue, -1500.0);
    // The minimum is 0 and a maximum has to lie above it, so this write is dropped and 6000 stays.
    meter.setProperty("maxValue", 0.0);
    QCOMPARE(meter.maxValue(), 6000.0);
    meter.setProperty("enableThreshold", false);
    QVERIFY(!meter.enableThreshold());
    meter.setProperty("enableNumericIndicator", false);
    QVERIFY(!meter.enableNumericIndicator());
}

void TestQMeter::setValueClampsAndTracksThreshold_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("minValue"); // set before the values
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<QList<double>>("shown"); // after each input
    QTest::addColumn<QList<bool>>("over"); // overThreshold after each input

    // Speed: 0-6000, threshold 4800.
    QTest::newRow("negative shows its magnitude")
        << 2 << 0.0 << QList<double> { -1500 } << QList<double> { 1500 } << QList<bool> { false };
    QTest::newRow("above max clamps, over threshold")
        << 2 << 0.0 << QList<double> { 7000 } << QList<double> { 6000 } << QList<bool> { true };
    // The magnitude 9000 is cut to 6000, which is above 4800 and sets the flag even though the
    // input is negative.
    QTest::newRow("below -max clamps by magnitude")
        << 2 << 0.0 << QList<double> { -9000 } << QList<double> { 6000 } << QList<bool> { true };
    // The flag depends on its own history. 4800 leaves it clear, 4801 sets it, the next 4800 keeps
    // it set, 4799 clears it, and the last 4800 keeps it clear.
    QTest::newRow("equal threshold keeps the state, strictly below clears")
        << 2 << 0.0 << QList<double> { 4800, 4801, 4800, 4799, 4800 }
        << QList<double> { 4800, 4801, 4800, 4799, 4800 }
        << QList<bool> { false, true, true, false, false };
    QTest::newRow("magnitude below a raised minimum shows the minimum")
        << 2 << 1000.0 << QList<double> { -500, 0, 1500 } << QList<double> { 1000, 1000, 1500 }
        << QList<bool> { false, false, false };
    // Current: 0-10, threshold 8; fractions stay as they are.
    QTest::newRow("current fractions")
        << 1 << 0.0 << QList<double> { 8.05, -7.95 } << QList<double> { 8.05, 7.95 }
        << QList<bool> { true, false };
}

void TestQMeter::setValueClampsAndTracksThreshold()
{
    QFETCH(int, type);
    QFETCH(double, minValue);
    QFETCH(QList<double>, inputs);
    QFETCH(QList<double>, shown);
    QFETCH(QList<bool>, over);

    QMeter meter(nullptr, type);
    meter.setMinValue(minValue);
    QCOMPARE(meter.minValue(), minValue);
    for (int i = 0; i < inputs.size(); ++i) {
        // One gauge takes all the inputs of the row in turn, since the flag after each value
        // depends on those before it.
        meter.setValue(inputs[i]);
        QCOMPARE(meter.value(), shown[i]);
        // The signed value keeps the raw input, neither clamped nor made positive: after 7000 the
        // gauge shows 6000 but still holds 7000 here.
        QCOMPARE(meter.signedValue, inputs[i]);
        QCOMPARE(meter.overThreshold, over[i]);
    }

    // The int overload is the same setter.
    QMeter other(nullptr, type);
    other.setMinValue(minValue);
    // The cast drops the fraction, so 8.05 arrives as 8. The expected value is therefore worked
    // out from the truncated input and not taken from the shown column.
    other.setValue(int(inputs.first()));
    QCOMPARE(
        other.value(), meterscale::shownValue(int(inputs.first()), minValue, other.maxValue()));

    // With the check off the flag freezes.
    meter.setThresholdEnabled(false);
    const bool frozen = meter.overThreshold;
    // Picks the value that would flip the flag if the check were on: 0 to clear a set flag, or
    // 1e12, which clamps to the maximum, to set a clear one.
    meter.setValue(frozen ? 0.0 : 1e12);
    QCOMPARE(meter.overThreshold, frozen);
}

void TestQMeter::settersKeepTheScaleARange_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("minAfter");
    QTest::addColumn<double>("maxAfter");
    QTest::addColumn<double>("thresholdAfter");

    // Speed gauge: 0-6000, threshold 4800.
    QTest::newRow("max 0 from the table is ignored") << "max" << 0.0 << 0.0 << 6000.0 << 4800.0;
    QTest::newRow("max below min ignored") << "max" << -5.0 << 0.0 << 6000.0 << 4800.0;
    // Changing the maximum does not move the threshold, which stays at 4800 even when it ends up
    // above the new end of the scale.
    QTest::newRow("max just above min taken") << "max" << 0.5 << 0.0 << 0.5 << 4800.0;
    QTest::newRow("max 3000 taken") << "max" << 3000.0 << 0.0 << 3000.0 << 4800.0;
    // Equal ends would leave a scale of zero width, so the limit itself is refused as well.
    QTest::newRow("min equal to max ignored") << "min" << 6000.0 << 0.0 << 6000.0 << 4800.0;
    QTest::newRow("min above max ignored") << "min" << 7000.0 << 0.0 << 6000.0 << 4800.0;
    // Only the maximum limits a new minimum. The threshold of 4800 is left alone although it now
    // lies below the scale.
    QTest::newRow("min below max taken") << "min" << 5999.0 << 5999.0 << 6000.0 << 4800.0;
    QTest::newRow("negative min taken") << "min" << -100.0 << -100.0 << 6000.0 << 4800.0;
    // A threshold has to lie strictly between the two ends; either end itself is refused.
    QTest::newRow("threshold equal to min ignored")
        << "threshold" << 0.0 << 0.0 << 6000.0 << 4800.0;
    QTest::newRow("threshold equal to max ignored")
        << "threshold" << 6000.0 << 0.0 << 6000.0 << 4800.0;
    QTest::newRow("threshold inside taken") << "threshold" << 2400.0 << 0.0 << 6000.0 << 2400.0;
}

void TestQMeter::settersKeepTheScaleARange()
{
    QFETCH(QString, setter);
    QFETCH(double, argument);
    QFETCH(double, minAfter);
    QFETCH(double, maxAfter);
    QFETCH(double, thresholdAfter);

    for (bool asInt : { false, true }) {
        // The int overloads cannot carry a fraction such as 0.5, so that row runs for the double
        // setter only.
        if (asInt && argument != std::trunc(argument))
            continue;
        // A new gauge for each overload, so that the second pass starts from the presets and not
        // from what the first one changed.
        QMeter meter(nullptr, 2);
        if (setter == "max")
            asInt ? meter.setMaxValue(int(argument)) : meter.setMaxValue(argument);
        else if (setter == "min")
            asInt ? meter.setMinValue(int(argument)) : meter.setMinValue(argument);
        else
            asInt ? meter.setThreshold(int(argument)) : meter.setThreshold(argument);
        QCOMPARE(meter.minValue(), minAfter);
        QCOMPARE(meter.maxValue(), maxAfter);
        QCOMPARE(meter.threshold(), thresholdAfter);
        // Every angle of the scale stays a number.
        QVERIFY(std::isfinite(meterscale::angleOf(meter.value(), meter.startAngle(),
            meter.endAngle(), meter.minValue(), meter.maxValue())));
    }
}

void TestQMeter::scaleLabelTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("texts");

    // Both ends are labelled, so 8 steps give 9 texts, 6000 / 8 = 750 apart.
    QTest::newRow("speed") << 2
                           << QStringList { "0", "750", "1500", "2250", "3000", "3750", "4500",
                                  "5250", "6000" };
    QTest::newRow("position") << 3
                              << QStringList { "0", "500000", "1000000", "1500000", "2000000",
                                     "2500000", "3000000" };
    // The step is 1.25, and exact halves are rounded up: 1.25 reads 1.3 and 6.25 reads 6.3, where
    // rounding to even would give 1.2 and 6.2.
    QTest::newRow("current one decimal")
        << 1 << QStringList { "0.0", "1.3", "2.5", "3.8", "5.0", "6.3", "7.5", "8.8", "10.0" };
    // No decimals here, with the same rounding of halves: the step is 12.5, so 12.5 reads 13 and
    // 62.5 reads 63.
    QTest::newRow("voltage") << 0
                             << QStringList { "0", "13", "25", "38", "50", "63", "75", "88",
                                    "100" };
}

void TestQMeter::scaleLabelTexts()
{
    QFETCH(int, type);
    QFETCH(QStringList, texts);
    QMeter meter(nullptr, type);
    QCOMPARE(meterscale::scaleLabelTexts(type, meter.minValue(), meter.maxValue(), meter.steps()),
        texts);
}

void TestQMeter::rendersWithoutWarnings_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    for (int type = 0; type < 4; ++type) {
        QTest::addRow("type %d minimum", type) << type << QSize(80, 80);
        // Building the row already needs widgets, so the application object must exist before the
        // data slots run.
        const QSize dash = dashboardSize(type);
        QTest::addRow("type %d dashboard %dx%d", type, dash.width(), dash.height()) << type << dash;
    }
}

void TestQMeter::rendersWithoutWarnings()
{
    QFETCH(int, type);
    QFETCH(QSize, size);

    QMeter meter(nullptr, type);
    // Both windows are off by preset, so without these two calls their painting would not be
    // covered.
    meter.setEnableValidWindow(true);
    meter.setEnableWarningWindow(true);
    QStringList messages;
    {
        // The inner block ends the collector before the list is checked, so that a failure is
        // reported with the earlier handler back in place.
        WarningCollector collect(&messages);
        // Covers the zero position, a value under the threshold, and a negative one beyond the
        // scale. For the speed gauge the last is -12000, which clamps to 6000 and paints the state
        // over the threshold.
        for (double v : { 0.0, meter.maxValue() / 3, -meter.maxValue() * 2 }) {
            meter.setValue(v);
            const QImage image = render(meter, size);
            QCOMPARE(image.size(), size);
        }
    }
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

void TestQMeter::dialIsRoundAndCentred_data()
{
    QTest::addColumn<QSize>("cell");
    QTest::newRow("dashboard") << QSize(229, 191);
    // Here the width sets the scale: 120 pixels over 100 units is 1.2, so the frame is about 156
    // pixels high and space is left above and below. In the wide cell the height sets it instead.
    QTest::newRow("tall") << QSize(120, 400);
    QTest::newRow("wide") << QSize(500, 120);
    QTest::newRow("minimum") << QSize(80, 80);
}

void TestQMeter::dialIsRoundAndCentred()
{
    QFETCH(QSize, cell);
    const QRect v = meterscale::viewportFor(cell);
    // One device pixel per logical unit on both axes (within rounding).
    const double sx = double(v.width()) / meterscale::windowWidth;
    const double sy = double(v.height()) / meterscale::windowHeight;
    // The difference between the scales is multiplied by the window's height, which turns it into
    // the drift in pixels over the whole frame. Rounding the viewport to whole pixels may cost
    // less than 1.5 of them.
    QVERIFY2(std::fabs(sx - sy) * meterscale::windowHeight < 1.5, qPrintable(QString::number(sx - sy)));
    // Inside the cell, touching it on one side, centred on the other.
    QVERIFY(QRect(QPoint(0, 0), cell).contains(v));
    QVERIFY(v.width() >= cell.width() - 1 || v.height() >= cell.height() - 1);
    // QRect::right() is left + width - 1, hence the extra 1 to get the real gap. An odd remainder
    // cannot be split evenly, so the two gaps may differ by one pixel.
    QVERIFY(std::abs((cell.width() - v.right() - 1) - v.left()) <= 1);
    QVERIFY(std::abs((cell.height() - v.bottom() - 1) - v.top()) <= 1);

    // Painted on black, the dial reaches as far across as up and down.
    QMeter meter(nullptr, 2);
    meter.resize(cell);
    QImage image(cell, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // Passing DrawChildren alone leaves out the window background that the default flags would
    // paint. Pixels the gauge does not touch stay black, and that is what ends the measurement
    // below.
    meter.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint c = devicePoint(cell, 0, 0);
    // Walks from the centre one pixel at a time and counts until it meets a nearly black pixel
    // (gray 20 or less) or the edge of the image.
    auto reach = [&](int dx, int dy) {
        int n = 0;
        for (QPoint p = c + QPoint(dx, dy); image.rect().contains(p) && qGray(image.pixel(p)) > 20;
             p += QPoint(dx, dy))
            ++n;
        return n;
    };
    // Opposite directions are added, so a centre that is a pixel off after rounding does not
    // change the total.
    const int across = reach(1, 0) + reach(-1, 0);
    const int down = reach(0, 1) + reach(0, -1);
    QVERIFY2(std::abs(across - down) <= 3, qPrintable(QStringLiteral("%1 %2").arg(across).arg(down)));
}

void TestQMeter::needleFollowsTheValue_data()
{
    QTest::addColumn<int>("type");
    for (int type = 0; type < 4; ++type)
        QTest::addRow("type %d", type) << type;
}

void TestQMeter::needleFollowsTheValue()
{
    QFETCH(int, type);
    QMeter meter(nullptr, type);
    const QSize size = dashboardSize(type);

    // At 0 the needle points down-left (225 degrees), at the maximum
    // down-right (-45), half way straight up (90).
    const QImage atZero = render(meter, size);
    meter.setValue(meter.maxValue());
    const QImage atMax = render(meter, size);
    // The needle sweeps 270 degrees from 225 down to -45, so half the maximum lands on 225 - 135 =
    // 90. The negative sign must make no difference, because the needle follows the magnitude.
    meter.setValue(-meter.maxValue() / 2);
    const QImage atHalf = render(meter, size);

    QVERIFY(needleAlong(atZero, 225));
    QVERIFY(!needleAlong(atZero, -45));
    QVERIFY(!needleAlong(atZero, 90));
    QVERIFY(needleAlong(atMax, -45));
    QVERIFY(!needleAlong(atMax, 225));
    QVERIFY(needleAlong(atHalf, 90));
    QVERIFY(!needleAlong(atHalf, 225));
    // Guards against an image that does not change at all between the two values.
    QVERIFY(atZero != atMax);
}

void TestQMeter::titleShrinksOnePointPerPaintToAFloor()
{
    // A title that fits at some size: one point per paint, then no more.
    QMeter meter(nullptr, 3);
    QFont big = meter.font();
    big.setPointSize(20);
    meter.setFont(big);
    int previous = meter.font().pointSize();
    // The limit of 40 only keeps the loop finite. Starting at 20 points and losing one per paint,
    // it ends as soon as a paint leaves the size alone.
    for (int paint = 0; paint < 40; ++paint) {
        render(meter, QSize(189, 173));
        const int now = meter.font().pointSize();
        if (now == previous)
            break;
        QCOMPARE(now, previous - 1);
        previous = now;
    }
    // Makes sure that at least one step was taken; otherwise the loop could have stopped at the
    // first paint with nothing tested.
    QVERIFY(previous < 20);
    // Two valid ways to stop: the title fits into 40 units, or the font has reached its smallest
    // size.
    QVERIFY(QFontMetrics(meter.font()).horizontalAdvance(meter.label()) <= 40
        || previous == QMeter::minimumTitlePointSize);
    // One more paint after the end must not shrink the font again.
    render(meter, QSize(189, 173));
    QCOMPARE(meter.font().pointSize(), previous);

    // A title that never fits stops at the floor.
    QMeter wide(nullptr, 2);
    wide.setLabel(QStringLiteral("A title far too wide for the box of any gauge"));
    QStringList messages;
    {
        WarningCollector collect(&messages);
        for (int paint = 0; paint < 40; ++paint)
            render(wide, QSize(189, 173));
    }
    // Starting from the default font, 40 paints have to be enough to reach the floor and must not
    // go below it.
    QCOMPARE(wide.font().pointSize(), QMeter::minimumTitlePointSize);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

void TestQMeter::tinyFontsStayPositive_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<int>("size");
    for (int type = 0; type < 4; ++type) {
        QTest::addRow("type %d 2 pt", type) << type << false << 2;
        // A font sized in pixels reports a point size of -1, so sizes derived from pointSize()
        // alone would start below zero. That makes it a separate case from the 2-point font.
        QTest::addRow("type %d 3 px", type) << type << true << 3;
    }
}

void TestQMeter::tinyFontsStayPositive()
{
    QFETCH(int, type);
    QFETCH(bool, pixels);
    QFETCH(int, size);

    // The scale fonts are 2 to 4 points smaller than the gauge's own, the
    // indicator of the position gauge one point smaller: from a tiny font
    // none may reach zero or below.
    QMeter meter(nullptr, type);
    QFont tiny = meter.font();
    pixels ? tiny.setPixelSize(size) : tiny.setPointSize(size);
    meter.setFont(tiny);
    meter.setLabel(QString()); // keep the title from changing the font
    QStringList messages;
    {
        WarningCollector collect(&messages);
        // Qt logs a warning when a font is given a size of zero or less, so an empty list after
        // this paint shows that no such size was set.
        render(meter, QSize(189, 173));
    }
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

void TestQMeter::springEffectOvershootsAndSettles()
{
    QMeter meter(nullptr, 2);
    // Gives the animation a starting point other than 0, so the start value checked below must
    // come from the gauge's current value.
    meter.setValue(1000);
    meter.setValueWithSpringEffect(3000);
    QCOMPARE(meter.animation.state(), QAbstractAnimation::Running);
    QCOMPARE(meter.animation.startValue().toDouble(), 1000.0);
    QCOMPARE(meter.animation.endValue().toDouble(), 3000.0);
    QCOMPARE(meter.animation.easingCurve().type(), QEasingCurve::OutBack);

    // Stepping the clock by hand: past the target at 70 %, on it at the end.
    meter.animation.pause();
    // The animation is paused, so only these calls move it, and each writes the property at once.
    // At 70 % the OutBack curve stands at about 1.08, which gives 1000 + 2000 * 1.08, roughly
    // 3160, still well inside the scale.
    meter.animation.setCurrentTime(700);
    QVERIFY(meter.value() > 3000);
    // The animated value reaches the signed value too, so the two agree for a positive position.
    QCOMPARE(meter.signedValue, meter.value());
    meter.animation.setCurrentTime(1000);
    QCOMPARE(meter.value(), 3000.0);
    meter.animation.stop();
    // Stopping the animation must leave the gauge on its target and not put the old value back.
    QCOMPARE(meter.value(), 3000.0);
}

// Supplies the application object that widgets need, then runs the slots. The moc output is
// included below because the test class is declared in this source and not in a header.
QTEST_MAIN(TestQMeter)
#include "tst_qmeter.moc"
