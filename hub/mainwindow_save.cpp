// Saving the parameter table to a workbook the user names.
#include "hub/mainwindow.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "table/tablesave.h"
#include "table/workbook.h"

#include <QFileInfo>

void MainWindow::saveActionClick()
{
    if (linkguards::checkTableBusy(*this) != 0)
        return;
    // A table whose last read did not give every row holds values that may
    // not be the drive's: saved unasked, they would later be downloaded as
    // if they were.
    if (tableStale()) {
        const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("Save"),
            QStringLiteral("The parameter table was not read completely from the drive, so some "
                           "of its values may not be the drive's. Save it anyway?"),
            { QStringLiteral("YES"), QStringLiteral("NO") });
        // Closing the box saves nothing, as "NO" does.
        if (answer != 0)
            return;
    }
    saveTableWorkbook();
}

void MainWindow::saveTableWorkbook()
{
    QString path = dialogs::saveFileName(nullptr, QStringLiteral("Save as xlsx/xlx 文件"),
        QString(), QStringLiteral("Excel Files(*.xlsx);; Excel Files (*.xls)"));
    if (path.isEmpty())
        return;
    // The file dialog does not add the filter's extension on every desktop;
    // without one the saved table would not be offered again as a workbook.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");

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
