#pragma once

#include "fieldbus/canopenconfig.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

class MainWindow;
class QComboBox;
class QSpinBox;
class WriteSequence;

namespace Ui
{
class CanopenMappingMainWindow;
}

// One mapping entry of a PDO: its object choice and the table address of the
// 32-bit mapping value behind it.
struct CanopenPdoEntry {
    QComboBox *combo = nullptr;
    QString address;
};

// The controls of one PDO and the table addresses behind them. The widgets
// belong to the form.
struct CanopenPdoControls {
    QMap<int, CanopenPdoEntry> entries; // entries 1-4 under keys 0-3
    QSpinBox *pdoNumberSpin = nullptr;
    QSpinBox *transTypeSpin = nullptr;
    QSpinBox *inhibitTimeSpin = nullptr;
    QSpinBox *eventTimeSpin = nullptr;
    QString pdoNumberAddress;
    QString transTypeAddress;
    QString inhibitTimeAddress;
    QString eventTimeAddress;
};

// The CANopen PDO mapping of the drive (RPDO1-4, TPDO1-4): the objects each
// PDO maps, chosen from the lists of the configuration workbook, and the
// per-PDO settings, all of them parameters of the table. Filled from the
// table when opened, written to the drive as one ordered write sequence and
// turned into an EDS file for a CANopen master.
class CanopenMappingMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit CanopenMappingMainWindow(QWidget *parent = nullptr);
    ~CanopenMappingMainWindow() override;

    // Fills every control from the table's current values (no drive traffic).
    void loadCanopenMapping();

    // 0 when every PDO passes, 1 after the first violation was shown.
    int checkCanopenPdoRules();
    // 1 when nothing was started (link refused, a missing address, a write
    // still running), 0 once the 64 writes are on their way.
    int writeCanopenMapping();
    void generateEdsFile();
    QString buildEdsHeader() const;
    QByteArray buildPdoObjects() const;
    // The controls as the rule check and the EDS text see them.
    canopen::MappingState mappingState() const;
    bool writeRunning() const;

    MainWindow *paraTableWindow = nullptr;
    QString dataFolder;
    QMap<int, CanopenPdoControls> rxPdos;
    QMap<int, CanopenPdoControls> txPdos;
    QMap<int, CanopenMappableObject> rxObjects;
    QMap<int, CanopenMappableObject> txObjects;
    QMap<QString, QString> rxValueTexts;
    QMap<QString, QString> txValueTexts;
    qint32 rxNotConfiguredIndex = 0;
    qint32 txNotConfiguredIndex = 0;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_comboBox_33_currentIndexChanged(int index);
    void on_checkBox_clicked(bool checked);

private:
    void bindPdoWidgets();
    void loadConfigWorkbook();
    void applyModePreset(int index);
    QList<QPair<QString, QString>> mappingWrites(QString *missing) const;

    Ui::CanopenMappingMainWindow *ui = nullptr;
    QPointer<WriteSequence> m_sequence;
};
