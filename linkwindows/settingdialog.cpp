/*
 * Fills the serial combos, copies the user's choice into the settings record and has the hub open
 * the port. Each combo entry carries its QSerialPort value as item data, which readChosenSettings
 * takes back, so the shown texts can change freely. Connect passes the busy checks in
 * on_applyButton_clicked and then runs applySettings, which stores the record, station address and
 * link type before it asks the hub to open. The hub pointer is used unchecked there and on
 * closing, so it must not be null.
 */
#include "linkwindows/settingdialog.h"

#include "app/dialogseam.h"
#include "link/portlist.h"
#include "link/stationaddress.h"
#include "hub/mainwindow.h"

#include "ui_settingdialog.h"


#include <QCloseEvent>
#include <QPushButton>
#include <QSerialPort>

namespace serialchoices
{

// The place in the list matters: DefaultBaudRate is an index, so a rate inserted before 57600
// would move the default to another rate.
QList<SerialChoice> baudRates()
{
    QList<SerialChoice> list;
    for (int rate : { 9600, 19200, 38400, 57600, 115200, 128000, 230400, 256000, 460800 })
        list.append({ QString::number(rate), rate });
    return list;
}

// The first entry of this list and of the parity, stop bit and flow control lists is the default,
// because listPortParameters selects index 0.
QList<SerialChoice> dataBits()
{
    return { { QStringLiteral("8"), QSerialPort::Data8 },
        { QStringLiteral("7"), QSerialPort::Data7 } };
}

QList<SerialChoice> parities()
{
    return { { QStringLiteral("None"), QSerialPort::NoParity },
        { QStringLiteral("Even"), QSerialPort::EvenParity },
        { QStringLiteral("Odd"), QSerialPort::OddParity } };
}

QList<SerialChoice> stopBits()
{
    return { { QStringLiteral("1"), QSerialPort::OneStop },
        { QStringLiteral("1.5"), QSerialPort::OneAndHalfStop },
        { QStringLiteral("2"), QSerialPort::TwoStop } };
}

QList<SerialChoice> flowControls()
{
    return { { QStringLiteral("None"), QSerialPort::NoFlowControl },
        { QStringLiteral("RTS/CTS"), QSerialPort::HardwareControl },
        { QStringLiteral("XON/XOFF"), QSerialPort::SoftwareControl } };
}

QStringList stationAddresses()
{
    QStringList list;
    // Two hex digits padded with 0: station 8 gives "08" and 250 gives "FA". The index is the
    // station number less one, which is why index 7 means station 8.
    for (int station = 1; station <= 250; ++station)
        list << QStringLiteral("%1").arg(station, 2, 16, QLatin1Char('0')).toUpper();
    return list;
}

} // namespace serialchoices

namespace
{

void fillCombo(QComboBox *box, const QList<SerialChoice> &choices)
{
    // Clearing first lets a combo be filled again without doubled entries.
    box->clear();
    for (const SerialChoice &choice : choices)
        box->addItem(choice.text, choice.value);
}

} // namespace

settingDialog::settingDialog(MainWindow *hub, QWidget *parent)
    : QDialog(parent), paraTableWindow(hub), ui(new Ui::settingDialog)
{
    ui->setupUi(this);
    stationAddressBox = ui->comboBox;

    ui->baudRateBox->setInsertPolicy(QComboBox::NoInsert);
    // The casts give the braced list one element type, which the loop needs because labels and
    // button differ in class.
    for (QWidget *w : { static_cast<QWidget *>(ui->descriptionLabel),
             static_cast<QWidget *>(ui->manufacturerLabel),
             static_cast<QWidget *>(ui->serialNumberLabel),
             static_cast<QWidget *>(ui->locationLabel), static_cast<QWidget *>(ui->vidLabel),
             static_cast<QWidget *>(ui->pidLabel), static_cast<QWidget *>(ui->pushButton) })
        w->hide();

    // Drops entries the form may bring along, so that index and station number keep their fixed
    // relation.
    stationAddressBox->clear();
    stationAddressBox->addItems(serialchoices::stationAddresses());
    stationAddressBox->setCurrentIndex(serialchoices::DefaultStationAddress);

    // The combos must be filled before readChosenSettings, which reads their current entries. The
    // record thus holds usable line defaults before the first Connect.
    listPortParameters();
    listSerialPorts();
    readChosenSettings();

    // Enter connects: as the default of the dialog's first button, it
    // pressed Refresh and reset the chosen port.
    for (QPushButton *b : { ui->pushButton, ui->pushButton_2, ui->Cancel })
        b->setAutoDefault(false);
    ui->applyButton->setDefault(true);

    resize(518, 240);
    setWindowTitle(QStringLiteral("Set parameters for connecting to the drive"));
    ui->label_7->setText(QStringLiteral("Select COM port"));
    ui->pushButton_2->setText(QStringLiteral("Refresh"));
    ui->label->setText(QStringLiteral("Drive address"));
    ui->label_2->setText(QStringLiteral("Baud rate"));
    ui->label_3->setText(QStringLiteral("data bit"));
    ui->label_4->setText(QStringLiteral("parity bit"));
    ui->label_5->setText(QStringLiteral("stop bit"));
    ui->label_6->setText(QStringLiteral("flow control"));
    ui->applyButton->setText(QStringLiteral("Connect"));
    ui->Cancel->setText(QStringLiteral("Close"));
}

settingDialog::~settingDialog()
{
    delete ui;
}

void settingDialog::listPortParameters()
{
    fillCombo(ui->baudRateBox, serialchoices::baudRates());
    ui->baudRateBox->setCurrentIndex(serialchoices::DefaultBaudRate);
    fillCombo(ui->dataBitsBox, serialchoices::dataBits());
    ui->dataBitsBox->setCurrentIndex(0);
    fillCombo(ui->parityBox, serialchoices::parities());
    ui->parityBox->setCurrentIndex(0);
    fillCombo(ui->stopBitsBox, serialchoices::stopBits());
    ui->stopBitsBox->setCurrentIndex(0);
    fillCombo(ui->flowControlBox, serialchoices::flowControls());
    ui->flowControlBox->setCurrentIndex(0);
}

void settingDialog::listSerialPorts()
{
    // Clearing drops ports that have gone, and also the user's selection. The record keeps its old
    // port name until the settings are next read.
    ui->serialPortInfoListBox->clear();
    ui->serialPortInfoListBox->addItems(serialports::portNames());
}

void settingDialog::readChosenSettings()
{
    // The port name is empty when the list has no entry.
    settings.portName = ui->serialPortInfoListBox->currentText();
    settings.baudRate = ui->baudRateBox->currentData().toInt();
    // The number comes from the item data and its text is rebuilt from it, so the two agree.
    settings.baudRateText = QString::number(settings.baudRate);
    settings.dataBits = ui->dataBitsBox->currentData().toInt();
    settings.dataBitsText = ui->dataBitsBox->currentText();
    settings.parity = ui->parityBox->currentData().toInt();
    settings.parityText = ui->parityBox->currentText();
    settings.stopBits = ui->stopBitsBox->currentData().toInt();
    settings.stopBitsText = ui->stopBitsBox->currentText();
    settings.flowControl = ui->flowControlBox->currentData().toInt();
    settings.flowControlText = ui->flowControlBox->currentText();
}

void settingDialog::on_applyButton_clicked()
{
    const QString title = QStringLiteral("警告");
    // Opening the port is refused while the hub is reading or downloading the table or reading
    // scope data. A refusal returns before hide, so the dialog stays open with its choices for
    // another try.
    if (paraTableWindow->readingTable) {
        dialogs::warning(this, title, QStringLiteral("当前正在读取参数表,请稍后重试！"));
        return;
    }
    if (paraTableWindow->downloadingTable) {
        dialogs::warning(this, title, QStringLiteral("当前正在下载参数表,请稍后重试！"));
        return;
    }
    if (paraTableWindow->readingScopeData) {
        dialogs::warning(
            this, title, QStringLiteral("当前正在读取示波器测试数据,请测试完成后重试！"));
        return;
    }
    applySettings();
    hide();
}

// Can be called without the button, and then none of the busy checks in on_applyButton_clicked
// apply.
void settingDialog::applySettings()
{
    // Counted before the port is opened, so an attempt that fails counts too.
    ++applyCount;
    readChosenSettings();
    settings.portName = ui->serialPortInfoListBox->currentText();

    stationAddressText = stationAddressBox->currentText();
    // The text is hexadecimal: "10" is station 16, and the highest entry "FA" is 250, which fits
    // the eight bits.
    paraTableWindow->serialStationAddress = std::uint8_t(stationAddressText.toUInt(nullptr, 16));
    paraTableWindow->linkType = 1;
    paraTableWindow->refreshShellTitle(2);
    paraTableWindow->on_openSerial_clicked();
}

void settingDialog::on_Cancel_clicked()
{
    // Hiding sends no close event, so closeLinkWindow is not called on this path, unlike when the
    // window itself is closed.
    hide();
}

void settingDialog::on_pushButton_2_clicked()
{
    listSerialPorts();
}

void settingDialog::closeEvent(QCloseEvent *event)
{
    paraTableWindow->closeLinkWindow();
    QDialog::closeEvent(event);
}
