// The serial-link members of the hub: they forward to SerialTransport.
#include "paramtable/mainwindow.h"

#include "app/dialogseam.h"
#include "link/settingdialog.h"

#include <QSerialPort>
#include <QTimer>

void MainWindow::setSerialTimeouts(int baudRate)
{
    serialTimeouts = serialTimeoutsForBaud(baudRate);
}

void MainWindow::on_openSerial_clicked()
{
    const SettingsRecord settings = serialSettingsDialog->currentSettings();
    setSerialTimeouts(settings.baudRate);
    if (!m_serial.open(settings)) {
        dialogs::critical(nullptr, QStringLiteral("error"),
                          QStringLiteral("当前打开端口失败,请重试！"));
        return;
    }
    if (reconnectTimer->isActive())
        reconnectTimer->stop();
    pollTimer->setInterval(100);
    if (!pollTimer->isActive())
        pollTimer->start();
}

bool MainWindow::modbusTransact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
                                std::int32_t value, std::uint16_t count, ReadReply &reply,
                                std::uint16_t timeoutMs)
{
    return m_serial.transact(station, function, reg, value, count, reply, timeoutMs);
}

bool MainWindow::serialReadOne(std::uint16_t reg, std::uint16_t &value)
{
    if (linkType != 1)
        return false;
    ReadReply reply{};
    if (!modbusTransact(serialStationAddress, modbus::ReadHolding, reg, 0, 1, reply,
                        std::uint16_t(serialTimeouts[1])))
        return false;
    value = readReplyRegister(reply, 0);
    return true;
}

bool MainWindow::serialWriteOne(std::uint16_t reg, std::uint16_t value)
{
    if (linkType != 1)
        return false;
    ReadReply reply{};
    return modbusTransact(serialStationAddress, modbus::WriteSingle, reg, value, 1, reply,
                          std::uint16_t(serialTimeouts[1]));
}

QString MainWindow::readRegisterText(const QString &addressText, int count)
{
    bool ok = false;
    const uint address = addressText.toUInt(&ok, 16);
    if (!ok || address > 0xFFFF || (count != 1 && count != 2))
        return {};
    ReadReply reply{};
    if (linkType == 2) {
        if (exchangeInProgress())
            return {};
        const usblink::Transfer t = usbRead(std::uint16_t(address), count, reply);
        if (!usblink::readReplyOk(reply, t.read, std::uint16_t(address), count))
            return {};
    } else if (linkType == 1) {
        if (!modbusTransact(serialStationAddress, modbus::ReadHolding, std::uint16_t(address), 0,
                            std::uint16_t(count), reply, std::uint16_t(serialTimeouts[1])))
            return {};
    } else {
        return {};
    }
    if (((reply[3] << 8) | reply[4]) != int(address))
        return {};
    if (count == 1)
        return formatHexPadded(QString::number(readReplyRegister(reply, 0), 16), 4);
    return QString::number(std::int32_t(readReplyDouble(reply, 0)));
}
