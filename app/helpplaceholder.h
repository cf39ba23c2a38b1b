#pragma once

#include <QMainWindow>

// The help window (not built yet): MDI sub-window 5.
class HelpMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HelpMainWindow(QWidget *parent = nullptr) : QMainWindow(parent)
    {
        setWindowTitle(QStringLiteral("Help"));
    }
};
