// The monitor's doors to the oscilloscope's curve-test panel, read button and
// progress bar, for the hub's jobs and the DI/DO dialog, and the reset of the
// scope point buffers.
#include "monitor/mainwindow1.h"

#include "app/mainmainwindow.h"
#include "hub/restyle.h"
#include "monitor/hubrules.h"
#include "hub/mainwindow.h"
#include "scope/curvetestword.h"
#include "scope/osc_main.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

namespace
{

// A scope not built yet is not built for these: what they would have shown
// is kept and shown when it is (scopeWindowBuilt).
OSC_MAIN *scopeOf(const MainMainWindow *shell)
{
    return shell ? shell->oscWindow.peek() : nullptr;
}

// The valley field, which only the whole panel fills.
constexpr int ValleyField = -1;

} // namespace

void MainWindow1::keepScopePanelCall(int kind, const QString &text)
{
    // Each kind sets its own fields, so only the last call of a kind is kept;
    // the curve type word may leave one of its two selectors as it was, so
    // its calls are kept in order (one per different word).
    for (int i = m_scopePanelCalls.size() - 1; i >= 0; --i) {
        const auto &call = m_scopePanelCalls.at(i);
        if (call.first == kind && (kind != 1 || call.second == text))
            m_scopePanelCalls.removeAt(i);
    }
    m_scopePanelCalls.append({ kind, text });
}

void MainWindow1::scopeWindowBuilt()
{
    const QVector<QPair<int, QString>> calls = std::exchange(m_scopePanelCalls, {});
    for (const auto &call : calls) {
        if (call.first == ValleyField) {
            if (OSC_MAIN *scope = scopeOf(mainMainWindow))
                scope->m_cureValleyLineEdit->setText(call.second);
        } else {
            showWaveformShape(call.first, call.second);
        }
    }
    if (const int kind = std::exchange(m_scopeRecordKind, 0))
        setScopeRecordBox(kind);
}

void MainWindow1::setScopeRecordBox(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    OSC_MAIN *scope = scopeOf(mainMainWindow);
    if (!scope && mainMainWindow)
        m_scopeRecordKind = kind;
    if (!scope || !dixDoxConfigDialog)
        return;
    QCheckBox *box = scope->m_cureRecordCheckBox;
    box->setCheckState(kind == 1 ? Qt::Checked : Qt::Unchecked);
    restyle(box, kind == 1 ? dixDoxConfigDialog->activeStyle : dixDoxConfigDialog->plainStyle);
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
    if (!scope) {
        if (mainMainWindow)
            keepScopePanelCall(kind, text);
        return;
    }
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
        scope->showLinkChannels();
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
    if (!paraTableWindow || !mainMainWindow)
        return;
    OSC_MAIN *scope = scopeOf(mainMainWindow);
    // A parameter missing from the table gives an empty text, shown as such.
    auto value = [this](const char *address) {
        return paraTableWindow->valueText(QLatin1String(address));
    };
    showWaveformShape(1, value("1254"));
    showWaveformShape(2, value("1255"));
    showWaveformShape(3, value("1256"));
    // The oscilloscope writes the valley to 1256 as well.
    if (scope)
        scope->m_cureValleyLineEdit->setText(value("1256"));
    else
        keepScopePanelCall(ValleyField, value("1256"));
    showWaveformShape(5, value("1248"));
    showWaveformShape(6, value("124A"));
    showWaveformShape(7, value("124C"));
    showWaveformShape(8, value("124E"));
    showWaveformShape(9, value("1250"));
    showWaveformShape(10, value("1251"));
}
