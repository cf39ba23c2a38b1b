#pragma once

#include "app/placeholder.h"

#include <QDialog>
#include <QMainWindow>

// The fieldbus mapping windows (not built yet).

class CanopenMappingMainWindow : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit CanopenMappingMainWindow(QWidget *parent = nullptr) : QMainWindow(parent) {}
    void loadCanopenMapping() { record(QStringLiteral("loadCanopenMapping()")); }
};

class ECAT_PAO_MAPMainWindow : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit ECAT_PAO_MAPMainWindow(QWidget *parent = nullptr) : QMainWindow(parent) {}
    // Refreshes the mapping fields from the parameter table (no drive traffic).
    void loadEcatMapping() { record(QStringLiteral("loadEcatMapping()")); }
};

class ActiveCanopenDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ActiveCanopenDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};
