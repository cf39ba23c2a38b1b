#pragma once

#include "drivefunctions/pendingcells.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

class MainWindow;
class MainWindow1;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QTimer;

namespace Ui
{
class DixDoxConfigDialog;
}

// The DI/DO configuration window (MDI sub-window 6): the function and active
// level of DI0-DI9 (registers 1230-1239) and DO0-DO5 (123A-123F) written
// through the hub's DI/DO queue, the 32 DI software-command bits of 100B and
// 100C, the DI enable, the DI filter time (122F) and the real state of every
// input and output (1301, 1302). It reads and writes the parameter table's
// value cells and leaves every drive exchange to the hub's queues; cells of
// writes that never reached the drive show the drive's value again.
class DixDoxConfigDialog : public QDialog
{
    Q_OBJECT

public:
    // owner is the monitor window; parent the shell (or the monitor without
    // a shell).
    DixDoxConfigDialog(MainWindow1 *owner, QWidget *parent);
    ~DixDoxConfigDialog() override;

    static QString plainTitle() { return QStringLiteral("DI/DO configuration"); }

    // ---- Software commands, DI enable, lamps (dixdoxcommands.cpp) -----------
    // The link check of a command box; a refusal puts the box back as it
    // was before the click.
    bool guardCommandBox(bool checked, QCheckBox *box);
    // Sets (on) or clears bit 0-15 of "100B" or "100C" in the table cell
    // (from its register value) and queues the word's write. Returns the
    // command's id, 0 when nothing was queued (a message names why).
    int setSoftwareCommandBit(bool on, int bit, const QString &address);
    // Eight hex digits: 100B, then 100C. A character that is not a hex
    // digit, or is missing, counts as 0.
    void showDiDoCommandState(const QString &text);
    // The 16 lamps from the register values of 1301 and 1302.
    void showRealIoStatus();
    void showDiEnableActive(bool active);
    void clearDiEnableActive();
    // State 0: the DI enable's control-source value into the cell of 1000.
    void setDiEnableCommand(int state);
    void initRealStateLamps();

    MainWindow1 *owner = nullptr;
    QMap<int, QLabel *> lampWidgets; // 0-9 DI0-DI9, 10-15 DO0-DO5
    QMap<int, QString> lampStyles; // 0 bit set, 1 bit clear
    QString selectedStyle = QStringLiteral("color: rgb(0, 51, 255);");
    QString plainStyle = QStringLiteral("color: rgb(0, 0, 51);");
    QString activeStyle = QStringLiteral("color: rgb(46,138,46);");
    // 1000 ms; restores the plain title after a temporary one.
    QTimer *titleTimer = nullptr;
    // By function register address ("1230" ... "123F").
    QMap<QString, QCheckBox *> channelBoxes;
    QMap<QString, QComboBox *> levelCombos;
    QMap<QString, QComboBox *> functionCombos;
    // The boxes of 100C by 1-based bit number (1-16).
    QMap<int, QCheckBox *> command1Boxes;
    // The same boxes by bit 0-15, as the oscilloscope's curve-record box
    // reaches bit 15 (checkBox_29).
    QMap<int, QCheckBox *> commandBoxes;
    bool filterEdited = false;

signals:
    // Kind 1 the inputs, 2 the outputs; four hex digits per channel and one
    // "1"/"0" per channel (written / skipped).
    void emitSignal_DI_DO(int kind, const QString &values, const QString &mask);

public slots:
    // The function words of 1230-123F (four hex digits each) and the words
    // of 100B and 100C.
    void recSignal_to_dixDoxConfig(const QString &functions, const QString &commands);
    void set_timer1();

    void on_pushButton_2_clicked(); // "Configure" (inputs)
    void on_pushButton_5_clicked(); // "Configure" (outputs)
    void on_pushButton_6_clicked(); // "Refresh"
    void on_pushButton_clicked(); // "Activate Di enable"
    void on_spinBox_valueChanged(const QString &text);

    void on_checkBox_30_clicked(bool checked);
    void on_checkBox_33_clicked(bool checked);
    void on_checkBox_34_clicked(bool checked);
    void on_checkBox_36_clicked(bool checked);
    void on_checkBox_37_clicked(bool checked);
    void on_checkBox_38_clicked(bool checked);
    void on_checkBox_39_clicked(bool checked);
    void on_checkBox_40_clicked(bool checked);
    void on_checkBox_41_clicked(bool checked);
    void on_checkBox_42_clicked(bool checked);
    void on_checkBox_35_clicked(bool checked);
    void on_checkBox_43_clicked(bool checked);
    void on_checkBox_44_clicked(bool checked);
    void on_checkBox_45_clicked(bool checked);
    void on_checkBox_46_clicked(bool checked);
    void on_checkBox_47_clicked(bool checked);

    // 100B bits 0-15.
    void on_checkBox_clicked(bool checked);
    void on_checkBox_2_clicked(bool checked);
    void on_checkBox_3_clicked(bool checked);
    void on_checkBox_4_clicked(bool checked);
    void on_checkBox_8_clicked(bool checked);
    void on_checkBox_7_clicked(bool checked);
    void on_checkBox_5_clicked(bool checked);
    void on_checkBox_6_clicked(bool checked);
    void on_checkBox_12_clicked(bool checked);
    void on_checkBox_11_clicked(bool checked);
    void on_checkBox_9_clicked(bool checked);
    void on_checkBox_10_clicked(bool checked);
    void on_checkBox_16_clicked(bool checked);
    void on_checkBox_15_clicked(bool checked);
    void on_checkBox_13_clicked(bool checked);
    void on_checkBox_14_clicked(bool checked);
    // 100C bits 0-15.
    void on_checkBox_20_clicked(bool checked);
    void on_checkBox_19_clicked(bool checked);
    void on_checkBox_17_clicked(bool checked);
    void on_checkBox_18_clicked(bool checked);
    void on_checkBox_48_clicked(bool checked);
    void on_checkBox_24_clicked(bool checked);
    void on_checkBox_23_clicked(bool checked);
    void on_checkBox_21_clicked(bool checked);
    void on_checkBox_22_clicked(bool checked);
    void on_checkBox_28_clicked(bool checked);
    void on_checkBox_27_clicked(bool checked);
    void on_checkBox_25_clicked(bool checked);
    void on_checkBox_26_clicked(bool checked);
    void on_checkBox_32_clicked(bool checked);
    void on_checkBox_31_clicked(bool checked);
    void on_checkBox_29_clicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow *hub() const;
    void showTemporaryTitle(int spaces, const QString &message, bool startTimer);
    void rowBoxClicked(const QString &address, bool checked);
    void configure(int kind);
    void diDoFinished(int id, bool acknowledged, int firstUnwritten);
    void commandBoxClicked(QCheckBox *box, bool checked);
    void commandFinished(int id, bool acknowledged);
    void showCommandWord(const QString &address, quint16 word);
    void showCommandBox(QCheckBox *box, bool set);
    void writeFilterTime();
    void connectQueues();

    // Where each software-command box's bit lives.
    struct CommandBit {
        QString address; // "100B" or "100C"
        int bit = 0;
    };
    QHash<QCheckBox *, CommandBit> m_commandBits;
    QCheckBox *m_wordBoxes[2][16] = {}; // [0] 100B, [1] 100C, by bit
    // Queued DI/DO entries and commands: what each one wrote into the table.
    // id -> channel index and address of each channel it writes
    QHash<int, QVector<QPair<int, QString>>> m_diDoEntries;
    QHash<int, QString> m_commands; // id -> word address
    PendingCells m_pendingCells;
    bool m_queuesConnected = false;
    // The spin box's value as last seen: Enter makes it report its value
    // again, which is no change.
    int m_filterValue = 0;
    Ui::DixDoxConfigDialog *ui = nullptr;
};
