#pragma once

#include "link/serialsettings.h"

#include <QDialog>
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
