#pragma once

#include "fieldbus/ecatpdo.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

class MainWindow;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class WriteSequence;

namespace Ui
{
class ECAT_PAO_MAPMainWindow;
}

// One mapping object (1600h + n or 1A00h + n): its entry count and twelve
// 32-bit entries, each field with the table address it is bound to. The
// widgets belong to the form.
struct EcatMapObject {
    QSpinBox *mapCountSpin = nullptr;
    QString mapCountAddress;
    QMap<int, QLineEdit *> entryEdits; // entry k ("Map k") under key k - 1
    QMap<int, QString> entryAddresses; // the lower register of the entry
};

// One side of the process data: the number of assigned objects, the object
// at each of the eight assignment positions (key p - 1) and the side's
// eight mapping objects (key n).
struct EcatPdoDirection {
    QSpinBox *assignedCountSpin = nullptr;
    QString assignedCountAddress;
    QMap<int, QComboBox *> slotCombos;
    QMap<int, QLabel *> slotLabels;
    QMap<int, QString> slotAddresses;
    QMap<int, EcatMapObject> mapObjects;
};

// The drive's EtherCAT PDO assignment and mapping (parameters 3004-31E9).
// The window has no model of its own: every field is bound to a parameter
// of the table, shown from the table's value when the window is opened and
// written back through the table, as one ordered write sequence, by
// "Config".
class ECAT_PAO_MAPMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ECAT_PAO_MAPMainWindow(QWidget *parent = nullptr);
    ~ECAT_PAO_MAPMainWindow() override;

    // Shows the table's current values in every bound field (no drive
    // traffic; addresses the table lacks leave their field as it is).
    void loadEcatMapping();
    // One parameter through the program-wide writer.
    void writePara(const QString &address, const QString &value);
    // 0 when every rule holds, 1 after the first broken rule was shown.
    int checkEcatPdoRules();
    // Starts the writes of the mapping on screen; nothing when a write is
    // still running or the table lacks an address.
    void writeEcatMapping();
    bool writeRunning() const;

    MainWindow *paraTableWindow = nullptr;
    EcatPdoDirection txSide;
    EcatPdoDirection rxSide;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    void buildEcatAddressTable();
    void setHexValidator(QLineEdit *edit);
    ecat::SideState sideState(bool tx) const;
    QVector<ecat::Write> pendingWrites() const;
    QStringList missingAddresses(const QVector<ecat::Write> &writes) const;
    QStringList unreadCounts(const QVector<ecat::Write> &writes) const;
    bool confirmUnreadCounts(const QVector<ecat::Write> &writes);

    Ui::ECAT_PAO_MAPMainWindow *ui = nullptr;
    QPointer<WriteSequence> m_sequence;
    // Count fields showing 0 because the table's text was not a number,
    // until the user sets them; writing them needs the user's word.
    QMap<QSpinBox *, QString> m_unreadCounts;
};
