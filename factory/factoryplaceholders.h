#pragma once

#include <QDialog>
#include <QMainWindow>

// The factory and test tools (not built yet).

class IntelligenttoolMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit IntelligenttoolMainWindow(QWidget *parent = nullptr) : QMainWindow(parent) {}
};

struct PendingWrite;

// Until the window is built: its one way to the drive. A version register
// goes through the hub's write queue like every other write (the window
// once filled the hub's pendingWrite and ran its job, which sends only what
// the queue holds, so nothing reached the drive).
class VersionNumberWriteMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit VersionNumberWriteMainWindow(QWidget *parent = nullptr)
        : QMainWindow(parent), creator(parent) {}

    // Queues the write (kind 1: function 6, kind 2: function 16 of two
    // registers) through the hub that made this window; the write's id in
    // the queue's writeFinished signal, 0 when there is no hub.
    int writeVersionRegister(const PendingWrite &write);

    // The hub that made the window: the shell later reparents it into its
    // MDI area, so its parent is no longer the hub.
    QWidget *creator = nullptr;
};

class Test1Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Test1Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

class NJ_ProductDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NJ_ProductDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};
