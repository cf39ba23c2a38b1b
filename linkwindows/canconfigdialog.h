#pragma once

#include <QDialog>

class MainWindow;

namespace Ui
{
class CANConfigDialog;
}

// The USB-CAN adapter settings: adapter, frame type and format, bit rate.
// The choice is stored in the table window's canSettings; no CAN link is
// opened with it.
class CANConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CANConfigDialog(MainWindow *parent);
    ~CANConfigDialog() override;

    // Stores the form's choice in the hub's CAN settings.
    void applyCanSettings();

    MainWindow *hub = nullptr;
    Ui::CANConfigDialog *ui = nullptr;

public slots:
    void on_pushButton_clicked(); // "应用": apply, stay open
    void on_pushButton_2_clicked(); // "确定": apply and close
    void on_pushButton_3_clicked(); // "取消": close
};
