#pragma once

#include <QObject>
#include <QString>

// What the poll, its decoder and the link-lost handler tell the window that
// shows the drive (the monitor), as signals: the hub never reaches into that
// window, and the window connects what it shows. Nothing connected, nothing
// shown: the hub works the same without a monitor.
class MonitorFeed : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // ---- Decoded monitor registers ----------------------------------------------
    // Gauge `index` (0 voltage, 1 current, 2 speed, 3 position); `whole`: the
    // value goes to the gauge as a whole number.
    void meterValue(int index, double value, bool whole);
    void mechanicalAngle(double degrees);
    void electricAngle(double degrees);
    void statusWord(int kind, const QString &word);
    void enabledTime(unsigned count);
    void controlSource(const QString &text);
    // The operating mode's name and number.
    void operatingMode(int mode, const QString &text);
    void diDoStatesRead();

    // ---- Link health -------------------------------------------------------------
    // Once per loss of the link: the operating-mode texts go back to their
    // plain colour.
    void modeTextsReset();
    // The link was declared lost: the oscilloscope's read ends and the
    // communication window shows it.
    void linkLost();
    // An automatic table read started (true: show its progress window over
    // the monitor) or the read asked for did not (false: hide it).
    void tableReadProgress(bool shown);
};
