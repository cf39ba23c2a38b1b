#pragma once

#include <QDialog>

class MainWindow;
class QStringList;
class Ui_ComOutTestDialog;
class Ui_RS485BaseParaDialog;
class Ui_Wizard_CAN_Dialog;
class Ui_Wizard_can2Dialog;
class WriteSequence;

// The dialogs of the drive's own link parameters: the RS422/485 link
// (114E-1152), the CAN link (1154-1159) and the communication time-out
// supervision (115A-115C). They show what the parameter table holds and
// send a dialog's writes as one write sequence through the hub.

class RS485BaseParaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RS485BaseParaDialog(QWidget *parent = nullptr);
    ~RS485BaseParaDialog() override;

    // packed: 1151 (data bits, parity, stop bits, flow control, one hex
    // digit each from the lowest); a code without an item leaves its combo
    // without a current item, and that register is then not written.
    void loadRs485Settings(
        qint16 packed, int customBaud, quint16 baudIndex, quint16 modbusMode, quint16 nodeId);
    // The 1151 word of the four combos; -1 when one has no current item.
    int packedFormat() const;

    MainWindow *mainWindow = nullptr;
    Ui_RS485BaseParaDialog *ui = nullptr;

private slots:
    void on_comboBox_currentIndexChanged(int index);
    void on_pushButton_clicked();
};

class Wizard_CAN_Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Wizard_CAN_Dialog(QWidget *parent = nullptr);
    ~Wizard_CAN_Dialog() override;

    // Item 0 node, 1 baud index, 2 report time `sub` (0-2); 10 the CANopen
    // view, 11 the custom CAN view; other items do nothing.
    void loadCanSettings(int item, int sub, int value);

    MainWindow *mainWindow = nullptr;
    // Which settings "Ok" writes: 0 custom CAN, 1 CANopen; set by the opener.
    int mode = 0;
    Ui_Wizard_CAN_Dialog *ui = nullptr;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
};

class Wizard_can2Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Wizard_can2Dialog(QWidget *parent = nullptr);
    ~Wizard_can2Dialog() override;

    MainWindow *mainWindow = nullptr;
    Ui_Wizard_can2Dialog *ui = nullptr;

private slots:
    void on_pushButton_clicked();
};

class ComOutTestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ComOutTestDialog(QWidget *parent = nullptr);
    ~ComOutTestDialog() override;

    // Fills the controls from the table's 115A, 115B and 115C.
    void loadTimeoutSettings(int unused = 0);

    MainWindow *mainWindow = nullptr;
    Ui_ComOutTestDialog *ui = nullptr;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
};

namespace linkdialogs
{
// Starts a dialog's sequence: deleted when it has finished or was refused.
// False when it was refused (its message named the cause).
bool startSequence(WriteSequence *sequence);
// Says which loaded registers had no item in the dialog and so are not
// written.
void reportUnwritten(QWidget *parent, const QStringList &addresses);
} // namespace linkdialogs
