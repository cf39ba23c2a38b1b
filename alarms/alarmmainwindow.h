#pragma once

#include "alarms/alarmwords.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>

class MainMainWindow;
class MainWindow;
class QCheckBox;
class QCloseEvent;
class QLabel;
class QLCDNumber;
class QStandardItemModel;
class QTimer;

namespace Ui
{
class AlarmMainWindow;
}

// The alarm tool window (MDI sub-window 2): the four real-time fault words as
// lamp columns, the six alarm configuration words as check boxes, and the
// history of Real Fault 1 codes with its workbook export. It never talks to
// the drive itself: words arrive from the monitor and the parameter table,
// Refresh runs the hub's alarm-mask read, and a mask click goes to the hub's
// command queue.
class AlarmMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit AlarmMainWindow(MainMainWindow *parent);
    ~AlarmMainWindow() override;

    void buildAlarmLamps();
    // kind: 0 Real Fault 1, 1 Internal Fault 1, 2 Internal Fault 2, 3 Real
    // Fault 2; any other kind is ignored.
    void showFaultLamps(const QString &wordText, int kind);
    void setLampColour(QWidget *lamp, int colour);
    // The link check of every mask click; on refusal the box is put back.
    bool checkAlarmLink(bool checked, QCheckBox *box);

    // Value texts of 1303, 122C, 122D, 122E, 130A and 130C: the lamps of
    // Real Fault 1 and both internal words, the first set of mask boxes.
    void showAlarmWords(const QString &realFault1, const QString &warningShield1,
        const QString &faultShield1, const QString &faultLock1, const QString &internalFault1,
        const QString &internalFault2);
    // The second set of mask boxes from the table's 1245-1247; the texts
    // passed are not used.
    void showAlarmWords2(const QString &, const QString &, const QString &);
    // A click that left the box of `bit` of word `code` checked or not.
    void toggleAlarmBit(bool checked, int bit, const QString &code);
    void toggleAlarmBit2(int bit, bool checked, const QString &code, QCheckBox *box);
    void restyleAlarmCheckBox(bool checked, int bit, const QString &code);

    // Real Fault 1 words from the monitor; a change to a non-zero code adds
    // a history row.
    void onTroubleCode(const QString &code);
    void appendFaultHistory(const QString &code);

    MainMainWindow *mainMainWindow = nullptr;
    QMap<int, QLabel *> realFault1Lamps;
    QMap<int, QLabel *> realFault2Lamps;
    QMap<int, QLabel *> internalFault1Lamps;
    QMap<int, QLabel *> internalFault2Lamps;
    QMap<int, QCheckBox *> warningShieldBoxes1;
    QMap<int, QCheckBox *> faultShieldBoxes1;
    QMap<int, QCheckBox *> faultLockBoxes1;
    QMap<int, QCheckBox *> warningShieldBoxes2;
    QMap<int, QCheckBox *> faultShieldBoxes2;
    QMap<int, QCheckBox *> faultLockBoxes2;
    // 0 a checked mask box, 1 an unchecked one.
    QMap<int, QString> checkBoxStyles;
    QTimer *titleTimer = nullptr;

    QStandardItemModel *historyModel = nullptr;
    int historyCount = 0;
    QString lastTroubleCode;
    QMap<int, QColor> historyRowColours;

    Ui::AlarmMainWindow *ui = nullptr;

    // The text an LCD of this window shows: QLCDNumber keeps no readable
    // copy of a displayed text, only its decimal value.
    static QString lcdText(const QLCDNumber *lcd);

    // The lamps and LCD of a `showFaultLamps` kind; the boxes and LCD of a
    // configuration word (0-5 in the order 122C ... 1247).
    const QMap<int, QLabel *> *lampsOf(int kind) const;
    QLCDNumber *lampLcd(int kind) const;
    const QMap<int, QCheckBox *> *boxesOf(int maskWord) const;
    QLCDNumber *maskLcd(int maskWord) const;

    // Clicks of one configuration word not yet finished, oldest first. Only
    // the oldest is in the hub's command queue; the next one is computed
    // from the word the oldest leaves on the drive and queued when it ends.
    struct MaskClick {
        int bit = 0;
        bool checked = false;
    };
    struct MaskWrites {
        QList<MaskClick> clicks;
        int commandId = 0; // of clicks.first() in the command queue
        quint16 driveWord = 0; // what the drive holds, as far as known
        bool acknowledged = false; // a click of this run reached the drive
        QString textBefore; // the cell's text when the run began
    };
    MaskWrites maskWrites[alarmwords::MaskWordCount];

public slots:
    void on_pushButton_17_clicked(); // Refresh
    void set_timer1();
    void on_checkBox_clicked(bool checked);
    void on_checkBox_2_clicked(bool checked);
    void on_checkBox_3_clicked(bool checked);
    void on_checkBox_4_clicked(bool checked);
    void on_checkBox_5_clicked(bool checked);
    void on_checkBox_6_clicked(bool checked);
    void on_checkBox_7_clicked(bool checked);
    void on_checkBox_8_clicked(bool checked);
    void on_checkBox_9_clicked(bool checked);
    void on_checkBox_10_clicked(bool checked);
    void on_checkBox_11_clicked(bool checked);
    void on_checkBox_12_clicked(bool checked);
    void on_checkBox_13_clicked(bool checked);
    void on_checkBox_14_clicked(bool checked);
    void on_checkBox_15_clicked(bool checked);
    void on_checkBox_16_clicked(bool checked);
    void on_checkBox_17_clicked(bool checked);
    void on_checkBox_18_clicked(bool checked);
    void on_checkBox_19_clicked(bool checked);
    void on_checkBox_20_clicked(bool checked);
    void on_checkBox_21_clicked(bool checked);
    void on_checkBox_22_clicked(bool checked);
    void on_checkBox_23_clicked(bool checked);
    void on_checkBox_24_clicked(bool checked);
    void on_checkBox_25_clicked(bool checked);
    void on_checkBox_26_clicked(bool checked);
    void on_checkBox_27_clicked(bool checked);
    void on_checkBox_28_clicked(bool checked);
    void on_checkBox_29_clicked(bool checked);
    void on_checkBox_30_clicked(bool checked);
    void on_checkBox_31_clicked(bool checked);
    void on_checkBox_32_clicked(bool checked);
    void on_checkBox_33_clicked(bool checked);
    void on_checkBox_34_clicked(bool checked);
    void on_checkBox_35_clicked(bool checked);
    void on_checkBox_36_clicked(bool checked);
    void on_checkBox_37_clicked(bool checked);
    void on_checkBox_38_clicked(bool checked);
    void on_checkBox_39_clicked(bool checked);
    void on_checkBox_40_clicked(bool checked);
    void on_checkBox_41_clicked(bool checked);
    void on_checkBox_42_clicked(bool checked);
    void on_checkBox_43_clicked(bool checked);
    void on_checkBox_44_clicked(bool checked);
    void on_checkBox_45_clicked(bool checked);
    void on_checkBox_46_clicked(bool checked);
    void on_checkBox_47_clicked(bool checked);
    void on_checkBox_48_clicked(bool checked);
    void on_pushButton_18_clicked(); // Close
    void on_pushButton_19_clicked(); // Clear
    void on_pushButton_20_clicked(); // Save
    void on_checkBox_68_clicked(bool checked);
    void on_checkBox_52_clicked(bool checked);
    void on_checkBox_53_clicked(bool checked);
    void on_checkBox_54_clicked(bool checked);
    void on_checkBox_55_clicked(bool checked);
    void on_checkBox_56_clicked(bool checked);
    void on_checkBox_57_clicked(bool checked);
    void on_checkBox_58_clicked(bool checked);
    void on_checkBox_59_clicked(bool checked);
    void on_checkBox_60_clicked(bool checked);
    void on_checkBox_61_clicked(bool checked);
    void on_checkBox_62_clicked(bool checked);
    void on_checkBox_63_clicked(bool checked);
    void on_checkBox_64_clicked(bool checked);
    void on_checkBox_65_clicked(bool checked);
    void on_checkBox_66_clicked(bool checked);
    void on_checkBox_69_clicked(bool checked);
    void on_checkBox_70_clicked(bool checked);
    void on_checkBox_71_clicked(bool checked);
    void on_checkBox_72_clicked(bool checked);
    void on_checkBox_73_clicked(bool checked);
    void on_checkBox_74_clicked(bool checked);
    void on_checkBox_75_clicked(bool checked);
    void on_checkBox_76_clicked(bool checked);
    void on_checkBox_77_clicked(bool checked);
    void on_checkBox_78_clicked(bool checked);
    void on_checkBox_79_clicked(bool checked);
    void on_checkBox_80_clicked(bool checked);
    void on_checkBox_81_clicked(bool checked);
    void on_checkBox_82_clicked(bool checked);
    void on_checkBox_83_clicked(bool checked);
    void on_checkBox_84_clicked(bool checked);
    void on_checkBox_86_clicked(bool checked);
    void on_checkBox_87_clicked(bool checked);
    void on_checkBox_88_clicked(bool checked);
    void on_checkBox_89_clicked(bool checked);
    void on_checkBox_90_clicked(bool checked);
    void on_checkBox_91_clicked(bool checked);
    void on_checkBox_92_clicked(bool checked);
    void on_checkBox_93_clicked(bool checked);
    void on_checkBox_94_clicked(bool checked);
    void on_checkBox_95_clicked(bool checked);
    void on_checkBox_96_clicked(bool checked);
    void on_checkBox_97_clicked(bool checked);
    void on_checkBox_98_clicked(bool checked);
    void on_checkBox_99_clicked(bool checked);
    void on_checkBox_100_clicked(bool checked);
    void on_checkBox_101_clicked(bool checked);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow *hub() const;
    static void showOnLcd(QLCDNumber *lcd, const QString &text);
    void resetHistoryModel();
    // The boxes of one word from a value text; a word whose table row is
    // missing is left alone.
    void showMaskWord(int maskWord, const QString &text);
    void maskBoxClicked(int maskWord, int bit, bool checked);
    void putBack(QCheckBox *box, bool checked);
    void sendNextMaskWrite(int maskWord);
    void maskWriteFinished(int id, bool acknowledged);
    // Cell and LCD show the word the pending clicks will leave (or, when none
    // is left and none reached the drive, the text they held before).
    void showExpectedWord(int maskWord);
    // The word the drive holds with the pending clicks applied.
    quint16 expectedWord(int maskWord) const;
};
