#pragma once

#include <QDialog>

class MainWindow;

namespace Ui
{
class DownloadTipsDialog;
}

// Asks, before a whole parameter workbook is downloaded, whether every row
// goes to the drive or only those that are not motor parameters. Non-modal;
// "Ok" stores the choice in the table window's downloadMode and starts the
// download there.
class DownloadTipsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadTipsDialog(QWidget *parent);
    ~DownloadTipsDialog() override;

    MainWindow *paraTableWindow = nullptr;
    Ui::DownloadTipsDialog *ui = nullptr;

public slots:
    void on_pushButton_clicked(); // Ok
    void on_pushButton_2_clicked(); // Cancel
};
