#pragma once

#include "app/placeholder.h"

#include <QDialog>

// The set-up wizard's dialogs not built yet. The wizard window itself is
// wizard/wizardmainwindow.h, included at the end for the callers that know
// this header.

class Wizard_CAN_Dialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit Wizard_CAN_Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
    // Which settings "Ok" writes: 0 custom CAN, 1 CANopen; set by the opener.
    int mode = 0;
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

class InitParaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InitParaDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

#include "wizard/initpataconfigmotordialog.h"
#include "wizard/wizardtestdialog.h"
#include "wizard/wizardmainwindow.h"
