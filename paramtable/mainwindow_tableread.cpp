// The table read: the drive's value of every parameter of the loaded table,
// one row per tick of tableReadTimer, into column 2 of the group models.
#include "paramtable/mainwindow.h"

#include "ui_mainwindow.h"

#include "drivefunctions/drivefunctionplaceholders.h"
#include "monitor/linkguards.h"
#include "monitor/mainwindow1.h"
#include "paramtable/initreadtablewindow.h"
#include "paramtable/parametercells.h"
#include "paramtable/rowwrite.h"
#include "paramtable/valueconversions.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// The button caption doubles as state: on_pushButton_21_clicked compares it with these two texts
// to decide which job to stop. Code that sets the caption must use exactly these strings, or a
// click hides the button and stops nothing.
const QString InterruptReadText = QStringLiteral("Interrupt read");
const QString InterruptDownloadText = QStringLiteral("Interrupt Download");

// A cell without an item reads as empty text, so callers can use the result without a null check.
QString cellText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

// QString::number drops leading zeros (0x1F gives 1f), so the text is padded to four digits. A
// wide value is built by joining two of these, where a missing zero would shift the high half.
QString hex4(std::uint16_t word)
{
    return valueconv::formatHexPadded(QString::number(word, 16), 4);
}

} // namespace

// Counts registers, not rows: ten rows of which three are wide give 13. set_time2 advances the
// progress by the same 2 or 1 per row, so both places must agree on what is wide.
int MainWindow::countTableRegisters() const
{
    int total = 0;
    for (const QStandardItemModel *model : groupModels)
        for (int row = 0; row < model->rowCount(); ++row)
            total += isWideType(cellText(model, row, valueconv::TypeColumn)) ? 2 : 1;
    return total;
}

// Prepares a table read and returns; the rows are read later by set_time2. All refusals come
// before the first change to readingTable and the timers, so a refused start leaves a running poll
// alone.
void MainWindow::recTableModle()
{
    // Ten failures in a row refuse the read, nine do not. An answered read sets the count back to
    // 0.
    if (linkFailureCount > 9) {
        if (owner)
            owner->tableReadRequest = 10;
        reportToUser(1, 1, QStringLiteral("error"),
                     QStringLiteral("Abnormal communication, \nplease check the communication "
                                    "device and try again!"));
        return;
    }
    if (linkguards::checkLinkAndTableBusy(*this) != 0)
        return;

    const int total = countTableRegisters();
    if (groupCount <= 0 || total == 0) {
        // Nothing to read: say so rather than run over a missing model.
        if (owner)
            owner->tableReadRequest = 10;
        reportToUser(1, 1, QStringLiteral("warning"),
                     QStringLiteral("The parameter table is empty: there is nothing to read."));
        return;
    }
    valueconv::planTableRead(groupModels);
    // set_time2 leaves without reading while this is false, so it has to be set before the first
    // tick.
    readingTable = true;

    ui->label_3->setText(QStringLiteral("Read progress:"));
    ui->label_3->show();
    ui->progressBar->show();
    ui->pushButton_21->setText(InterruptReadText);
    ui->pushButton_21->show();

    // The poll uses the same link and the same failure count as the table read, so it rests until
    // finishTableRead starts it again.
    pollTimer->stop();
    tableReadTimer->setInterval(8);
    if (!tableReadTimer->isActive())
        tableReadTimer->start();

    // The bars are full five registers before the end, as users know them.
    progressMaximum = qMax(0, total - 5);
    ui->progressBar->setValue(0);
    // With 13 registers the maximum is 8. With five or fewer it is 0, and the clamp in set_time2
    // then keeps progressCount at 0.
    ui->progressBar->setMaximum(progressMaximum);
    if (owner && owner->initReadTableWindow) {
        QProgressBar *bar = owner->initReadTableWindow->progressBars.value(0);
        bar->setValue(0);
        bar->setMaximum(progressMaximum);
        QPushButton *stop = owner->initReadTableWindow->buttons.value(0);
        stop->setText(QStringLiteral("Stop"));
        stop->setEnabled(true);
        owner->initReadTableWindow->setWindowTitle(QStringLiteral("Update Parameter Table......"));
    }
    // The timer started above delivers its ticks through the event loop, so the cursor is back at
    // group 0, row 0 before the first row is read.
    progressCount = tableReadGroup = tableReadRow = 0;
    if (owner)
        owner->tableReadRequest = 10;
}

// The address is hexadecimal text, so "100A" reads register 0x100A. Text that does not parse, or a
// number above 0xFFFF, returns false without using the link and leaves reply as it was.
bool MainWindow::readTableRow(const QString &address, int count, ReadReply &reply)
{
    bool ok = false;
    const uint reg = address.toUInt(&ok, 16);
    if (!ok || reg > 0xFFFF)
        return false;
    const ExchangeOutcome out = m_driveLink.readRegisters(std::uint16_t(reg), count, serialTimeouts[1]);
    reply = out.reply;
    return out.answered();
}

// Reads one row per tick. The cursor (tableReadGroup, tableReadRow) moves on only after an answer,
// so a failed row is tried again on the next tick.
void MainWindow::set_time2()
{
    if (exchangeInProgress())
        return;
    QCoreApplication::processEvents();
    // Both conditions are tested after the event processing because a handler run there may have
    // begun an exchange, or a click on the interrupt button may have ended the read.
    if (exchangeInProgress() || !readingTable)
        return;

    // Tested before this tick raises the count: starting from 0, ten failed ticks bring it to 10
    // and the eleventh stops the read.
    if (linkFailureCount > 9) {
        tableReadTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        reportLinkError();
        finishTableRead(ReadEnd::Interrupted);
        return;
    }

    // Past the end of a group: on to the next one that has rows.
    while (tableReadGroup < groupCount) {
        const QStandardItemModel *model = groupModels.value(tableReadGroup, nullptr);
        if (model && tableReadRow < model->rowCount())
            break;
        // The row restarts at 0 for the next group. Missing and empty groups are passed over
        // within the same tick.
        tableReadRow = 0;
        ++tableReadGroup;
    }
    // Raised ahead of the read and cleared once an answer arrives, so the early return on a failed
    // read leaves the failure counted.
    ++linkFailureCount;
    if (tableReadGroup >= groupCount) {
        finishTableRead();
        return;
    }

    QStandardItemModel *model = groupModels.value(tableReadGroup);
    const QString address = cellText(model, tableReadRow, valueconv::AddressColumn);
    const QString type = cellText(model, tableReadRow, valueconv::TypeColumn);
    const bool wide = isWideType(type);
    ReadReply reply{};
    if (!readTableRow(address, wide ? 2 : 1, reply))
        return;
    linkFailureCount = 0;

    QString text;
    quint32 raw = 0;
    // One register gives four hex digits. A wide value is split so that its high half comes first:
    // 0x00012345 becomes 0001 followed by 2345.
    if (!wide) {
        raw = readReplyRegister(reply, 0);
        const QString h = hex4(std::uint16_t(raw));
        // Only an address whose format is the decimal mark is converted; other single registers
        // are shown as upper-case hex.
        text = addrToFormat.value(address) == valueconv::decimalMark()
                   ? valueconv::storeReadValue(model, tableReadRow, h)
                   : valueconv::upperHexText(h);
    } else {
        raw = readReplyDouble(reply, 0);
        const QString h = hex4(std::uint16_t(raw >> 16)) + hex4(std::uint16_t(raw & 0xFFFF));
        text = valueconv::storeReadValue(model, tableReadRow,
                                         type == QLatin1String("Uint32") ? valueconv::upperHexText(h) : h);
    }
    if (QStandardItem *cell = valueItem(address))
        paramcells::setRegisterValue(cell, text, raw);
    if (cellText(model, tableReadRow, valueconv::AccessColumn) == QStringLiteral("读"))
        recordValue(address, text);

    // QProgressBar ignores a value above its maximum, so the count is clamped: at 7 of 8, a wide
    // row would give 9 and is shown as 8.
    progressCount = qMin(progressCount + (wide ? 2 : 1), progressMaximum);
    ui->progressBar->setValue(progressCount);
    if (owner && owner->initReadTableWindow)
        owner->initReadTableWindow->progressBars.value(0)->setValue(progressCount);
    ++tableReadRow;
}

// Common end of a completed and an interrupted read. The table timer stops before the poll
// restarts, so the two jobs do not run side by side; only a completed read marks the link as good.
void MainWindow::finishTableRead(ReadEnd end)
{
    tableReadTimer->stop();
    if (!pollTimer->isActive())
        pollTimer->start();
    readingTable = false;
    if (end == ReadEnd::Completed) {
        linkOk = true;
        // The read kept the poll stopped, but its replies were a healthy
        // link: without this a housekeeping tick before the first poll would
        // take the read's own length for an outage and read the table again.
        linkQuietTicks = 0;
    }
    showDriveModel();
    if (owner && owner->modeLabel && owner->operationModeDialog) {
        bool ok = false;
        // The operating mode is the low three bits of the fourth hex digit: "0019" gives 9, and 9
        // & 7 is 1. An empty or shorter value fails the conversion and leaves the label unchanged.
        const int digit = valueText(QStringLiteral("100A")).mid(3, 1).toInt(&ok, 16);
        if (ok)
            owner->modeLabel->setText(owner->operationModeDialog->modeNames.value(digit & 7));
    }
    if (owner)
        owner->updateGaugeScales();
    if (dischargeForm)
        dischargeForm->loadDischargeSettings(0);
    if (owner && owner->initReadTableWindow) {
        InitReadTableWindow *progress = owner->initReadTableWindow;
        QPushButton *button = progress->buttons.value(0);
        if (end == ReadEnd::Completed) {
            button->setText(QStringLiteral("Finished reading"));
            progress->setWindowTitle(QStringLiteral("Update Parameter Table OK!"));
        } else {
            button->setText(QStringLiteral("Read interrupted"));
            progress->setWindowTitle(QStringLiteral("Parameter table read interrupted"));
        }
        button->setEnabled(false);
        if (!progress->closeTimer->isActive())
            progress->closeTimer->start();
    }
    if (owner)
        owner->tableReadRequest = 10;
    ui->label_3->hide();
    ui->progressBar->hide();
    ui->pushButton_21->hide();
    // The poll begins its round again from the first monitor block.
    pollBlockIndex = 0;
    if (owner)
        owner->showTestWaveform();
}

// One button serves the read and the download, told apart by its caption.
void MainWindow::on_pushButton_21_clicked()
{
    const QString text = ui->pushButton_21->text();
    if (text == InterruptReadText) {
        if (readingTable) {
            finishTableRead(ReadEnd::Interrupted);
        } else {
            // No read is marked as running here, so only the timers are switched back;
            // finishTableRead, with its refresh and progress window texts, is left out.
            tableReadTimer->stop();
            if (!pollTimer->isActive())
                pollTimer->start();
        }
    } else if (text == InterruptDownloadText) {
        transferTimer->stop();
        downloadingTable = false;
    }
    ui->pushButton_21->hide();
    ui->label_3->hide();
    ui->progressBar->hide();
}
