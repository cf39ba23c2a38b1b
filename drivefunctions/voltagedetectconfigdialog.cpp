/*
 * Edits the undervoltage and overvoltage points and writes them to the drive as one sequence.
 * Loading takes the limits and values of both boxes from the parameter table. Confirming checks
 * the link and the order of the two points, then starts the sequence, whose finished signal
 * reports success and hides the dialog.
 */
#include "drivefunctions/voltagedetectconfigdialog.h"

#include "app/dialogseam.h"
#include "paramtable/itemeditors.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "ui_voltagedetectconfigdialog.h"

#include <QSpinBox>

namespace {

const QString UnderAddress = QStringLiteral("1298");
const QString OverAddress = QStringLiteral("1299");

} // namespace

VoltageDetectConfigDialog::VoltageDetectConfigDialog(MainWindow *owner)
    : QDialog(owner), mainWindow(owner)
{
    ui = new Ui::VoltageDetectConfigDialog;
    ui->setupUi(this);
    ui->textEdit->hide();
    ui->label->setText(QStringLiteral("Undervoltage point (in volts)"));
    ui->label_2->setText(QStringLiteral("Overpressure point (in volts)"));
    ui->pushButton->setText(QStringLiteral("Confirm config"));
    setWindowTitle(QStringLiteral("Configuration of voltage detection points"));
    resize(600, 300);
    writes = new WriteSequence(mainWindow, this);
    connect(writes, &WriteSequence::finished, this, [this](bool allAcknowledged, int) {
        // A failed write has already shown the link error once.
        if (!allAcknowledged)
            return;
        // Reached only when every write was acknowledged; after a failure the dialog stays open
        // with the entered values.
        dialogs::information(nullptr, QStringLiteral("Tips"), QStringLiteral("Write completed!"));
        hide();
    });
    hide();
}

VoltageDetectConfigDialog::~VoltageDetectConfigDialog()
{
    delete ui;
}

void VoltageDetectConfigDialog::loadVoltageDetectSettings(int)
{
    const struct {
        const QString &address;
        QSpinBox *box;
    } points[] = {{UnderAddress, ui->spinBox}, {OverAddress, ui->spinBox_2}};
    for (const auto &p : points) {
        // A point without a row in the table leaves its box as it was.
        if (mainWindow->rowOf(p.address) < 0)
            continue;
        // The box takes the range of its parameter's type: with the widget's
        // default 0..99 a drive's point of 380 V would show as 99 and go back
        // to the drive as 99 on the next confirm.
        const itemeditors::SpinSpec spec
            = itemeditors::spinSpecFor(mainWindow->addrToType.value(p.address));
        // The range must be set before the value, because a spin box clamps a value to the range
        // it has at that moment.
        if (spec.hasRange && !spec.isDouble)
            p.box->setRange(static_cast<int>(spec.minimum), static_cast<int>(spec.maximum));
        bool ok = false;
        const int n = mainWindow->valueText(p.address).trimmed().toInt(&ok);
        // Text that is not a whole number leaves the box's value alone.
        if (ok)
            p.box->setValue(n);
    }
}

void VoltageDetectConfigDialog::on_pushButton_clicked()
{
    if (mainWindow->linkGate(this) != 0)
        return;
    const int under = ui->spinBox->value();
    const int over = ui->spinBox_2->value();
    // Equal points are refused as well: 380 and 380 give the error, 379 and 380 pass.
    if (under >= over) {
        dialogs::critical(nullptr, QStringLiteral("Error"),
                          QStringLiteral("Parameter setting error!"));
        return;
    }
    // A second click during a running sequence does nothing, so clear() never touches writes in
    // progress.
    if (writes->isRunning())
        return;
    // The sequence object is reused, so the entries of an earlier confirm are dropped before the
    // two new ones are added.
    writes->clear();
    writes->addWrite(UnderAddress, QString::number(under));
    writes->addWrite(OverAddress, QString::number(over));
    writes->start();
}
