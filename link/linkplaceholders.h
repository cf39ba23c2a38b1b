#pragma once

#include "link/serialsettings.h"

#include <QDialog>
#include <QThread>
#include <QWidget>

class MainWindow;

// Link-settings windows (not built yet).

class settingDialog : public QDialog
{
    Q_OBJECT
public:
    settingDialog(MainWindow *hub, QWidget *parent = nullptr) : QDialog(parent), m_hub(hub) {}
    SettingsRecord currentSettings() const { return settings; }
    // Until the dialog is built its record is filled by whoever opens the link.
    SettingsRecord settings;

private:
    MainWindow *m_hub;
};

class ComConfigForm : public QWidget
{
    Q_OBJECT
public:
    explicit ComConfigForm(QWidget *parent = nullptr) : QWidget(parent) {}
};

class ComConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ComConfigDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class CANConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CANConfigDialog(MainWindow *parent);
};

// The CAN link is not used: the thread exists for the oscilloscope's stop
// button and never emits.
class CanThread : public QThread
{
    Q_OBJECT
public:
    explicit CanThread(MainWindow *parent);
signals:
    void emit_to_read_return_data(int channel, int value);

protected:
    void run() override {}
};
