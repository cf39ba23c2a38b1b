#pragma once

#include <QWidget>

class QLabel;
class QwtThermo;
class QwtWheel;

// A temperature column of the monitor: a Qwt thermometer coloured blue to red,
// driven through a hidden wheel that holds the value and bounds it to the
// column's range (kind 0, CPU: -50 to 120; kind 1, drive: -50 to 150).
class WheelBox : public QWidget
{
    Q_OBJECT
public:
    // orientation is a Qt::Orientation value (1 horizontal, 2 vertical).
    WheelBox(int orientation, int kind, QWidget *parent);

    QwtWheel *wheel = nullptr; // hidden
    QWidget *owner = nullptr; // the parent; not read
    QwtThermo *thermo = nullptr;
    QLabel *valueLabel = nullptr; // hidden

public slots:
    // A new temperature; the column follows through the wheel.
    void recSignal1(double t);
    void setNum(double v);

private:
    QwtThermo *makeWheel(int orientation, int kind);
};
