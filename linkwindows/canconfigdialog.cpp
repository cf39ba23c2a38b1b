/*
 * Copies the form's choices into the hub's canSettings when either apply button is pressed.
 * Closing with the third button stores nothing, yet leaves an earlier apply in force.
 */
#include "linkwindows/canconfigdialog.h"

#include "ui_canconfigdialog.h"

#include "link/cansettings.h"
#include "hub/mainwindow.h"

CANConfigDialog::CANConfigDialog(MainWindow *parent)
    : QDialog(parent), hub(parent), ui(new Ui::CANConfigDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Can basic parameters"));
    // The form's top label has no text; shown, it only leaves a gap.
    ui->label->setVisible(!ui->label->text().isEmpty());
    // Runs after the label is hidden, so the new size leaves out its row.
    adjustSize();
}

CANConfigDialog::~CANConfigDialog()
{
    delete ui;
}

// The leading :: in the call picks the free function; without it the name would find this method.
void CANConfigDialog::applyCanSettings()
{
    if (!hub)
        return;
    ::applyCanSettings(hub->canSettings, ui->comboBox->currentText(),
        ui->comboBox_2->currentIndex(), ui->comboBox_3->currentIndex(),
        ui->comboBox_4->currentText());
}

void CANConfigDialog::on_pushButton_clicked()
{
    applyCanSettings();
}

void CANConfigDialog::on_pushButton_2_clicked()
{
    applyCanSettings();
    close();
}

void CANConfigDialog::on_pushButton_3_clicked()
{
    close();
}
