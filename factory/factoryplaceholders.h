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

class VersionNumberWriteMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit VersionNumberWriteMainWindow(QWidget *parent = nullptr) : QMainWindow(parent) {}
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
