// What the hub's poll, its decoder and its link-lost handler tell this
// window, shown here: gauges, angles, lamps, the mode panels, the table-read
// progress window and the oscilloscope's read state.
#include "monitor/mainwindow1.h"

#include "drivefunctions/drivefunctionplaceholders.h"
#include "monitor/knobbox.h"
#include "monitor/qmeter.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "hub/monitorfeed.h"

#include <QLabel>

#include <iterator>

// Ties the hub's feed signals to the gauges, dials, panels and scope methods of this window.
// paraTableWindow has to be set first, as it is used without a test. The lambdas look at their
// widget pointers when a signal arrives, not when it is connected, so a gauge or dial that is not
// there is simply passed over. One call is enough: a second would run every handler twice per
// signal.
void MainWindow1::connectMonitorFeed()
{
    // The hub keeps the table-read request in this window's field.
    paraTableWindow->tableReadRequest = &tableReadRequest;
    MonitorFeed *feed = paraTableWindow->monitorFeed;
    // The hub already has the address of tableReadRequest by now, so without a feed only the
    // displays stay unconnected.
    if (!feed)
        return;
    connect(feed, &MonitorFeed::meterValue, this, [this](int index, double value, bool whole) {
        if (index < 0 || index >= int(std::size(meters)) || !meters[index])
            return;
        // The flag chooses what the gauge is handed: 12.7 goes on as the int 12 when whole is set,
        // else as the double 12.7.
        if (whole)
            meters[index]->setValue(int(value));
        else
            meters[index]->setValue(value);
    });
    connect(feed, &MonitorFeed::mechanicalAngle, this, [this](double degrees) {
        if (mechanicalAngleKnob)
            mechanicalAngleKnob->setKnobValue(degrees);
        showMechanicalAngle(degrees);
    });
    connect(feed, &MonitorFeed::electricAngle, this, [this](double degrees) {
        if (electricAngleKnob)
            electricAngleKnob->setKnobValue(degrees);
        showElectricAngle(degrees);
    });
    connect(feed, &MonitorFeed::statusWord, this,
        [this](int kind, const QString &word) { showStatusWord(kind, word, QString()); });
    connect(feed, &MonitorFeed::enabledTime, this, &MainWindow1::showEnabledTime);
    connect(feed, &MonitorFeed::controlSource, this,
        [this](const QString &text) { showControlSource(0, text); });
    connect(feed, &MonitorFeed::operatingMode, this, [this](int mode, const QString &text) {
        if (modeLabel)
            modeLabel->setText(text);
        showModePanels(mode);
    });
    connect(feed, &MonitorFeed::diDoStatesRead, this, &MainWindow1::refreshDiDoStates);
    connect(feed, &MonitorFeed::modeTextsReset, this, [this] {
        if (operationModeDialog)
            operationModeDialog->resetModeTexts();
    });
    connect(feed, &MonitorFeed::linkLost, this, [this] {
        // The same three steps as after a failed scope setup in connectHub; the fourth sets the
        // link window's choiceState to 2.
        setScopeReadButton(1);
        resetScopePoints();
        updateScopeProgress(2);
        setTongxinState();
    });
    connect(feed, &MonitorFeed::tableReadProgress, this, [this](bool shown) {
        QWidget *progress = initReadTableWindow;
        if (!progress)
            return;
        if (!shown) {
            progress->hide();
            return;
        }
        // Placed anew at each showing, so it follows a resized window: at 1000 x 600 the corner
        // lands on (300, 160).
        progress->move(width() / 2 - 200, height() / 2 - 140);
        progress->raise();
        progress->show();
    });
}
