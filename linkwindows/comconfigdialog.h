#pragma once

#include <QDialog>

class MainWindow;

namespace Ui
{
class ComConfigDialog;
}

// The modal question at start: is the drive reached over USB or over the
// serial line? "Connect" stores the answer in the hub's linkChoice (serial
// first runs the serial settings dialog); the shell's link-choice tick then
// opens that link.
class ComConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ComConfigDialog(QWidget *parent = nullptr);
    ~ComConfigDialog() override;

    MainWindow *paraTableWindow = nullptr;
    Ui::ComConfigDialog *ui = nullptr;

public slots:
    void on_pushButton_clicked(); // "Connect"
    void on_pushButton_2_clicked(); // hidden button: hide
};
