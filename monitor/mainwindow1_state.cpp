// Drive state read-outs of the monitor fed by the monitor-block decoder:
// control source, enabled time, the set-value rows of the operating mode,
// the two angles, the discharge state and the torque direction.
#include "monitor/mainwindow1.h"

#include "ui_mainwindow1.h"

#include "jobs/blockdecoder.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"

#include <QLabel>
#include <QSpinBox>
#include <QStandardItem>

void MainWindow1::showControlSource(int, const QString &text)
{
    ui->pushButton_39->setText(text);
}

void MainWindow1::showEnabledTime(unsigned count)
{
    const blockdecoder::EnabledTimeTexts t = blockdecoder::enabledTimeTexts(count);
    ui->label_46->setText(t.tenths);
    ui->label_45->setText(t.seconds);
    ui->label_44->setText(t.minutes);
    ui->label_19->setText(t.hours);
    ui->label_71->setText(t.days);
}

void MainWindow1::showModePanels(int mode)
{
    // A row shown for an earlier mode stays: nothing is hidden here.
    int row = -1;
    switch (mode & 0xFF) {
    case 0:
        row = 2; // position
        break;
    case 1:
        row = 1; // speed
        break;
    case 2:
    case 6:
    case 7:
        row = 0; // current
        break;
    default:
        return;
    }
    if (setValueBoxes[row])
        setValueBoxes[row]->setVisible(true);
    if (setValueLabels[row])
        setValueLabels[row]->setVisible(true);
}

void MainWindow1::showElectricAngle(double degrees)
{
    if (QLabel *label = angleLabels.value(4, nullptr))
        label->setText(blockdecoder::angleText(degrees));
}

void MainWindow1::showMechanicalAngle(double degrees)
{
    if (QLabel *label = angleLabels.value(5, nullptr))
        label->setText(blockdecoder::angleText(degrees));
}

void MainWindow1::showDischargeState(const QString &, int state)
{
    QLabel *label = stateWord2Labels.value(0, nullptr);
    if (!label)
        return;
    const MainWindow *hub = paraTableWindow;
    // Read by value, not by its display text, so a row shown in hex or with
    // decimals reads the same.
    const std::optional<double> open
        = hub ? hub->parameterValue(QStringLiteral("12BD")) : std::nullopt;
    const std::optional<double> voltage
        = hub ? hub->parameterValue(QStringLiteral("12B2")) : std::nullopt;
    label->setText(blockdecoder::dischargeText(open && *open == 1.0, state, hub && hub->linkOk,
        voltage ? QString::number(*voltage) : QString()));
}

int MainWindow1::readTorqueDirection()
{
    return paraTableWindow ? paraTableWindow->torqueDirection() : 0;
}
