/*
 * Two dialogs whose slots mostly just pass a text of each call to record(), with working code
 * where other windows need it. The mode dialog fills its name map, and the DI/DO dialog can change
 * one bit of a software-command word. Such a change finds the hub through the chain of parents,
 * edits the word in the table cell and queues the same word for the drive.
 */
#include "drivefunctions/drivefunctionplaceholders.h"

#include "app/dialogseam.h"
#include "app/mainmainwindow.h"
#include "monitor/mainwindow1.h"
#include "paramtable/mainwindow.h"
#include "paramtable/parametercells.h"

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
    // A box that is never shown, so that commandBoxes has an entry for bit 15 without a built
    // form.
    auto *curveTestBox = new QCheckBox(this);
    curveTestBox->setObjectName(QStringLiteral("checkBox_29"));
    curveTestBox->hide();
    commandBoxes.insert(15, curveTestBox);
}

int DixDoxConfigDialog::setSoftwareCommandBit(bool on, int bit, const QString &address)
{
    // A bad bit or address ends here without a message; only a missing row is reported to the
    // user.
    if (bit < 0 || bit > 15
        || (address != QLatin1String("100B") && address != QLatin1String("100C")))
        return 0;
    // The shell moves the dialog into an MDI sub-window: its creator is
    // further up.
    MainWindow1 *monitor = nullptr;
    for (QObject *o = parent(); o && !monitor; o = o->parent()) {
        monitor = qobject_cast<MainWindow1 *>(o);
        if (auto *shell = qobject_cast<MainMainWindow *>(o))
            monitor = shell->mainWindow1;
    }
    MainWindow *hub = monitor ? monitor->paraTableWindow : nullptr;
    if (!hub)
        return 0;
    QStandardItemModel *model = hub->modelOf(address);
    const int row = hub->rowOf(address);
    QStandardItem *cell = model ? model->item(row, 2) : nullptr;
    const std::optional<quint32> word = paramcells::rowRegisterValue(model, row);
    if (!cell || !word) {
        dialogs::critical(this, QStringLiteral("error"),
                          QStringLiteral("Parameter %1 is not in the parameter table; nothing was "
                                         "sent to the drive.")
                              .arg(address));
        return 0;
    }
    // The other 15 bits keep their state: with 0005 in the cell, setting bit 1 gives 0007 and
    // clearing bit 0 gives 0004.
    const quint16 mask = quint16(1u << bit);
    const quint16 next = on ? quint16(*word | mask) : quint16(*word & ~mask);
    paramcells::setRegisterValue(
        cell, QStringLiteral("%1").arg(next, 4, 16, QLatin1Char('0')).toUpper(), next);
    return hub->enqueueCommand(1, quint16(address.toUInt(nullptr, 16)), next);
}

void DixDoxConfigDialog::set_timer1()
{
    // The timer is not single-shot, so without the stop it would fire again every second.
    titleTimer->stop();
    setWindowTitle(plainTitle());
}
