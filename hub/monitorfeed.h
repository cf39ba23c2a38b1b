#pragma once

#include <QObject>
#include <QString>

class QWidget;

// What the hub (its poll, decoder and link-lost handler, its services for
// other windows) tells the window that owns it and shows the drive (the
// monitor), as signals: the hub never reaches into that window, and the
// window connects what it shows. Nothing connected, nothing shown: the hub
// works the same without a monitor. What the hub must ask, it asks through
// HubOwner (paramtable/hubowner.h).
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

    // ---- Services the hub does for other windows, shown by the monitor -----------
    void screenshotRequested();
    // Mode 0 hides the window's sub-window, 1 places, shows and raises it.
    void toolWindowShowRequested(int mode, QWidget *window);
    void readOnlyTableRequested();
    void linkWindowCloseRequested();
    // The monitor's drive command `kind` (MainWindow::sendMonitorCommand).
    void monitorCommandRequested(int kind);
    void shellTitleChanged(const QString &stationText, int flag);
    void operationModeTextChanged(const QString &text);
    // The curve-test panel's field `kind` (MainWindow1::showWaveformShape).
    void waveformShapeChanged(int kind, const QString &text);
    // Field `field` of dial form `form` (1 current, 2 speed, 3 position).
    void dialFormFieldChanged(int form, int field, double value);
    // The DI enable mark of the DI/DO dialog (1000 is 0: enabled by DI).
    void diEnableShown(bool active);
    // A short notice for the monitor's information panel.
    void monitorNotice(const QString &text);
};
