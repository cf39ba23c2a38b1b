#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>

class MainWindow;
class WriteSequence;

namespace Ui
{
class ActiveCanopenDialog;
}

// Switches the drive to its CANopen/EtherCAT application: the default
// working mode after a reset (one of the seven CiA 402 modes) goes into 5002
// and 5003 between a software disable and the fieldbus control source at
// 1000, as one ordered write sequence. The values reach the drive's RAM only.
class ActiveCanopenDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ActiveCanopenDialog(QWidget *parent = nullptr);
    ~ActiveCanopenDialog() override;

    // The CiA 402 mode number of combo item `index` (-1 for none).
    static int modeNumber(int index);
    bool writeRunning() const;

    MainWindow *paraTableWindow = nullptr;

private slots:
    void on_pushButton_clicked();

private:
    Ui::ActiveCanopenDialog *ui = nullptr;
    QPointer<WriteSequence> m_sequence;
};
