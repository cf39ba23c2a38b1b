#pragma once

#include "app/placeholder.h"
#include "fieldbus/canopenmappingmainwindow.h"

#include <QDialog>
#include <QMainWindow>

// The fieldbus windows not built yet; the CANopen mapping window is real.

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
