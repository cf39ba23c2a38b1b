#pragma once

#include <QDialog>

namespace Ui
{
class ExitDialog;
}

// The non-modal question before the program ends; it reminds the user to
// save to EEPROM. "OK" marks the exit as confirmed and closes the shell.
class ExitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExitDialog(QWidget *parent);
    ~ExitDialog() override;

    bool exitConfirmed = false;
    Ui::ExitDialog *ui = nullptr;
    QWidget *mainWindow = nullptr;

public slots:
    void on_pushButton_clicked(); // OK
    void on_pushButton_2_clicked(); // Cancel
};
