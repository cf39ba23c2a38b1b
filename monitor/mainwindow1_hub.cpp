// What the hub asks of the monitor and what it tells it: the hub builds
// without this window's header, so everything it needs of the monitor comes
// through the HubOwner overrides here and every display it changes through
// one of the hub's (or its jobs') signals connected here.
#include "monitor/mainwindow1.h"

#include "app/informationdialog.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "monitor/form.h"
#include "hub/mainwindow.h"
#include "hub/monitorfeed.h"
#include "paramtable/initreadtablewindow.h"
#include "paramtable/readonlyparatablemainwindow.h"
#include "jobs/scopesampling.h"

#include <QLabel>
#include <QSpinBox>

namespace
{

// The set-value boxes' ranges (current, speed, position), for a monitor
// whose dashboard is not built.
constexpr qint64 SetValueRange[3][2]
    = { { -32768, 32767 }, { -1000000, 1000000 }, { -2147483648LL, 2147483647LL } };

// Dial forms: 0 voltage, 1 current, 2 speed, 3 position; the first of a
// form's three value fields is its set value.
constexpr int SetValueForm[3] = { 1, 2, 3 };

} // namespace

bool MainWindow1::showSetValue(int which, qint64 value, double formValue)
{
    if (which < 0 || which > 2)
        return false;
    QSpinBox *box = setValueBoxes[which];
    const qint64 low = box ? box->minimum() : SetValueRange[which][0];
    const qint64 high = box ? box->maximum() : SetValueRange[which][1];
    // Checked before anything changes: a value the box cannot hold would be
    // cut there while the (hidden) dial form kept the whole of it.
    if (value < low || value > high)
        return false;
    if (box)
        box->setValue(int(value));
    if (Form *panel = forms[SetValueForm[which]])
        panel->setField(0, formValue);
    return true;
}

void MainWindow1::runMonitorCommand(int kind)
{
    switch (kind) {
    case 0:
        on_pushButton_4_clicked(); // "CloseEnable"
        break;
    case 1:
        on_pushButton_3_clicked(); // "OpenEnable"
        break;
    case 2:
        emit emitSignal2(6, 0, 0);
        break;
    case 3:
        if (operationModeDialog)
            operationModeDialog->on_pushButton_clicked();
        break;
    case 4:
        emit emitSignal2(7, 0, 0);
        break;
    case 5:
        emit emitSignal2(2, 0, 0);
        break;
    case 6:
        emit emitSignal2(1, 0, 0);
        break;
    case 7:
        emit emitSignal2(0, 0, 0);
        break;
    default:
        break;
    }
}

void MainWindow1::connectHub()
{
    MainWindow *hub = paraTableWindow;
    connectTableRead();
    MonitorFeed *feed = hub->monitorFeed;
    connect(feed, &MonitorFeed::screenshotRequested, this, &MainWindow1::requestScreenshot);
    connect(feed, &MonitorFeed::toolWindowShowRequested, this, &MainWindow1::showToolWindow);
    connect(feed, &MonitorFeed::readOnlyTableRequested, this,
        [this] { showToolWindow(1, readOnlyTableWindow); });
    connect(feed, &MonitorFeed::linkWindowCloseRequested, this, &MainWindow1::closeTongxinWindow);
    connect(feed, &MonitorFeed::monitorCommandRequested, this, &MainWindow1::runMonitorCommand);
    connect(feed, &MonitorFeed::shellTitleChanged, this, &MainWindow1::updateShellTitle);
    connect(feed, &MonitorFeed::operationModeTextChanged, this, &MainWindow1::setModeText);
    connect(feed, &MonitorFeed::waveformShapeChanged, this, &MainWindow1::showWaveformShape);
    connect(feed, &MonitorFeed::dialFormFieldChanged, this, [this](int form, int field, double v) {
        if (form >= 0 && form < 4 && forms[form])
            forms[form]->setField(field, v);
    });
    connect(feed, &MonitorFeed::diEnableShown, this, &MainWindow1::showDiEnable);
    connect(feed, &MonitorFeed::monitorNotice, this, [this](const QString &text) {
        if (infoDialog)
            infoDialog->showOver(this, text);
    });

    ScopeSampling *scope = hub->scopeSampling;
    connect(scope, &ScopeSampling::setupFailed, this, [this] {
        setScopeReadButton(1);
        resetScopePoints();
        updateScopeProgress(2);
    });
    connect(scope, &ScopeSampling::samplingStopped, this, [this] {
        setScopeReadButton(1);
        resetScopePoints();
    });
    connect(scope, &ScopeSampling::sweepCompleted, this, [this] {
        for (int n = 1; n <= 4; ++n)
            plotScopeChannel(n);
        requestScopeReplot();
    });
}

void MainWindow1::connectTableRead()
{
    initReadTableWindow->followTableRead(paraTableWindow);
    // A read asked for has been answered, started or refused: not again
    // until the link asks for one.
    auto settle = [this] { tableReadRequest = 10; };
    connect(paraTableWindow, &MainWindow::tableReadRefused, this, settle);
    connect(paraTableWindow, &MainWindow::tableReadStarted, this, settle);
    connect(paraTableWindow, &MainWindow::tableReadEnded, this, [this] {
        // The operation mode is the 4th digit of 100A's value text.
        bool ok = false;
        const int digit
            = paraTableWindow->valueText(QStringLiteral("100A")).mid(3, 1).toInt(&ok, 16);
        if (ok && modeLabel && operationModeDialog)
            modeLabel->setText(operationModeDialog->modeNames.value(digit & 7));
        updateGaugeScales();
        tableReadRequest = 10;
        showTestWaveform();
    });
}
