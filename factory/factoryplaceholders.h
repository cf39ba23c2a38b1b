#pragma once

#include <QDialog>
#include <QMainWindow>

#include "factory/intelligenttoolmainwindow.h"
#include "factory/test1dialog.h"
#include "factory/versionnumberwritemainwindow.h"

// The factory and test tools (not built yet).







class NJ_ProductDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NJ_ProductDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};
