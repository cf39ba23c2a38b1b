#pragma once

#include "link/serialsettings.h"

#include <QDialog>
#include <QList>
#include <QString>

class MainWindow;
class QComboBox;
class QLabel;

namespace Ui
{
class settingDialog;
}

// One entry of a line-parameter combo: the text shown and the QSerialPort
// value it stands for.
struct SerialChoice {
    QString text;
    int value;
};

// The choice lists of the serial settings, in the order the combos show them.
namespace serialchoices
{
QList<SerialChoice> baudRates();
QList<SerialChoice> dataBits();
QList<SerialChoice> parities();
QList<SerialChoice> stopBits();
QList<SerialChoice> flowControls();
// "01" ... "FA": every Modbus station a drive may have.
QStringList stationAddresses();
// Index of the default entry of each list.
constexpr int DefaultBaudRate = 3; // 57600
constexpr int DefaultStationAddress = 7; // "08"
} // namespace serialchoices

// The dialog in which the user picks the serial port, the drive's station
// address and the line parameters, and which then (re)opens the serial link
// through the hub. Its record is the source of every port opening.
class settingDialog : public QDialog
{
    Q_OBJECT
public:
    settingDialog(MainWindow *hub, QWidget *parent = nullptr);
    ~settingDialog() override;

    SettingsRecord currentSettings() const { return settings; }
    // Stores the chosen settings and opens the port with them.
    void applySettings();

    MainWindow *paraTableWindow = nullptr;
    QComboBox *stationAddressBox = nullptr;
    Ui::settingDialog *ui = nullptr;
    // Filled from the combos on "Connect"; tests and the hub may set it
    // directly as well.
    SettingsRecord settings;

    // Applies so far; the link choice at start tells by it whether the user
    // already tried to open the port from this dialog.
    int applyCount = 0;

    // The drive answered over the open port: it is the port offered first
    // from the next start on (when the command line names none).
    void rememberConnectedPort();
    // Said in place of the port list when it is empty.
    static QString noPortText();
    // The hint under the port list, shown while the list is empty.
    QLabel *noPortHint = nullptr;

public slots:
    void on_applyButton_clicked(); // "Connect"
    void on_Cancel_clicked(); // "Close"
    void on_pushButton_2_clicked(); // "Refresh"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The port offered when the command line names none: the stored one,
    // then the one that answered in this run.
    QString m_rememberedPort;
    // The last port the drive answered over in this run ("" before).
    QString m_portAnswered;

    void listPortParameters();
    void listSerialPorts();
    void readChosenSettings();
};
