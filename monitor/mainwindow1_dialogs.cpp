// The two drive-function dialogs the monitor owns, opened loaded with the
// drive's settings from the parameter table.
#include "monitor/mainwindow1.h"

#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "monitor/hubrules.h"
#include "hub/linkguards.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QStandardItem>
#include <QTimer>

void MainWindow1::connectDialogLoaders()
{
    connect(
        this, &MainWindow1::emitSignal2, operationModeDialog, &::operationModeDialog::recSignal2);
    // The DI/DO dialog's loader is connected when the dialog is built.
}

void MainWindow1::on_pushButton_37_clicked()
{
    if (!paraTableWindow || linkguards::checkLink(*paraTableWindow) != 0)
        return;
    MainWindow *hub = paraTableWindow;
    const QString address = QStringLiteral("100A");
    hubrules::OperationMode mode;
    if (hub->descriptionMode) {
        const QStandardItem *direction = hub->valueItem(address, 3);
        mode = hubrules::operationModeOfDescriptions(
            hub->valueText(address), direction ? direction->text() : QString());
    } else {
        // The register value kept beside the text; a missing row gives 0.
        const std::optional<quint32> word
            = paramcells::rowRegisterValue(hub->modelOf(address), hub->rowOf(address));
        mode = hubrules::operationModeOfWord(word.value_or(0));
    }
    emit emitSignal2(mode.mode, mode.direction, 0);
    operationModeDialog->show();
}

void MainWindow1::on_pushButton_36_clicked()
{
    if (!paraTableWindow || !dixDoxConfigDialog)
        return;
    DixDoxConfigDialog *dialog = dixDoxConfigDialog;
    if (linkguards::checkLink(*paraTableWindow) != 0) {
        // The notice is shown; the dialog opens with what it holds.
        if (dialog->isHidden())
            dialog->show();
        if (!dialog->isActiveWindow())
            dialog->activateWindow();
        showToolWindow(1, dialog);
        return;
    }
    // The words kept beside the cells' texts, four digits each, so a
    // description or a missing row never shifts the words after it.
    auto word = [this](const QString &address) {
        return hubrules::registerWordText(paramcells::rowRegisterValue(
            paraTableWindow->modelOf(address), paraTableWindow->rowOf(address)));
    };
    QString functions;
    for (const QString &address : hubrules::diDoFunctionAddresses())
        functions += word(address);
    const QString commands = word(QStringLiteral("100B")) + word(QStringLiteral("100C"));
    emit emitSignal_to_dixDoxConfig(functions, commands);
    showToolWindow(1, dialog);
    dialog->setWindowTitle(DixDoxConfigDialog::plainTitle() + QString(50, QLatin1Char(' '))
        + QStringLiteral("Refresh success"));
    if (!dialog->titleTimer->isActive())
        dialog->titleTimer->start();
}
