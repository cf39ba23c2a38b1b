#pragma once

#include <QDialog>

namespace Ui
{
class InitLoadParaDialog;
}

// The drive family, chosen once at start-up; it selects the parameter
// workbooks and whether the EtherCAT mapping entry is offered.
enum LoadType {
    StandardBusType = 0,
    StandardTraditionalType = 1,
    EtherCatBusType = 2,
    InternalDriveServo = 3,
};

// The modal start-up dialog in which the user picks the drive family.
class InitLoadParaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InitLoadParaDialog(QWidget *parent = nullptr);
    ~InitLoadParaDialog() override;

    int loadType = StandardBusType; // stays 0 when the dialog is closed without "Ok"
    Ui::InitLoadParaDialog *ui = nullptr;

public slots:
    void on_pushButton_clicked();
};
