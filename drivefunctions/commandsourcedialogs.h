#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class MainWindow;
class QRadioButton;
class WriteSequence;

namespace Ui {
class Directi_pulseDialog;
class ain0_1configDialog;
class PwmInputDialog;
class SetUSB_RS422_485Dialog;
} // namespace Ui

// What the four command-source dialogs share: the link gate, the carried
// words read from the table, the enable writes that end every list, one
// write sequence at a time, and the EEPROM reminder once the drive took it
// all.
class CommandSourceDialogBase : public QDialog
{
    Q_OBJECT

public:
    MainWindow *mainWindow = nullptr;
    std::uint16_t modeWord = 0;
    WriteSequence *writes = nullptr;

protected:
    explicit CommandSourceDialogBase(MainWindow *owner);

    // The register value of a table cell, or nothing (with a message naming
    // the parameter) when the row is missing or its value is not known: its
    // other bits would otherwise go to the drive as 0.
    std::optional<std::uint16_t> carriedWord(const QString &address);
    // Sets the English texts of the enable group and the confirm button.
    void setCommonTexts(QRadioButton *off, QRadioButton *on, QRadioButton *externalIo,
                        QRadioButton *ignore);
    // True when the confirm may build its list: the link answers and no
    // sequence of this dialog is running.
    bool confirmAllowed();
    // The analog and PWM dialogs' list: 100A with the loop, the loop's source
    // (108C bits 0-3 for the speed loop, 1062 for the torque loop), 108D.
    // False when a carried word is not known (the message names it).
    bool addLoopWrites(int loopIndex, int source);
    // Appends the enable writes of the radio buttons and starts the list.
    void finishAndStart(QRadioButton *off, QRadioButton *on, QRadioButton *externalIo);
};

class Directi_pulseDialog : public CommandSourceDialogBase
{
    Q_OBJECT
public:
    explicit Directi_pulseDialog(MainWindow *owner);
    ~Directi_pulseDialog() override;
    Ui::Directi_pulseDialog *ui = nullptr;
public slots:
    void on_pushButton_clicked();
};

class ain0_1configDialog : public CommandSourceDialogBase
{
    Q_OBJECT
public:
    explicit ain0_1configDialog(MainWindow *owner);
    ~ain0_1configDialog() override;
    Ui::ain0_1configDialog *ui = nullptr;
public slots:
    void on_pushButton_clicked();
};

class PwmInputDialog : public CommandSourceDialogBase
{
    Q_OBJECT
public:
    explicit PwmInputDialog(MainWindow *owner);
    ~PwmInputDialog() override;
    Ui::PwmInputDialog *ui = nullptr;
public slots:
    void on_pushButton_clicked();
};

class SetUSB_RS422_485Dialog : public CommandSourceDialogBase
{
    Q_OBJECT
public:
    explicit SetUSB_RS422_485Dialog(MainWindow *owner);
    ~SetUSB_RS422_485Dialog() override;
    Ui::SetUSB_RS422_485Dialog *ui = nullptr;
public slots:
    void on_pushButton_clicked();
};
