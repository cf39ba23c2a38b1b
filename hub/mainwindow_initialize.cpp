// "&Initialize": the table is reloaded from the initial parameter set the
// engineer chooses for the drive model, and downloaded into the drive when
// the engineer agrees, through the table download job.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "table/grouptree.h"
#include "table/workbook.h"
#include "wizard/initpataconfigmotordialog.h"

#include <QFileInfo>

namespace
{

// A workbook the table can be built from: readable, every sheet with the
// table headers. Checked before the current table is given up.
bool loadableTable(const QString &path, QString *why)
{
    WorkbookReader reader;
    if (!reader.open(path)) {
        *why = reader.errorString();
        return false;
    }
    for (int i = 0; i < reader.sheetCount(); ++i) {
        if (!reader.selectSheet(i) || !grouptree::hasTableHeaders(reader)) {
            *why = grouptree::headerMismatchText();
            return false;
        }
    }
    return reader.sheetCount() > 0;
}

} // namespace

void MainWindow::initializeActionClick()
{
    if (descriptionMode) {
        dialogs::warning(this, QStringLiteral("警告"),
            QStringLiteral("当前选中显示--设定值说明复选框，\n请取消该复选框后重试！"));
        return;
    }
    if (linkguards::checkTableBusy(*this) != 0)
        return;
    initSetDialog->confirmed = false;
    initSetDialog->buildInitChoices();
    dialogs::exec(initSetDialog);
    if (!initSetDialog->confirmed)
        return;

    if (!QFileInfo(initWorkbookPath).isFile()) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("Parameter table file for initialization does not exist,\n please "
                           "check and try again"));
        return;
    }
    QString why;
    if (!loadableTable(initWorkbookPath, &why)) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("The initialization parameter table %1 cannot be loaded; the current "
                           "table stays.\n%2")
                .arg(initWorkbookPath, why));
        return;
    }
    // The chooser ran its own event loop: a job may have started meanwhile.
    if (linkguards::checkTableBusy(*this) != 0)
        return;

    tableWorkbookPath = initWorkbookPath;
    setupTreeView();
    loadStartupTable();
    highlightTreeItem();
    rebuildReadOnlyModel();
    ui->m_tableView->setModel(groupModels.value(0, nullptr));
    currentIndex = 0;

    const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("Tips"),
        QStringLiteral(
            "Do you want to download the initialization parameter table to the inside of the "
            "drive?"),
        { QStringLiteral("YES"), QStringLiteral("NO") });
    if (answer != 0)
        return;
    startDownloadOf(initWorkbookPath);
}
