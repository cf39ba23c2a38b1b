/*
 * Asks whether the program should end: OK records the answer in exitConfirmed and closes the
 * parent window as well, while Cancel clears it and closes only the dialog.
 */
#include "app/exitdialog.h"

#include "ui_exitdialog.h"

ExitDialog::ExitDialog(QWidget *parent) : QDialog(parent), ui(new Ui::ExitDialog)
{
    ui->setupUi(this);
    mainWindow = parent;
    exitConfirmed = false;
    // The image is not among the program's resources; the dialog shows none.
    setStyleSheet(QStringLiteral("border-image: url(:/images1/backgroud1.png);"));
    setWindowTitle(QStringLiteral("Tips"));
    ui->pushButton->setText(QStringLiteral("OK"));
    ui->pushButton_2->setText(QStringLiteral("Cancel"));
    ui->label->hide();
    ui->pushButton->adjustSize();
    ui->pushButton_2->adjustSize();
    setWindowIcon(QIcon(QStringLiteral("://images2/退出1.png")));
    adjustSize();
}

ExitDialog::~ExitDialog()
{
    delete ui;
}

void ExitDialog::on_pushButton_clicked()
{
    // Set before mainWindow->close(), so code that handles that close already finds the answer
    // true.
    exitConfirmed = true;
    close();
    if (mainWindow)
        mainWindow->close();
}

void ExitDialog::on_pushButton_2_clicked()
{
    exitConfirmed = false;
    close();
}
