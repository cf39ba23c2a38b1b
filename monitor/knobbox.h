#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QwtKnob;

// A read-only angle dial of the monitor (0 to 360 degrees on a Qwt knob).
// Types 4 (electric angle) and 5 (mechanical angle) are the ones the monitor
// makes; their caption and number are shown by labels of the dashboard, so
// the box's own labels stay hidden.
class KnobBox : public QWidget
{
    Q_OBJECT
public:
    KnobBox(QWidget *parent, int type, QWidget *owner);

    // Moves the dial (bounded by its 0-360 scale) and writes the number.
    void setKnobValue(double v);

    int knobType = 0;
    QwtKnob *knob = nullptr;
    QWidget *owner = nullptr; // the monitor window; not read
    QLabel *captionLabel = nullptr;
    QLabel *valueLabel = nullptr;

signals:
    void emitSignal1(const QString &text, int kind);

public slots:
    void setNum(double v);
    void recSignal1(const QString &text, int kind);
    void lineEditReturnPressed();
    void lineEditValueChange(const QString &text);

protected:
    // The dial only shows values: key presses and double clicks are taken
    // and change nothing.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QwtKnob *makeKnob(int type);
};
