// The fault history: one row per change of Real Fault 1 to a non-zero code,
// Clear, and the export to a workbook.
#include "alarms/alarmmainwindow.h"

#include "alarms/historyworkbook.h"
#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "hub/mainwindow.h"
#include "table/workbook.h"

#include "ui_alarmmainwindow.h"

#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace
{

QFont boldFont(int points)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

} // namespace

void AlarmMainWindow::resetHistoryModel()
{
    historyModel->clear();
    historyCount = 0;
    historyModel->setColumnCount(3);
    const char *const headers[3] = { "number", "Trouble code", "time" };
    for (int c = 0; c < 3; ++c) {
        auto *item = new QStandardItem(QLatin1String(headers[c]));
        item->setFont(boldFont(12));
        historyModel->setHorizontalHeaderItem(c, item);
    }
    ui->tableView->setModel(historyModel);
    ui->tableView->setColumnWidth(0, 150);
    ui->tableView->setColumnWidth(1, 150);
    ui->tableView->setColumnWidth(2, 250);
    // Room for the three columns side by side, so no text of a row is cut.
    QTableView *view = ui->tableView;
    view->setMinimumWidth(150 + 150 + 250 + view->verticalHeader()->sizeHint().width()
        + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width());
    lastTroubleCode = QStringLiteral("0000");
}

void AlarmMainWindow::onTroubleCode(const QString &code)
{
    // Compared as text: a steady fault gives one row however often it is
    // polled, and a return of the same code after "0000" gives another.
    if (code == QLatin1String("0000")) {
        lastTroubleCode = code;
        return;
    }
    if (code == lastTroubleCode)
        return;
    lastTroubleCode = code;
    appendFaultHistory(code);
}

void AlarmMainWindow::appendFaultHistory(const QString &code)
{
    const QString texts[3] = { QString::number(historyCount), code,
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")) };
    for (int c = 0; c < 3; ++c) {
        auto *item = new QStandardItem(texts[c]);
        item->setFont(boldFont(11));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        historyModel->setItem(historyCount, c, item);
    }
    historyModel->setVerticalHeaderItem(historyCount, new QStandardItem(QString()));
    ++historyCount;
}

void AlarmMainWindow::on_pushButton_19_clicked()
{
    resetHistoryModel();
}

void AlarmMainWindow::on_pushButton_20_clicked()
{
    // Refused while the link is abnormal, although the export does not use it.
    MainWindow *h = hub();
    if (!h || linkguards::checkLink(*h) != 0)
        return;
    // The name is used as chosen: no extension added, .xlsx content always.
    const QString path = dialogs::saveFileName(nullptr, QStringLiteral("另存为 xlsx/xlx 文件"),
        QString(), QStringLiteral("Excel Files(*.xlsx);; Excel Files (*.xls)"));
    if (path.isEmpty())
        return;
    WorkbookWriter workbook;
    historyworkbook::write(*historyModel, historyRowColours.value(0), workbook);
    // The writer replaces the file only once the new one is complete, so a
    // failed export leaves an existing file as it was.
    if (!workbook.saveAs(path)) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("The alarm history was not saved.\n") + workbook.errorString());
        return;
    }
    dialogs::information(this, QStringLiteral("保存成功"), QStringLiteral("已成功保存表格数据！"));
}
