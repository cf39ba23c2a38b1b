/*
 * Offers two download modes and hands the chosen one to the parent table window.
 */
#include "app/downloadtipsdialog.h"

#include "ui_downloadtipsdialog.h"

#include "table/downloadlist.h"
#include "hub/mainwindow.h"

// qobject_cast gives null for a parent that is not a MainWindow; Ok then only hides the dialog.
DownloadTipsDialog::DownloadTipsDialog(QWidget *parent)
    : QDialog(parent), paraTableWindow(qobject_cast<MainWindow *>(parent)),
      ui(new Ui::DownloadTipsDialog)
{
    // Creates the widgets, so it must come before the lines below. It also connects the
    // on_..._clicked slots by name, so renaming a slot or button breaks the link.
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Download options"));
    ui->pushButton->setText(QStringLiteral("Ok"));
    ui->pushButton_2->setText(QStringLiteral("Cancel"));
    ui->textEdit->hide();
    ui->textEdit_2->show();
    ui->radioButton->setText(QStringLiteral("1:Download all"));
    ui->radioButton_2->setText(QStringLiteral("2:Partial download"));
    resize(550, 250);
}

DownloadTipsDialog::~DownloadTipsDialog()
{
    delete ui;
}

void DownloadTipsDialog::on_pushButton_clicked()
{
    int mode = 0;
    if (ui->radioButton->isChecked())
        mode = downloadlist::DownloadAll;
    else if (ui->radioButton_2->isChecked())
        mode = downloadlist::PartialDownload;
    else
        return; // no choice yet: the dialog stays open
    hide();
    if (!paraTableWindow)
        return;
    // Set before startDownload(), so that the download finds the new mode.
    paraTableWindow->downloadMode = mode;
    paraTableWindow->startDownload();
}

// Leaves downloadMode as it was.
void DownloadTipsDialog::on_pushButton_2_clicked()
{
    hide();
}
