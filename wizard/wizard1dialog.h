#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The wizard's notice after a successful power-off save (EEPROM save).
class Wizard1Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Wizard1Dialog(QWidget *parent = nullptr);
    QLabel *label = nullptr;
    QPushButton *pushButton = nullptr;
};
