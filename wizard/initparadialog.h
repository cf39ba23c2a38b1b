#pragma once

#include <QDialog>

// The model initialisation dialog the hub keeps but never shows: no path of
// the program opens it.
class InitParaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InitParaDialog(QWidget *parent = nullptr) : QDialog(parent) { }
};
