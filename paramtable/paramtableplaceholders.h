#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QStyledItemDelegate>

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

class InitReadTableWindow : public QWidget
{
    Q_OBJECT
public:
    InitReadTableWindow(MainWindow1 *owner, QWidget *parent)
        : QWidget(parent, Qt::FramelessWindowHint), m_owner(owner) {}

private:
    MainWindow1 *m_owner;
};

class ReadOnlyParaTableMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    ReadOnlyParaTableMainWindow(MainWindow1 *owner, QWidget *parent)
        : QMainWindow(parent), m_owner(owner)
    {
        setWindowTitle(QStringLiteral("Read-only parameter table"));
    }
    void showParameterModel() {}
    void formatReadOnlyColumns() {}

private:
    MainWindow1 *m_owner;
};
