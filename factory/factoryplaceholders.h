#pragma once

#include <QDialog>
#include <QMainWindow>

#include "factory/intelligenttoolmainwindow.h"
#include "factory/versionnumberwritemainwindow.h"

// The factory and test tools (not built yet).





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
