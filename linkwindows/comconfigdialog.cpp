#include "linkwindows/comconfigdialog.h"

#include "app/dialogseam.h"
#include "linkwindows/settingdialog.h"
#include "hub/mainwindow.h"

#include "ui_comconfigdialog.h"

#include <QVBoxLayout>

ComConfigDialog::ComConfigDialog(QWidget *parent)
    : QDialog(parent), paraTableWindow(qobject_cast<MainWindow *>(parent)),
      ui(new Ui::ComConfigDialog)
{
    ui->setupUi(this);
    ui->radioButton->setChecked(false);
    ui->radioButton_2->setChecked(true);
    ui->pushButton_2->hide();

    // The form's rows sit in a widget of fixed geometry; laid out in the
    // dialog, the three rows fill it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ui->verticalLayoutWidget);

    setWindowTitle(QStringLiteral("Select the method to connect the driver"));
    ui->radioButton_2->setText(QStringLiteral("USB communication"));
    ui->radioButton->setText(QStringLiteral("Serial communication"));
    ui->pushButton->setText(QStringLiteral("Connect"));
    resize(520, 240);
    hide();
}

ComConfigDialog::~ComConfigDialog()
{
    delete ui;
}

void ComConfigDialog::on_pushButton_clicked()
{
    if (ui->radioButton->isChecked()) {
        // Whatever the settings dialog ends with, the serial link is chosen;
        // the port is opened with the settings it holds.
        if (paraTableWindow && paraTableWindow->serialSettingsDialog)
            dialogs::exec(paraTableWindow->serialSettingsDialog);
        if (paraTableWindow)
            paraTableWindow->linkChoice = 1;
    } else if (ui->radioButton_2->isChecked()) {
        if (paraTableWindow)
            paraTableWindow->linkChoice = 0;
    }
    hide();
}

void ComConfigDialog::on_pushButton_2_clicked()
{
    hide();
}
