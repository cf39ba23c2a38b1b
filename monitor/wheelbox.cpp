/*
 * Shows a temperature as a coloured Qwt column whose value is held by a hidden wheel. A reading
 * enters through recSignal1, the wheel bounds it to its range, and its valueChanged signal moves
 * the column and rewrites the label. A reading equal to the current value emits nothing, so column
 * and label stay as they are.
 */
#include "monitor/wheelbox.h"

#include <QLabel>
#include <QVBoxLayout>

#include <qwt_color_map.h>
#include <qwt_thermo.h>
#include <qwt_wheel.h>

WheelBox::WheelBox(int orientation, int kind, QWidget *parent) : QWidget(parent), owner(parent)
{
    thermo = makeWheel(orientation, kind);
    valueLabel = new QLabel(this);
    valueLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    valueLabel->hide();
    // Connected after makeWheel has set 25, so the label has no text until the value first
    // changes.
    connect(wheel, &QwtWheel::valueChanged, this, &WheelBox::setNum);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(thermo);
}

QwtThermo *WheelBox::makeWheel(int orientation, int kind)
{
    wheel = new QwtWheel(this);
    wheel->setValue(25);
    wheel->setWheelWidth(20);
    wheel->setMass(1);

    auto *column = new QwtThermo(this);
    column->setOrientation(Qt::Orientation(orientation));
    if (orientation == Qt::Horizontal) {
        column->setScalePosition(QwtThermo::LeadingScale);
        wheel->setOrientation(Qt::Vertical);
    } else {
        column->setScalePosition(QwtThermo::TrailingScale);
        wheel->setOrientation(Qt::Horizontal);
    }

    if (kind == 0)
        wheel->setRange(-50, 120);
    else
        wheel->setRange(-50, 150);
    wheel->setSingleStep(1);
    wheel->adjustSize();
    wheel->setAutoFillBackground(true);
    column->adjustSize();
    column->setScaleMaxMinor(5);

    // The column takes ownership of the map in setColorMap; it must not be deleted here.
    auto *colours = new QwtLinearColorMap(QwtColorMap::RGB);
    colours->setColorInterval(Qt::blue, Qt::red);
    column->setColorMap(colours);

    QPalette pal = palette();
    pal.setBrush(
        QPalette::ButtonText, QBrush(QColor(QStringLiteral("darkKhaki")), Qt::SolidPattern));
    column->setPalette(pal);

    QFont scaleFont;
    scaleFont.setPointSize(10);
    scaleFont.setWeight(75);
    column->setFont(scaleFont);

    if (wheel->isInverted())
        column->setScale(wheel->maximum(), wheel->minimum());
    else
        column->setScale(wheel->minimum(), wheel->maximum());
    // Copied by hand because the wheel got its 25 before the connection below exists.
    column->setValue(wheel->value());

    connect(wheel, &QwtWheel::valueChanged, column, &QwtThermo::setValue);
    wheel->hide();
    return column;
}

void WheelBox::recSignal1(double t)
{
    // With kind 0, a reading of 200 is held as 120 and the label reads "120.00".
    wheel->setValue(t);
}

void WheelBox::setNum(double v)
{
    valueLabel->setText(QString::number(v, 'f', 2));
}
