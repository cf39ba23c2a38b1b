#pragma once

#include <QThread>

class MainWindow;

// The worker of a CAN link. The program opens no CAN link, so the thread
// does no work and never emits; it exists for the oscilloscope's stop button
// (quit) and for the hub's connection to its sample slot.
class CanThread : public QThread
{
    Q_OBJECT
public:
    explicit CanThread(MainWindow *parent);

    MainWindow *hub = nullptr;

signals:
    void emit_to_read_return_data(int channel, int value);

protected:
    void run() override { }
};
