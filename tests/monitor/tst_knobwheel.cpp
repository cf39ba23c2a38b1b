/*
 * Checks three display widgets of the monitor by building them alone, without the monitor window
 * or a drive. A value goes in through the widget's own setter or slot and is read back from the
 * Qwt child and the number label, which need not agree once the value leaves the scale. The dial
 * is also compared as rendered images and offered input that must not move it. The tests share no
 * state.
 */
#include "monitor/form.h"
#include "monitor/knobbox.h"
#include "monitor/wheelbox.h"

#include <QImage>
#include <QLabel>
#include <QtTest>

#include <qwt_knob.h>
#include <qwt_scale_div.h>
#include <qwt_thermo.h>
#include <qwt_wheel.h>

// The angle dials, the temperature columns and the hidden gauge panels.
class TestKnobWheel : public QObject
{
    Q_OBJECT
private slots:
    void knobScale();
    void knobValueIsBoundedToItsScale_data();
    void knobValueIsBoundedToItsScale();
    void knobIsReadOnly();
    void thermometerFollowsItsRange_data();
    void thermometerFollowsItsRange();
    void formPanels_data();
    void formPanels();
};

namespace
{

// The white fill comes first because a new QImage holds uninitialised pixels; without it, parts
// the widget leaves unpainted could make two renders of the same state differ.
QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// Counts the double clicks that reach it from its children.
class EventCounter : public QWidget
{
public:
    int doubleClicks = 0;

protected:
    // Qt passes a mouse event that a child ignores on to its parent, so the count rises only if
    // the panel lets the double click through.
    void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
};

} // namespace

void TestKnobWheel::knobScale()
{
    QWidget owner;
    for (int type : { 4, 5 }) {
        KnobBox box(&owner, type, &owner);
        QVERIFY(box.knob);
        QCOMPARE(box.knobType, type);
        QCOMPARE(box.owner, &owner);
        QCOMPARE(box.knob->totalAngle(), 360.0);
        QVERIFY(box.knob->isReadOnly());
        QCOMPARE(box.knob->value(), 0.0);

        const QwtScaleDiv div = box.knob->scaleDiv();
        QCOMPARE(div.lowerBound(), 0.0);
        QCOMPARE(div.upperBound(), 360.0);
        QCOMPARE(
            div.ticks(QwtScaleDiv::MajorTick), (QList<double> { 0, 60, 120, 180, 240, 300, 360 }));
        QVERIFY(div.ticks(QwtScaleDiv::MediumTick).isEmpty());
        // The minor ticks are the multiples of 5 without the major ones: 5 to 355 gives 71 values,
        // less 60, 120, 180, 240 and 300, so 66 remain. The ends 0 and 360 are major ticks and lie
        // outside the loop.
        QList<double> minor;
        for (int d = 5; d < 360; d += 5)
            if (d % 60)
                minor << d;
        QCOMPARE(div.ticks(QwtScaleDiv::MinorTick), minor);

        // The box's own caption and number stay hidden; the dashboard shows
        // the angle in a label of its own.
        QVERIFY(box.captionLabel->isHidden());
        QVERIFY(box.valueLabel->isHidden());
        QCOMPARE(box.captionLabel->text(),
            type == 4 ? QStringLiteral("  电角度:") : QStringLiteral("  机械角度:"));
    }
}

void TestKnobWheel::knobValueIsBoundedToItsScale_data()
{
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The dial and its label part ways outside the scale: 400 leaves the dial at 360 while the
    // label still reads 400.0. The label rounds to one decimal, so 123.44 becomes 123.4 while the
    // dial keeps the full value.
    QTest::newRow("inside") << 123.44 << 123.44 << "123.4";
    QTest::newRow("360") << 360.0 << 360.0 << "360.0";
    QTest::newRow("above the scale") << 400.0 << 360.0 << "400.0";
    QTest::newRow("below the scale") << -10.0 << 0.0 << "-10.0";
}

void TestKnobWheel::knobValueIsBoundedToItsScale()
{
    QFETCH(double, input);
    QFETCH(double, value);
    QFETCH(QString, text);

    KnobBox box(nullptr, 4, nullptr);
    box.setKnobValue(input);
    QCOMPARE(box.knob->value(), value);
    QCOMPARE(box.valueLabel->text(), text);
}

void TestKnobWheel::knobIsReadOnly()
{
    KnobBox box(nullptr, 5, nullptr);
    box.resize(160, 160);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // 0 and 360 are the same place on a full turn.
    box.setKnobValue(0);
    const QImage atZero = render(box);
    box.setKnobValue(360);
    QCOMPARE(render(box), atZero);
    box.setKnobValue(90);
    QVERIFY(render(box) != atZero);

    // Input goes to the box as well as to the dial, since a handler on either could change the
    // value. 90 lies inside the scale, so a step up, a step down or a jump to either end would
    // show.
    for (QWidget *target : { static_cast<QWidget *>(&box), static_cast<QWidget *>(box.knob) }) {
        for (Qt::Key key : { Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End })
            QTest::keyClick(target, key);
        QTest::mouseDClick(target, Qt::LeftButton);
        QCOMPARE(box.knob->value(), 90.0);
    }
    const QPoint centre = box.knob->rect().center();
    QTest::mousePress(box.knob, Qt::LeftButton, {}, centre + QPoint(30, 0));
    QTest::mouseMove(box.knob, centre + QPoint(0, 30));
    QTest::mouseRelease(box.knob, Qt::LeftButton, {}, centre + QPoint(0, 30));
    // An angle delta of 120 is one notch of a common mouse wheel. sendEvent delivers it before
    // returning, so the value can be compared at once.
    QWheelEvent wheel(QPointF(centre), QPointF(box.knob->mapToGlobal(centre)), QPoint(),
        QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box.knob, &wheel);
    QCOMPARE(box.knob->value(), 90.0);
}

void TestKnobWheel::thermometerFollowsItsRange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("shown");

    // Kind 0 tops at 120 and kind 1 at 150, and both start at -50. The same input of 130 therefore
    // shows as 120 on one and as 130 on the other.
    QTest::newRow("cpu 130 tops at 120") << 0 << 130.0 << 120.0;
    QTest::newRow("drive 130") << 1 << 130.0 << 130.0;
    QTest::newRow("drive 200 tops at 150") << 1 << 200.0 << 150.0;
    QTest::newRow("cpu -60 empty at -50") << 0 << -60.0 << -50.0;
    QTest::newRow("drive 41.5") << 1 << 41.5 << 41.5;
}

void TestKnobWheel::thermometerFollowsItsRange()
{
    QFETCH(int, kind);
    QFETCH(double, input);
    QFETCH(double, shown);

    WheelBox box(Qt::Vertical, kind, nullptr);
    QCOMPARE(box.owner, nullptr);
    QVERIFY(box.wheel->isHidden());
    QVERIFY(box.valueLabel->isHidden());
    QCOMPARE(box.thermo->orientation(), Qt::Vertical);
    QCOMPARE(box.thermo->scalePosition(), QwtThermo::TrailingScale);
    QCOMPARE(box.wheel->orientation(), Qt::Horizontal);
    QCOMPARE(box.thermo->lowerBound(), -50.0);
    QCOMPARE(box.thermo->upperBound(), kind == 0 ? 120.0 : 150.0);
    QCOMPARE(box.thermo->value(), 25.0); // until the first reply

    // One call must reach the wheel, the column and the label. Unlike the dial's label, this one
    // shows the bounded value: 200 on kind 1 reads 150.00.
    box.recSignal1(input);
    QCOMPARE(box.wheel->value(), shown);
    QCOMPARE(box.thermo->value(), shown);
    QCOMPARE(box.valueLabel->text(), QString::number(shown, 'f', 2));

    box.resize(79, 151);
    const QImage image = render(box);
    QVERIFY(!image.isNull());
}

void TestKnobWheel::formPanels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRect>("valueGeometry");
    QTest::newRow("0 voltage") << 0 << QRect(65, 114, 70, 18);
    QTest::newRow("1 current") << 1 << QRect(69, 114, 65, 18);
    QTest::newRow("2 speed") << 2 << QRect(65, 114, 75, 18);
    QTest::newRow("3 position") << 3 << QRect(76, 114, 109, 18);
}

void TestKnobWheel::formPanels()
{
    QFETCH(int, type);
    QFETCH(QRect, valueGeometry);

    EventCounter frame;
    frame.resize(300, 200);
    auto *panel = new Form(&frame, type, nullptr);
    QCOMPARE(panel->type, type);
    QCOMPARE(panel->size(), QSize(240, 165));
    // Equal minimum and maximum sizes fix the panel, so a layout cannot stretch it away from the
    // label position given in pixels.
    QCOMPARE(panel->minimumSize(), QSize(240, 165));
    QCOMPARE(panel->maximumSize(), QSize(240, 165));
    QCOMPARE(panel->valueLabel->text(), QStringLiteral("-----"));
    QCOMPARE(panel->valueLabel->geometry(), valueGeometry);
    QCOMPARE(panel->valueLabel->font().pointSize(), 12);
    QVERIFY(panel->captionLabel->isHidden());

    // A double click is taken by the panel and goes no further.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(frame.doubleClicks, 0);
}

QTEST_MAIN(TestKnobWheel)
#include "tst_knobwheel.moc"
