#include "drivefunctions/drivefunctionplaceholders.h"

operationModeDialog::operationModeDialog(QWidget *parent) : QDialog(parent)
{
    const char *names[] = {"Position loop", "Speed loop",  "Current loop",
                           "Retain",        "Retain",      "Retain",
                           "Test current loop(internal)", "Electric angle to zero(internal)"};
    for (int i = 0; i < 8; ++i)
        modeNames.insert(i, QString::fromLatin1(names[i]));
}

DixDoxConfigDialog::DixDoxConfigDialog(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(plainTitle());
    titleTimer = new QTimer(this);
    titleTimer->setInterval(1000);
    connect(titleTimer, &QTimer::timeout, this, &DixDoxConfigDialog::set_timer1);
}

void DixDoxConfigDialog::set_timer1()
{
    titleTimer->stop();
    setWindowTitle(plainTitle());
}
