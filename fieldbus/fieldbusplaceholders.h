#pragma once

#include "app/placeholder.h"
#include "fieldbus/activecanopendialog.h"
#include "fieldbus/canopenmappingmainwindow.h"

#include <QMainWindow>

// The EtherCAT mapping window (not built yet); the CANopen mapping window
// and the activation dialog are real.

class ECAT_PAO_MAPMainWindow : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit ECAT_PAO_MAPMainWindow(QWidget *parent = nullptr) : QMainWindow(parent) {}
    // Refreshes the mapping fields from the parameter table (no drive traffic).
    void loadEcatMapping() { record(QStringLiteral("loadEcatMapping()")); }
};
