// The monitor's doors to the oscilloscope's curve-test panel, read button and
// progress bar, for the hub's jobs and the DI/DO dialog, and the reset of the
// scope point buffers.
#include "monitor/mainwindow1.h"

#include "app/mainmainwindow.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "monitor/hubrules.h"
#include "hub/mainwindow.h"
#include "scope/curvetestword.h"
#include "scope/osc_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace
{

OSC_MAIN *scopeOf(const MainMainWindow *shell)
{
    return shell ? shell->oscWindow : nullptr;
}

} // namespace

void MainWindow1::setScopeRecordBox(int kind)
{
    OSC_MAIN *scope = scopeOf(mainMainWindow);
    if (!scope || !dixDoxConfigDialog || (kind != 1 && kind != 2))
        return;
    QCheckBox *box = scope->m_cureRecordCheckBox;
    box->setCheckState(kind == 1 ? Qt::Checked : Qt::Unchecked);
    box->setStyleSheet(
        kind == 1 ? dixDoxConfigDialog->activeStyle : dixDoxConfigDialog->plainStyle);
}

void MainWindow1::setScopeReadButton(int which)
{
    OSC_MAIN *scope = scopeOf(mainMainWindow);
    if (!scope || (which != 1 && which != 2))
        return;
    scope->m_readCureDataPushButton->setText(
        which == 1 ? QStringLiteral("Read") : QStringLiteral("Stop"));
}

void MainWindow1::updateScopeProgress(int which)
{
    OSC_MAIN *scope = scopeOf(mainMainWindow);
    if (!scope)
        return;
    switch (which) {
    case 1:
        scope->m_readProgressBar->setMaximum(399);
        scope->m_readProgressBar->setValue(0);
        if (paraTableWindow)
            paraTableWindow->scopeProgressCount = 0;
        scope->m_readProgressBar->show();
        scope->m_readProgressCompanion->show();
        break;
    case 2:
        scope->m_readProgressBar->hide();
        scope->m_readProgressCompanion->hide();
        break;
    case 3:
        if (paraTableWindow) {
            scope->m_readProgressBar->setValue(
                qMin(paraTableWindow->scopeProgressCount, scope->m_readProgressBar->maximum()));
            ++paraTableWindow->scopeProgressCount;
        }
        break;
    default:
        break;
    }
}

void MainWindow1::resetScopePoints()
{
    const int sweepLength = paraTableWindow ? paraTableWindow->scopeSweepLength : 0;
    switch (hubrules::pointReset(scopePointCount, sweepLength)) {
    case hubrules::PointReset::Sweep:
        for (int i = 0; i < 4; ++i)
            scopePoints[i].clear();
        scopePointCount = 0;
        break;
    case hubrules::PointReset::FirstPoint:
        for (int i : { 0, 1, 2, 3, 6, 7, 8, 9 })
            scopePoints[i].clear();
        break;
    case hubrules::PointReset::None:
        break;
    }
}

void MainWindow1::showWaveformShape(int kind, const QString &text)
{
    OSC_MAIN *scope = scopeOf(mainMainWindow);
    if (!scope)
        return;
    switch (kind) {
    case 1: {
        // By item number: waveform 0-3 in digit 4, cycle count 1-10 in
        // digit 3; any other digit leaves its selector as it is.
        const std::optional<quint16> word = curvetest::parseWord(text);
        if (!word)
            break;
        if (const int w = curvetest::waveformIndex(*word); w >= 0)
            scope->m_cure_WaveformChooseComboBox->setCurrentIndex(w);
        if (const int c = curvetest::cycleIndex(*word); c >= 0)
            scope->m_cure_Waveform_CycleChooseComboBox->setCurrentIndex(c);
        break;
    }
    case 2:
        scope->m_cureSampingTimeLineEdit->setText(text);
        break;
    case 3:
        scope->m_curePeakLineEdit->setText(text);
        break;
    case 5:
    case 6:
    case 7:
    case 8: {
        // A signal number outside "0"-"9" gives an empty name.
        const QString name = scopeChannelNames.value(text);
        scope->channelSignalCombos[kind - 5]->setCurrentText(name);
        scope->channelNameLabels[kind - 5]->setText(name);
        break;
    }
    case 9:
    case 10:
        scope->voutAddressEdits[kind - 9]->setText(text);
        break;
    default:
        break;
    }
}

void MainWindow1::showTestWaveform()
{
    OSC_MAIN *scope = scopeOf(mainMainWindow);
    if (!scope || !paraTableWindow)
        return;
    // A parameter missing from the table gives an empty text, shown as such.
    auto value = [this](const char *address) {
        return paraTableWindow->valueText(QLatin1String(address));
    };
    showWaveformShape(1, value("1254"));
    showWaveformShape(2, value("1255"));
    showWaveformShape(3, value("1256"));
    // The oscilloscope writes the valley to 1256 as well.
    scope->m_cureValleyLineEdit->setText(value("1256"));
    showWaveformShape(5, value("1248"));
    showWaveformShape(6, value("124A"));
    showWaveformShape(7, value("124C"));
    showWaveformShape(8, value("124E"));
    showWaveformShape(9, value("1250"));
    showWaveformShape(10, value("1251"));
}
