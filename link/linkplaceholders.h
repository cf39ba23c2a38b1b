#pragma once

#include "link/serialsettings.h"

#include <QDialog>
#include <QThread>
#include <QWidget>

class MainWindow;

// Link-settings windows (not built yet).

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
