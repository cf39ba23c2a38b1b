/*
 * Shows a message panel that closes itself: showOver() places it and sets the text, showBriefly()
 * shows it and starts the timer, and setTimer1() ends both.
 */
#include "app/informationdialog.h"

#include "ui_informationdialog.h"

#include <QLabel>
#include <QTimer>

InformationDialog::InformationDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::InformationDialog)
{
    ui->setupUi(this);
    // No window type: the dialog is a panel inside its owner, not a window.
    setWindowFlags(Qt::CustomizeWindowHint);
    closeTimer = new QTimer(this);
    closeTimer->setInterval(1000);
    connect(closeTimer, &QTimer::timeout, this, &InformationDialog::setTimer1);
    closeTimer->stop();
    labels.insert(0, ui->label);
    setFixedSize(266, 110);
    setStyleSheet(QStringLiteral("background-color: rgb(248,248,255);"));
    raise();
    hide();
}

InformationDialog::~InformationDialog()
{
    delete ui;
}

void InformationDialog::showBriefly()
{
    show();
    if (!closeTimer->isActive())
        closeTimer->start();
}

void InformationDialog::showOver(const QWidget *over, const QString &text)
{
    if (!over)
        return;
    // With `over` at x 100, y 50 and 800 wide, the panel goes to x 360, y 150.
    move(over->x() + over->width() / 2 - 140, over->y() + 100);
    if (QLabel *label = labels.value(0, nullptr)) {
        // Plain text keeps markup characters in a message visible as typed.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
    showBriefly();
}

void InformationDialog::setTimer1()
{
    // The timer repeats, so it must be stopped here; left active, it would make the next
    // showBriefly() skip its start.
    if (closeTimer->isActive())
        closeTimer->stop();
    close();
}

void InformationDialog::on_pushButton_clicked()
{
    close();
}
