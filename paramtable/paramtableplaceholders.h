#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QStyledItemDelegate>

#include "paramtable/initreadtablewindow.h"
#include "paramtable/readonlyparatablemainwindow.h"

class MainWindow1;

// Parameter-table windows and editors not built yet.

class loginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit loginDialog(QWidget *parent = nullptr) : QDialog(parent) {}
signals:
    void emitIsLogin(bool signedIn);
};

class EditDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit EditDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
};

class SpinDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SpinDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
};
