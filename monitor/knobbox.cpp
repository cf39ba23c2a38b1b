/*
 * Wraps a Qwt knob with two labels laid over it, as a display that is moved by code and not by the
 * user. The constructor builds the dial through makeKnob and dresses the labels, hiding them for
 * types 4 and 5. After that, setKnobValue moves the dial and passes the same number to setNum,
 * which picks the decimals from the type stored at construction.
 */
#include "monitor/knobbox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <qwt_knob.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_transform.h>

KnobBox::KnobBox(QWidget *parent, int type, QWidget *owner)
    : QWidget(parent), knobType(type), owner(owner)
{
    knob = makeKnob(type);

    // Both labels are children of the knob and stand in no layout, so they lie on the dial and are
    // deleted with it.
    valueLabel = new QLabel(knob);
    valueLabel->setAlignment(Qt::AlignLeft);
    captionLabel = new QLabel(knob);
    QFont labelFont;
    labelFont.setPointSize(10);
    labelFont.setWeight(65);
    valueLabel->setFont(labelFont);
    captionLabel->setFont(labelFont);
    if (type == 4) {
        captionLabel->setText(QStringLiteral("  电角度:"));
        captionLabel->setAlignment(Qt::AlignRight);
    } else if (type == 5) {
        captionLabel->setText(QStringLiteral("  机械角度:"));
        captionLabel->setAlignment(Qt::AlignRight);
    }

    auto *layout = new QVBoxLayout(this);
    // The dial box around it has its own margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(knob);

    setNum(knob->value());
    knob->setReadOnly(true);

    // Replaces the number setNum has just written; the dashes stay until the next setNum or
    // setKnobValue.
    valueLabel->setText(QStringLiteral("------"));
    QFont knobFont;
    knobFont.setPointSize(10);
    knobFont.setWeight(70);
    knob->setFont(knobFont);
    knob->setStyleSheet(QStringLiteral("color:rgb(0, 0, 138);"));
    // The knob's style sheet also reaches its child labels, so the value label needs its own to
    // get another colour.
    valueLabel->setStyleSheet(QStringLiteral("color: rgb(0, 51, 255);"));

    if (type == 4 || type == 5) {
        captionLabel->hide();
        valueLabel->hide();
        knob->setValue(0);
    }
}

QwtKnob *KnobBox::makeKnob(int type)
{
    auto *dial = new QwtKnob;
    if (type == 4 || type == 5) {
        dial->setTracking(true);
        dial->setTotalAngle(360);

        auto *engine = new QwtLinearScaleEngine(1);
        engine->setTransformation(new QwtPowerTransform(1.0));
        // The knob takes ownership of the engine, as the engine did of its transformation.
        // Exponent 1.0 keeps the scale linear.
        dial->setScaleEngine(engine);

        // Major ticks every 60 degrees, minor ones every 5 in between.
        QList<double> ticks[QwtScaleDiv::NTickTypes];
        // Gives 73 ticks: 7 major (0, 60, up to 360) and 66 minor, such as 5 or 65.
        for (int degrees = 0; degrees <= 360; degrees += 5) {
            if (degrees % 60 == 0)
                ticks[QwtScaleDiv::MajorTick] << degrees;
            else
                ticks[QwtScaleDiv::MinorTick] << degrees;
        }
        dial->setScale(QwtScaleDiv(0, 360, ticks));

        dial->setTotalSteps(5);
        dial->setStepAlignment(false);
        dial->setSingleSteps(1);
        dial->setPageSteps(6);
    }
    dial->setMarkerStyle(QwtKnob::Triangle);
    dial->setKnobStyle(QwtKnob::Styled);
    return dial;
}

void KnobBox::setKnobValue(double v)
{
    knob->setValue(v);
    setNum(v);
}

void KnobBox::setNum(double v)
{
    // 12.34 becomes "12" for types 0 and 3 and "12.3" for 1, 2, 4 and 5; another type leaves the
    // text as it is.
    switch (knobType) {
    case 0:
    case 3:
        valueLabel->setText(QString::number(v, 'f', 0));
        break;
    case 1:
    case 2:
    case 4:
    case 5:
        valueLabel->setText(QString::number(v, 'f', 1));
        break;
    default:
        break;
    }
}

void KnobBox::recSignal1(const QString &, int) { }
void KnobBox::lineEditReturnPressed() { }
void KnobBox::lineEditValueChange(const QString &) { }

void KnobBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void KnobBox::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}
