#pragma once

#include "app/placeholder.h"

#include <QMainWindow>
#include <QPointF>
#include <QVector>

class MainWindow;
class InitReadTableWindow;
class ReadOnlyParaTableMainWindow;
class operationModeDialog;
class DixDoxConfigDialog;

// The monitor window as far as the parameter-table hub needs it; the window
// itself (lamps, gauges, set-points) is built later.
class MainWindow1 : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    // The load type of the drive family chosen at start-up reaches the hub
    // through here: 2 selects the EtherCAT workbook.
    MainWindow1(QWidget *parent, const QString &tableFileName, unsigned loadType = 0);

    unsigned startupLoadType() const { return m_loadType; }

    int tableReadRequest = 2;
    QVector<QPointF> scopePoints[12];
    int scopePointCount = 0;

    MainWindow *paraTableWindow = nullptr;
    InitReadTableWindow *initReadTableWindow = nullptr;
    ReadOnlyParaTableMainWindow *readOnlyTableWindow = nullptr;
    ::operationModeDialog *operationModeDialog = nullptr;
    DixDoxConfigDialog *dixDoxConfigDialog = nullptr;

    void setScopeReadButton(int which) { record(QStringLiteral("setScopeReadButton(%1)").arg(which)); }
    void resetScopePoints() { record(QStringLiteral("resetScopePoints()")); }
    void updateScopeProgress(int which) { record(QStringLiteral("updateScopeProgress(%1)").arg(which)); }

public slots:
    void recSignal(int flag) { record(QStringLiteral("recSignal(%1)").arg(flag)); }
    void recSignals(const QString &text, int kind)
    {
        record(QStringLiteral("recSignals(%1,%2)").arg(text).arg(kind));
    }

private:
    unsigned m_loadType;
};
