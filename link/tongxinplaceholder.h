#pragma once

#include <QMainWindow>

// The communication-mode window (not built yet): MDI sub-window 4.
class TongxinMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit TongxinMainWindow(QWidget *parent = nullptr) : QMainWindow(parent)
    {
        setWindowTitle(QStringLiteral("Communication"));
    }

    // 0 once a link is opened, 2 when the link is lost; nothing reads it.
    int choiceState = 0;
};
