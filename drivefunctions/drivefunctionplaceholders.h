#pragma once

#include "app/placeholder.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"

#include <QDialog>
#include <QMainWindow>
#include <QMap>
#include <QTimer>
#include <QWidget>

// The drive function dialogs (not built yet).

class DischargeForm : public QWidget, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit DischargeForm(QWidget *parent = nullptr) : QWidget(parent) {}
    void loadDischargeSettings(int) { record(QStringLiteral("loadDischargeSettings()")); }
    // 0 stops the refresh, 1 starts it (showing the form), 2 shows the form.
    void controlDischargeView(int mode)
    {
        record(QStringLiteral("controlDischargeView(%1)").arg(mode));
    }
};


class ain0_1configDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ain0_1configDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class Directi_pulseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit Directi_pulseDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class PwmInputDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PwmInputDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class SetUSB_RS422_485Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit SetUSB_RS422_485Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class VoltageDetectConfigDialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit VoltageDetectConfigDialog(QWidget *parent = nullptr) : QDialog(parent) {}
    // Fills the spin boxes from the table values of 1298 and 1299.
    void loadVoltageDetectSettings(int mode)
    {
        record(QStringLiteral("loadVoltageDetectSettings(%1)").arg(mode));
    }
};
