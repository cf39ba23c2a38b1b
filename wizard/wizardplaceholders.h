#pragma once

#include "app/placeholder.h"

#include <QDialog>
#include <QMainWindow>

// The set-up wizard and its dialogs (not built yet).

class Wizard1Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Wizard1Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class WizardTestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WizardTestDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class WizardMainWindow : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit WizardMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {})
        : QMainWindow(parent, flags), creator(parent) {}
    void showSavedNotice(int kind) { record(QStringLiteral("showSavedNotice(%1)").arg(kind)); }
    // The program-wide writer of one parameter by its address text; built
    // for real in wizard/singleparameterwriter.cpp. Returns the write's id
    // (the hub's writeQueue reports it in writeFinished), 0 when refused.
    int writeParaByAddress(const QString &address, const QString &value);
    // Shows the start page; the shell calls it before showing the hidden wizard.
    void prepareForShow() { record(QStringLiteral("prepareForShow()")); }
    // A live value for the wizard's monitor fields: 0 current, 1 speed,
    // 2 Real Fault 1 word, 3 position feedback.
    void updateMonitorField(int kind, const QString &text)
    {
        record(QStringLiteral("updateMonitorField(%1,%2)").arg(kind).arg(text));
    }
    Wizard1Dialog *savedNoticeDialog = nullptr;
    WizardTestDialog *testResultDialog = nullptr;

    // The parameter-table hub that created the wizard. Kept apart from the
    // parent widget: the shell moves the wizard into an MDI sub-window,
    // which then becomes its parent.
    QWidget *creator = nullptr;
};

class Wizard_CAN_Dialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit Wizard_CAN_Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
    void loadCanSettings(int item, int sub, int value)
    {
        record(QStringLiteral("loadCanSettings(%1,%2,%3)").arg(item).arg(sub).arg(value));
    }
};

class Wizard_can2Dialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit Wizard_can2Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class ComOutTestDialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit ComOutTestDialog(QWidget *parent = nullptr) : QDialog(parent) {}
    void loadTimeoutSettings(int skip) { record(QStringLiteral("loadTimeoutSettings(%1)").arg(skip)); }
};

class RS485BaseParaDialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit RS485BaseParaDialog(QWidget *parent = nullptr) : QDialog(parent) {}
    void loadRs485Settings(qint16 packed, int customBaud, quint16 baudIndex, quint16 modbusMode,
                           quint16 nodeId)
    {
        record(QStringLiteral("loadRs485Settings(%1,%2,%3,%4,%5)")
                   .arg(packed).arg(customBaud).arg(baudIndex).arg(modbusMode).arg(nodeId));
    }
};

class InitPataConfigMotorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InitPataConfigMotorDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class InitParaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InitParaDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};
