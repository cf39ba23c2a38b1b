// The wizard's first step: motor type and feedback sensor (register 117D),
// pole pairs (1184), lines or single-turn resolution (1180), multi-turn
// resolution (139C) and the SSI frequency reduction coefficient (1199).
#include "wizard/wizardmainwindow.h"

#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "hub/writesequence.h"
#include "ui_wizardmainwindow.h"
#include "wizard/motorfeedback.h"

#include <QSpinBox>

#include <climits>
#include <cmath>

namespace
{

const QString kMotorWord = QStringLiteral("117D");
const QString kPolePairs = QStringLiteral("1184");
const QString kLines = QStringLiteral("1180");
const QString kMultiTurn = QStringLiteral("139C");
const QString kDivision = QStringLiteral("1199");

// The number a parameter holds, from the register value its cell keeps; a
// parameter missing from the table gives nothing and its widgets keep their
// values.
std::optional<int> tableNumber(const MainWindow &hub, const QString &address)
{
    const std::optional<double> v = hub.parameterValue(address);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    const double r = std::round(*v);
    return int(qBound(double(INT_MIN), r, double(INT_MAX)));
}

} // namespace

void WizardMainWindow::showMotorWidgets(bool show)
{
    for (QWidget *w :
        { static_cast<QWidget *>(ui->label_109), static_cast<QWidget *>(ui->spinBox_46),
            static_cast<QWidget *>(ui->label_110), static_cast<QWidget *>(ui->spinBox_47) })
        w->setVisible(show);
}

void WizardMainWindow::on_comboBox_13_currentIndexChanged(int index)
{
    showMotorWidgets(index == 0);
}

void WizardMainWindow::loadMotorFeedback()
{
    if (!mainWindow)
        return;
    const MainWindow &hub = *mainWindow;
    // The word is read from the register value kept beside the cell's text.
    const std::optional<quint32> word
        = paramcells::rowRegisterValue(hub.modelOf(kMotorWord), hub.rowOf(kMotorWord));
    if (word) {
        const motorfeedback::Decoded d = motorfeedback::decode(quint16(*word));
        if (d.motorType == motorfeedback::ThreePhase) {
            ui->comboBox_13->setCurrentIndex(0);
            showMotorWidgets(true);
        } else if (d.motorType == motorfeedback::DcBrush) {
            ui->comboBox_13->setCurrentIndex(1);
            showMotorWidgets(false);
        }
        if (d.tab >= 0)
            ui->tabWidget_2->setCurrentIndex(d.tab);
    }
    if (const std::optional<int> poles = tableNumber(hub, kPolePairs)) {
        for (QSpinBox *box : { ui->spinBox_42, ui->spinBox_45, ui->spinBox_46, ui->spinBox_47,
                 ui->spinBox_44, ui->spinBox_50, ui->spinBox_48 })
            box->setValue(*poles);
    }
    if (const std::optional<int> lines = tableNumber(hub, kLines)) {
        for (QSpinBox *box : { ui->spinBox_41, ui->spinBox_43, ui->spinBox_51, ui->spinBox_52,
                 ui->spinBox_55, ui->spinBox_54 })
            box->setValue(*lines);
    }
    if (const std::optional<int> turns = tableNumber(hub, kMultiTurn))
        ui->spinBox_53->setValue(*turns);
    // A factor that is not one of the combo's items leaves it unchanged.
    if (const std::optional<int> factor = tableNumber(hub, kDivision))
        ui->comboBox->setCurrentText(QString::number(*factor));
}

void WizardMainWindow::on_pushButton_78_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    const int tab = ui->tabWidget_2->currentIndex();
    const int motorType
        = ui->comboBox_13->currentIndex() == 1 ? motorfeedback::DcBrush : motorfeedback::ThreePhase;
    const bool threePhase = motorType == motorfeedback::ThreePhase;

    auto *sequence = new WriteSequence(mainWindow, this);
    auto write = [sequence](const QString &address, const QSpinBox *box) {
        sequence->addWrite(address, QString::number(box->value()));
    };
    switch (tab) {
    case 0:
        write(kPolePairs, ui->spinBox_42);
        write(kLines, ui->spinBox_41);
        break;
    case 1:
        write(kPolePairs, ui->spinBox_45);
        write(kLines, ui->spinBox_43);
        break;
    case 2:
        // A brushed DC motor has no pole pairs to set.
        write(kLines, ui->spinBox_51);
        if (threePhase)
            write(kPolePairs, ui->spinBox_46);
        break;
    case 3:
        write(kLines, ui->spinBox_52);
        if (threePhase)
            write(kPolePairs, ui->spinBox_47);
        break;
    case 4:
        write(kPolePairs, ui->spinBox_44);
        break;
    case 7:
        write(kLines, ui->spinBox_55);
        write(kMultiTurn, ui->spinBox_53);
        write(kPolePairs, ui->spinBox_50);
        break;
    case 8:
        write(kLines, ui->spinBox_54);
        sequence->addWrite(kDivision, ui->comboBox->currentText());
        write(kPolePairs, ui->spinBox_48);
        break;
    default: // the reserved resolver and analog tabs: the word only
        break;
    }
    const quint16 word = motorfeedback::encode(motorType, tab);
    sequence->addWrite(kMotorWord, mainWindow->formatHexPadded(QString::number(word, 16), 4));

    runStep(sequence, [this] {
        guideStep = 0;
        guideSubStep = 0;
        setGuideTitle(1, 1, QStringLiteral("正在配置"), 600);
        showBusy(600);
    });
}
