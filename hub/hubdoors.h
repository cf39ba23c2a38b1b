#pragma once

// The two rooms the hub owns, the drive link and the parameter table, with
// the doors the windows and tests reach them by on the hub: one-line
// forwarders and references under the names they have always used
// (hub.serialTimeouts, hub.modelOf(...), hub.groupModels, ...). MainWindow
// derives from both.

#include "link/drivelink.h"
#include "table/parametertable.h"

#include <QStandardItemModel>

#include <optional>

class HubLinkDoors
{
public:
    DriveLink &link() { return m_driveLink; }
    const DriveLink &link() const { return m_driveLink; }
    void setSerialTimeouts(int baudRate) { m_driveLink.setSerialTimeouts(baudRate); }
    bool modbusTransact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
        std::int32_t value, std::uint16_t count, ReadReply &reply, std::uint16_t timeoutMs)
    {
        return m_driveLink.modbusTransact(station, function, reg, value, count, reply, timeoutMs);
    }
    bool serialReadOne(std::uint16_t reg, std::uint16_t &value)
    {
        return m_driveLink.serialReadOne(reg, value);
    }
    bool serialWriteOne(std::uint16_t reg, std::uint16_t value)
    {
        return m_driveLink.serialWriteOne(reg, value);
    }
    QString readRegisterText(const QString &addressText, int count)
    {
        return m_driveLink.readRegisterText(addressText, count);
    }
    int lastSerialAttempts() const { return m_driveLink.lastSerialAttempts(); }
    static bool exchangeInProgress() { return DriveLink::exchangeInProgress(); }
    UsbHandle *findUsbDevice() { return m_driveLink.findUsbDevice(); }
    void closeUsb() { m_driveLink.closeUsb(); }
    int usbWriteSingle(std::uint16_t reg, std::uint16_t value, int readTimeoutMs)
    {
        return m_driveLink.usbWriteSingle(reg, value, readTimeoutMs);
    }
    int usbWriteDouble(std::uint16_t reg, std::int32_t value)
    {
        return m_driveLink.usbWriteDouble(reg, value);
    }
    int usbReadRegisters(std::uint16_t reg, std::uint8_t count, ReadReply &reply)
    {
        return m_driveLink.usbReadRegisters(reg, count, reply);
    }
    static inline int &usbIoErrorCount = DriveLink::usbIoErrorCount;
    // A device the user may not open is named (with its udev rule) once per run.
    static inline bool usbAccessNoticeShown = false;

protected:
    DriveLink m_driveLink;

public:
    // The link's state under the names the windows and tests use.
    QSerialPort *&serialPort = m_driveLink.serialPort;
    std::uint8_t &serialStationAddress = m_driveLink.serialStationAddress;
    std::uint8_t &usbStationAddress = m_driveLink.usbStationAddress;
    UsbHandle *&usbHandle = m_driveLink.usbHandle;
    UsbBackend *&usbBackend = m_driveLink.usbBackend; // tests put a fake device here
    int &usbDeviceIndex = m_driveLink.usbDeviceIndex;
    qint32 &linkType = m_driveLink.linkType; // 1 serial, 2 USB
    SerialTimeouts &serialTimeouts = m_driveLink.serialTimeouts;
};

class HubTableDoors
{
public:
    // ---- Value conversions by data type (see paramtable/valueconversions.h) --
    QString upperHexText(const QString &text) const;
    QString formatHexPadded(const QString &text, int n) const;
    QString storeReadValue(QStandardItemModel *model, int row, const QString &registerText) const;
    QString hexTextToDecimal(const QString &registerText, int q) const;
    QString decimalTextToHex(const QString &type, const QString &decimal, bool *ok) const;
    QString rowDecimalToHex(
        QStandardItemModel *model, int row, const QString &decimal, bool *ok) const;
    QString signedDecimalToHex(const QString &decimal, int q, bool *ok) const;
    void rebuildReadOnlyModel();

    // Address maps are looked up without inserting; a missing address gives
    // nullptr / -1 / an empty text.
    ParameterTable &table() { return m_table; }
    const ParameterTable &table() const { return m_table; }
    QStandardItemModel *modelOf(const QString &address) const { return m_table.modelOf(address); }
    int rowOf(const QString &address) const { return m_table.rowOf(address); }
    QStandardItem *valueItem(const QString &address, int column = 2) const
    {
        return m_table.valueItem(address, column);
    }
    QString valueText(const QString &address) const { return m_table.valueText(address); }
    std::optional<double> parameterValue(const QString &address) const
    {
        return m_table.parameterValue(address);
    }

protected:
    ParameterTable m_table;

public:
    // The table's state under the names the windows and tests use.
    QMap<int, QStandardItemModel *> &groupModels = m_table.groupModels;
    int &groupCount = m_table.groupCount;
    QMap<QString, QStandardItemModel *> &addrToModel = m_table.addrToModel;
    QMap<QString, int> &addrToRow = m_table.addrToRow;
    QMap<QString, QString> &addrToGroup = m_table.addrToGroup;
    QMap<QString, QString> &addrToType = m_table.addrToType;
    QMap<QString, QString> &addrToFormat = m_table.addrToFormat;
    QMap<QString, QString> &addrToEditMark = m_table.addrToEditMark;
    QString &highestAddress = m_table.highestAddress;
    QMap<int, int> &groupNextRow = m_table.groupNextRow;
    QMap<int, int> &groupNextColumn = m_table.groupNextColumn;
    QStandardItemModel *&downloadListModel = m_table.downloadListModel;
    QStandardItemModel *&readOnlyModel = m_table.readOnlyModel;
    QMap<QString, int> &readOnlyAddrToRow = m_table.readOnlyAddrToRow;
    QString &tableWorkbookPath = m_table.tableWorkbookPath;
    bool tableMissing = false; // the family workbook was in no data folder
    QVector<ValueDescription> &valueDescriptions = m_table.valueDescriptions;
    QMap<QString, QString> &addrToStarBits = m_table.addrToStarBits;
    QMap<QString, QString> &addrToHashBits = m_table.addrToHashBits;
    QMap<QString, QString> &addrToAmpBits = m_table.addrToAmpBits;
    int &opModeRecordIndex = m_table.opModeRecordIndex;
};
