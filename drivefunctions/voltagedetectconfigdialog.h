#pragma once

#include <QDialog>

class MainWindow;
class WriteSequence;

namespace Ui {
class VoltageDetectConfigDialog;
}

// The drive's undervoltage (1298) and overvoltage (1299) detection points in
// whole volts: shown from the table, refused unless under < over, written in
// that order.
class VoltageDetectConfigDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VoltageDetectConfigDialog(MainWindow *mainWindow);
    ~VoltageDetectConfigDialog() override;

    // Fills the spin boxes from the table (the argument has no effect).
    void loadVoltageDetectSettings(int);

    MainWindow *mainWindow = nullptr;
    Ui::VoltageDetectConfigDialog *ui = nullptr;
    WriteSequence *writes = nullptr;

public slots:
    void on_pushButton_clicked();
};
