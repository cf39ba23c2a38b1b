// The wizard's last step: the application link's configuration. The drive
// gets a default operating mode and the application registers (command
// sources, ramps, arrival windows, power-on enable) as one write sequence;
// once it took all of them the step timer leads to the power-off save.
#include "wizard/wizardmainwindow.h"

#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "ui_wizardmainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace
{

constexpr int OperatingMode = 6; // request code: 100A := value

QString number(const QSpinBox *box)
{
    return QString::number(box->value());
}

} // namespace

void WizardMainWindow::runApplicationStep(WriteSequence *sequence)
{
    runStep(sequence, [this] {
        setGuideTitle(1, 1, QStringLiteral("正在配置"), 1300);
        showBusy(1300);
    });
}

void WizardMainWindow::on_pushButton_23_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    auto *sequence = new WriteSequence(mainWindow, this);
    // The combo's index is the operating mode: 0 position, 1 speed, 2 current.
    const int mode = ui->comboBox_15->currentIndex();
    if (mode >= 0 && mode <= 2) {
        sequence->addRequest(OperatingMode, 0, QString::number(mode));
        for (const auto &[address, digit] :
            { std::pair<const char *, int> { "1065", 0xF }, { "108D", 0xF } }) {
            if (!addLowDigitWrite(sequence, QLatin1String(address), digit)) {
                delete sequence;
                return;
            }
        }
        sequence->addWrite(QStringLiteral("1062"), QStringLiteral("2"));
        if (!addLowDigitWrite(sequence, QStringLiteral("108C"), 0x2)) {
            delete sequence;
            return;
        }
        sequence->addWrite(QStringLiteral("10D0"), QStringLiteral("2"));
        sequence->addWrite(QStringLiteral("1004"), number(ui->spinBox_40));
        sequence->addWrite(QStringLiteral("1006"), number(ui->spinBox_59));
        sequence->addWrite(QStringLiteral("1092"), QStringLiteral("2"));
        if (mode == 0) {
            sequence->addWrite(QStringLiteral("10D5"), number(ui->spinBox_61));
            sequence->addWrite(QStringLiteral("10D6"), number(ui->spinBox_60));
        } else if (mode == 1) {
            sequence->addWrite(QStringLiteral("109C"), number(ui->spinBox_62));
            sequence->addWrite(QStringLiteral("109D"), number(ui->spinBox_63));
        }
    }
    if (ui->checkBox->isChecked()) {
        sequence->addWrite(QStringLiteral("1008"), QStringLiteral("0"));
        sequence->addWrite(QStringLiteral("1308"), QStringLiteral("0"));
    }
    // Control source after power-on: 10 enabled by software, 1 disabled.
    sequence->addWrite(QStringLiteral("1000"),
        ui->checkBox_4->isChecked() ? QStringLiteral("10") : QStringLiteral("1"));
    runApplicationStep(sequence);
}

void WizardMainWindow::on_pushButton_38_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    auto *sequence = new WriteSequence(mainWindow, this);
    // By the combo's index: PP, PV, TQ, CSP. The drive's own operating mode
    // (position, speed, current loop) and the CiA 402 modes-of-operation code
    // of 5002 (1 profile position, 3 profile velocity, 4 profile torque,
    // 8 cyclic synchronous position).
    const int index = ui->comboBox_17->currentIndex();
    static const int operatingModes[] = { 0, 1, 2, 0 };
    static const char *const modesOfOperation[] = { "1", "3", "4", "8" };
    if (index >= 0 && index <= 3) {
        sequence->addRequest(OperatingMode, 0, QString::number(operatingModes[index]));
        sequence->addWrite(QStringLiteral("5080"), number(ui->spinBox_74));
        sequence->addWrite(QStringLiteral("5082"), number(ui->spinBox_75));
        sequence->addWrite(
            QStringLiteral("1092"), index == 1 ? QStringLiteral("2") : QStringLiteral("0"));
        if (index == 0 || index == 3) {
            sequence->addWrite(QStringLiteral("10D5"), number(ui->spinBox_71));
            sequence->addWrite(QStringLiteral("10D6"), number(ui->spinBox_70));
        } else if (index == 1) {
            sequence->addWrite(QStringLiteral("109C"), number(ui->spinBox_72));
            sequence->addWrite(QStringLiteral("109D"), number(ui->spinBox_73));
        }
        // Commands come from the CAN bus.
        sequence->addWrite(QStringLiteral("1000"), QStringLiteral("3"));
        sequence->addWrite(QStringLiteral("5002"), QLatin1String(modesOfOperation[index]));
    }
    if (ui->checkBox_3->isChecked()) {
        sequence->addWrite(QStringLiteral("1008"), QStringLiteral("0"));
        sequence->addWrite(QStringLiteral("1308"), QStringLiteral("0"));
    }
    // The CAN function word selects CANopen when the application link is
    // CAN 402.
    if (ui->comboBox_14->currentIndex() == 2)
        sequence->addWrite(QStringLiteral("1155"), QStringLiteral("1"));
    runApplicationStep(sequence);
}
