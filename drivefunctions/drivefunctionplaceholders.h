#pragma once

#include "app/placeholder.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QMainWindow>
#include <QMap>
#include <QTimer>
#include <QWidget>

// The drive function dialogs (not built yet).

class operationModeDialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit operationModeDialog(QWidget *parent = nullptr);
    int resetModeTexts()
    {
        record(QStringLiteral("resetModeTexts()"));
        return 0;
    }
    QMap<int, QString> modeNames;
signals:
    void emitSignal2(int flag);
public slots:
    void recSignal2(int mode, int flag2, int flag3)
    {
        record(QStringLiteral("recSignal2(%1,%2,%3)").arg(mode).arg(flag2).arg(flag3));
    }
    // The write button of the chosen operating mode.
    void on_pushButton_clicked() { record(QStringLiteral("on_pushButton_clicked()")); }
};

class DixDoxConfigDialog : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit DixDoxConfigDialog(QWidget *parent = nullptr);
    void showDiEnableActive(bool active)
    {
        record(QStringLiteral("showDiEnableActive(%1)").arg(active));
    }

    // Live states: the real DI/DO lamps from the table values of 1301 and
    // 1302, and the software-command boxes from the eight hex digits of 100B
    // and 100C. The title timer restores the plain title after a reported
    // success.
    void showRealIoStatus() { record(QStringLiteral("showRealIoStatus()")); }
    void showDiDoCommandState(const QString &commands)
    {
        record(QStringLiteral("showDiDoCommandState(%1)").arg(commands));
    }
    // ---- What the monitor's DI/DO opener and scope hub use ------------------
    static QString plainTitle() { return QStringLiteral("DI/DO configuration"); }
    // Text colours of a cleared and of a set software-command box.
    QString plainStyle = QStringLiteral("color: rgb(0, 0, 51);");
    QString activeStyle = QStringLiteral("color: rgb(46,138,46);");
    // 1000 ms; restores the plain title after a temporary one.
    QTimer *titleTimer = nullptr;

    // ---- What the oscilloscope's "Curve test" box uses ------------------------
    // The software-command boxes of 100C by bit; bit 15 is checkBox_29.
    QMap<int, QCheckBox *> commandBoxes;
    // Sets (on) or clears the bit of the table word of address "100B" or
    // "100C" (four hex digits, from the cell's register value), puts the new
    // word into the cell and queues its write in the hub's command queue.
    // Returns the command's id, 0 when nothing was queued (unknown address,
    // bit outside 0-15, or the row missing, which a message names).
    int setSoftwareCommandBit(bool on, int bit, const QString &address);
signals:
    void emitSignal_DI_DO(int kind, const QString &addresses, const QString &values);
public slots:
    // The 16 function words of 1230-123F and the words of 100B and 100C.
    void recSignal_to_dixDoxConfig(const QString &functions, const QString &commands)
    {
        record(QStringLiteral("recSignal_to_dixDoxConfig(%1,%2)").arg(functions, commands));
    }
    void set_timer1();
};
