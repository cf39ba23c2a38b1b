// Saving the parameter table to a workbook the user names.
#include "paramtable/mainwindow.h"

#include "app/dialogseam.h"
#include "monitor/linkguards.h"
#include "paramtable/tablesave.h"
#include "paramtable/workbook.h"

void MainWindow::saveActionClick()
{
    if (linkguards::checkTableBusy(*this) != 0)
        return;
    saveTableWorkbook();
}

void MainWindow::saveTableWorkbook()
{
    const QString path = dialogs::saveFileName(nullptr, QStringLiteral("Save as xlsx/xlx 文件"),
        QString(), QStringLiteral("Excel Files(*.xlsx);; Excel Files (*.xls)"));
    if (path.isEmpty())
        return;

    WorkbookWriter workbook;
    tablesave::writeTable(groupModels, groupCount, rowColours, workbook);
    // The writer replaces the file only once the new one is complete, so a
    // failed save leaves an existing file as it was.
    if (!workbook.saveAs(path)) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("The table was not saved.\n") + workbook.errorString());
        return;
    }
    dialogs::information(this, QStringLiteral("Save successfully"),
        QStringLiteral("Table data saved successfully!"));
}
