/*
 * Loads the shipped register values into the simulated drive, starts a whole-table read with
 * recTableModle() and runs the event loop until readingTable falls. The cells are then compared
 * row by row with the simulator's registers, and the progress window, status labels and messages
 * are checked against how the read ended. Refusals, lost replies, silence and a user's stop are
 * brought about in the middle of or before a read to reach the other endings. The last two tests
 * build a main window without a drive.
 */
#include "monitor/mainwindow1.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/linkguards.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "table/rowwrite.h"
#include "jobs/tablereadjob.h"
#include "ui_mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The whole-table read against the simulated drive serving the shipped
// table's values.
class TestTableRead : public QObject
{
    Q_OBJECT
private slots:
    void fullReadStoresTheDrivesValues();
    void droppedRepliesStillReadEverything();
    void refusedRowsAreMarkedAndTheReadGoesOn();
    void silentDriveEndsTheReadWithoutSuccess();
    void completedReadIsNoOutage();
    void stopInterrupts();
    void progressWindowDragsWithTheLeftButtonOnly();
    void emptyTableIsRefused();
};

namespace {

// Set before main() runs, so the test program has to be started from the directory that holds
// file/; changing directory later has no effect.
const QString Registers = QDir::currentPath() + "/file/QM37H25_English.registers";

bool startWithShippedValues(HubFixture &f)
{
    std::string error;
    // The registers are loaded only when the fixture has started. Either failure ends up in the
    // same warning, and the caller's QVERIFY stops the test.
    if (!f.start() || !f.sim.drive().loadRegisters(Registers.toStdString(), &error)) {
        qWarning() << f.errorString() << QString::fromStdString(error);
        return false;
    }
    // Starts from a clean failure count, since the link check refuses a read on a failed link.
    f.hub()->linkFailureCount = 0;
    return true;
}

// The first address of a writable row of the type shown in decimal or not.
QString firstRow(MainWindow *hub, const QString &type, bool decimal)
{
    // A row counts as decimal when its format mark is D. An address without a mark yields an empty
    // text and so counts as not decimal. When nothing fits, the result is an empty text, which
    // callers should check before they turn it into a register.
    for (auto it = hub->addrToType.cbegin(); it != hub->addrToType.cend(); ++it)
        if (it.value() == type && (hub->addrToFormat.value(it.key()) == "D") == decimal)
            return it.key();
    return {};
}

// Notes the status label and the link check's answer at the moment the
// notice `text` is shown, before the event loop runs again.
class StatusAtNotice : public RecordingSeam
{
public:
    StatusAtNotice(MainWindow *hub, const QString &text) : m_hub(hub), m_text(text) { }
    void notice(NoticeKind kind, const QString &title, const QString &text) override
    {
        if (m_probing)
            return; // the link check's own refusal, asked below
        RecordingSeam::notice(kind, title, text);
        if (text != m_text)
            return;
        const QLabel *label = m_hub->findChild<QLabel *>(QStringLiteral("label_5"));
        status = label->text();
        style = label->styleSheet();
        // checkLink() puts up a notice of its own when it refuses, and that comes back into this
        // method. The flag drops it, so the probe neither starts itself again nor adds to the
        // message count that the test expects to be 1.
        m_probing = true;
        gate = linkguards::checkLink(*m_hub);
        m_probing = false;
    }
    // Empty until the awaited notice is shown. As gate starts at 0 and the test expects -1, a
    // notice that never came cannot pass.
    QString status, style;
    int gate = 0;

private:
    // Borrowed, so the hub must outlive this object. Declared after the fixture, the seam is
    // destroyed before it.
    MainWindow *m_hub;
    QString m_text;
    bool m_probing = false;
};

void waitForReadEnd(MainWindow *hub)
{
    // Waits for any ending, good or bad, so the caller has to check which one it was. A timeout
    // leaves this helper and not the test.
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingTable, 60000);
}

// Every value cell holds the drive's register value (low word first for
// 32-bit rows); returns the first row that does not, or an empty text.
QString firstMismatch(MainWindow *hub, DriveSimFixture &sim, const QStringList &skipped = {})
{
    for (QStandardItemModel *model : hub->groupModels) {
        for (int row = 0; row < model->rowCount(); ++row) {
            // Column 0 holds the address as hex text, column 2 the value and column 4 the type.
            const QString address = model->item(row, 0)->text();
            if (skipped.contains(address))
                continue;
            const quint16 reg = quint16(address.toUInt(nullptr, 16));
            const bool wide = isWideType(model->item(row, 4)->text());
            // The high word is widened before the shift. With 0x0001 at the address and 0x8000 at
            // the next one, the expected value is 0x80000001.
            const quint32 expected = wide ? (quint32(sim.reg(quint16(reg + 1))) << 16) | sim.reg(reg)
                                          : sim.reg(reg);
            // A cell without a register value is a mismatch as well, so a row that was skipped
            // cannot pass because its text looks right.
            const std::optional<quint32> shown = paramcells::rowRegisterValue(model, row);
            if (!shown || *shown != expected)
                return address + " shows " + model->item(row, 2)->text();
        }
    }
    return {};
}

// Table rows whose registers touch one of `refused`.
QStringList rowsTouching(MainWindow *hub, const QList<quint16> &refused)
{
    QStringList out;
    for (QStandardItemModel *model : hub->groupModels) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString address = model->item(row, 0)->text();
            const quint16 reg = quint16(address.toUInt(nullptr, 16));
            // A row covers the registers from reg up to, but not including, reg + count. A 32-bit
            // row at 1100 covers 1100 and 1101, so a refused 1101 finds it although its address is
            // 1100. The contains() check lists a row once even when both its registers are
            // refused.
            const int count = isWideType(model->item(row, 4)->text()) ? 2 : 1;
            for (quint16 r : refused)
                if (r >= reg && r < reg + count && !out.contains(address))
                    out << address;
        }
    }
    return out;
}

} // namespace

void TestTableRead::refusedRowsAreMarkedAndTheReadGoesOn()
{
    HubFixture f;
    QVERIFY(startWithShippedValues(f));
    MainWindow *hub = f.hub();
    // A 16-bit row and the high word of a 32-bit one.
    const QString narrow = firstRow(hub, "Uint16", false);
    const QString wide = firstRow(hub, "Int32", true);
    // The second register is the high word of the wide row, one past its address, so half of that
    // row could still be read. Half a value must count as not read.
    const QList<quint16> refused
        = { quint16(narrow.toUInt(nullptr, 16)), quint16(wide.toUInt(nullptr, 16) + 1) };
    // Worked out from the registers and not taken to be just the two rows picked, as another row
    // may cover the same registers.
    const QStringList unread = rowsTouching(hub, refused);
    QVERIFY(unread.contains(narrow) && unread.contains(wide));
    drivesim::DriveFaults faults;
    faults.exceptionRegisters = { refused[0], refused[1] };
    f.sim.setFaults(faults);
    RecordingSeam seam;

    // The faults and the seam are in place before this call, so the whole read meets the refusals
    // and all its messages are kept.
    hub->recTableModle();
    waitForReadEnd(hub);

    // Every other row was read; the refused ones hold nothing, and say why.
    QCOMPARE(firstMismatch(hub, f.sim, unread), QString());
    for (const QString &address : unread) {
        const QStandardItem *cell = hub->valueItem(address);
        // The old text must be gone, since a value left standing would look like one that was just
        // read.
        QCOMPARE(cell->text(), QString());
        QVERIFY(!paramcells::rowRegisterValue(hub->modelOf(address), hub->rowOf(address)));
        QCOMPARE(cell->toolTip(),
                 QStringLiteral("Not read: the drive refused it (illegal data address, code 02)"));
    }
    // A refusal is an answer: no link failure, no link error.
    QVERIFY(hub->linkOk);
    QCOMPARE(hub->linkFailureCount, 0);
    QCOMPARE(seam.messageCount(), 1);
    // The addresses must come in the same order as in rowsTouching(), which walks the groups and
    // their rows from the top.
    QCOMPARE(seam.entries[0].text,
             QStringLiteral("The table read ended with %1 of %2 parameters not read; their value "
                            "cells are empty: %3.")
                 .arg(unread.size())
                 .arg(hub->tableRowCount())
                 .arg(unread.join(", ")));
    // The read went to its end: neither a success nor an interruption.
    InitReadTableWindow *progress = f.monitor()->initReadTableWindow;
    QCOMPARE(progress->buttons.value(0)->text(), QStringLiteral("%1 rows not read").arg(unread.size()));
    QCOMPARE(progress->windowTitle(),
             QStringLiteral("Parameter table read ended with %1 rows not read").arg(unread.size()));
    // The progress window closes by itself after this ending too, as it does after a complete
    // read.
    QVERIFY(progress->closeTimer->isActive());
    QVERIFY(hub->tableStale());
    QVERIFY(!hub->ui->label_4->isHidden());
    QVERIFY2(hub->ui->label_4->text().contains(QString::number(unread.size()) + " rows"),
             qPrintable(hub->ui->label_4->text()));

    // The next read that gets every row clears the marks and the stale state.
    f.sim.setFaults({});
    // Empties the record, so the count of 0 below belongs to the second read alone.
    seam.clear();
    hub->recTableModle();
    waitForReadEnd(hub);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(firstMismatch(hub, f.sim), QString());
    for (const QString &address : unread)
        QCOMPARE(hub->valueItem(address)->toolTip(), QString());
    QVERIFY(!hub->tableStale());
    QVERIFY(hub->ui->label_4->isHidden());
    QCOMPARE(progress->windowTitle(), QStringLiteral("Update Parameter Table OK!"));
}

void TestTableRead::fullReadStoresTheDrivesValues()
{
    HubFixture f;
    QVERIFY(startWithShippedValues(f));
    MainWindow *hub = f.hub();
    // Without groups firstMismatch() would have nothing to compare and would report success.
    QVERIFY(hub->groupCount > 0);
    // One row of each format, with values whose texts show it.
    const QString hex16 = firstRow(hub, "Uint16", false);
    const QString int16 = firstRow(hub, "Int16", true);
    const QString uint32 = firstRow(hub, "Uint32", false);
    const QString int32 = firstRow(hub, "Int32", true);
    QVERIFY(!hex16.isEmpty() && !int16.isEmpty() && !uint32.isEmpty() && !int32.isEmpty());
    // Turns the hex address into a register number; an offset of 1 gives the high word of a 32-bit
    // row.
    const auto reg = [](const QString &a, int offset = 0) { return quint16(a.toUInt(nullptr, 16) + offset); };
    // The leading zero shows whether the cell is filled up to four digits.
    f.sim.setReg(reg(hex16), 0x0102);
    f.sim.setReg(reg(int16), 0xFFFF);
    // The words 0x0001 and 0x8000 make 80000001, which is above the signed range and also shows a
    // mix-up of the two words.
    f.sim.setReg(reg(uint32), 0x0001);
    f.sim.setReg(reg(uint32, 1), 0x8000);
    // 0xFFFE and 0xFFFF together are 0xFFFFFFFE, or -2 as a signed 32-bit number.
    f.sim.setReg(reg(int32), 0xFFFE);
    f.sim.setReg(reg(int32, 1), 0xFFFF);
    RecordingSeam seam;

    hub->recTableModle();
    // The read is under way as soon as the call returns, and the poll is stopped so that the two
    // do not share the link.
    QVERIFY(hub->readingTable);
    QVERIFY(!hub->pollTimer->isActive());
    QProgressBar *bar = f.monitor()->initReadTableWindow->progressBars.value(0);
    QCOMPARE(bar->maximum(), hub->countTableRegisters() - 5);
    waitForReadEnd(hub);

    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(firstMismatch(hub, f.sim), QString());
    QVERIFY(!hub->tableStale());
    QVERIFY(hub->ui->label_4->isHidden());
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(hub->pollTimer->isActive());
    // The poll runs again after the read and begins with its first block.
    QCOMPARE(hub->pollBlockIndex, 0);
    QCOMPARE(f.monitor()->initReadTableWindow->buttons.value(0)->text(), QStringLiteral("Finished reading"));
    QCOMPARE(f.monitor()->initReadTableWindow->windowTitle(), QStringLiteral("Update Parameter Table OK!"));
    QVERIFY(f.monitor()->initReadTableWindow->closeTimer->isActive());

    // Display texts by type and radix mark.
    QCOMPARE(hub->valueText(hex16), QStringLiteral("0102"));
    QCOMPARE(hub->valueText(int16), QStringLiteral("-1"));
    QCOMPARE(hub->valueText(uint32), QStringLiteral("80000001"));
    QCOMPARE(hub->valueText(int32), QStringLiteral("-2"));

    // Read-only rows are mirrored into the read-only table.
    int mirrored = 0;
    for (int r = 0; r < hub->readOnlyModel->rowCount(); ++r) {
        const QString address = hub->readOnlyModel->item(r, 0)->text();
        QCOMPARE(hub->readOnlyModel->item(r, 2)->text(), hub->valueText(address));
        ++mirrored;
    }
    // Makes sure the loop compared something; an empty read-only table would pass it unseen.
    QVERIFY(mirrored > 0);
}

void TestTableRead::droppedRepliesStillReadEverything()
{
    drivesim::DriveOptions options;
    // Lost replies have to be made good by repeats, without a message and without a gap in the
    // table.
    options.faults.dropEvery = 4;
    HubFixture f(options);
    QVERIFY(startWithShippedValues(f));
    RecordingSeam seam;
    f.hub()->recTableModle();
    waitForReadEnd(f.hub());
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(firstMismatch(f.hub(), f.sim), QString());
}

void TestTableRead::silentDriveEndsTheReadWithoutSuccess()
{
    HubFixture f;
    QVERIFY(startWithShippedValues(f));
    MainWindow *hub = f.hub();
    StatusAtNotice seam(hub, QStringLiteral("Communication timeout!  "));
    hub->recTableModle();
    // Waits until the read has got some way, so that the silence falls in the middle: some rows
    // are new by then and others are not.
    QTRY_VERIFY_WITH_TIMEOUT(hub->progressCount > 20, 20000);
    f.sim.setSilent(true);
    waitForReadEnd(hub);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, QStringLiteral("Communication timeout!  "));
    // When the read says so the status already shows the link down, as the
    // link check, which refuses the next Read, sees it.
    QCOMPARE(seam.status, QStringLiteral("Communication Error"));
    QCOMPARE(seam.style, QStringLiteral("background-color: rgb(255,0,0);"));
    // -1 is the link check's refusal, taken while the notice was being shown.
    QCOMPARE(seam.gate, -1);
    QVERIFY(hub->pollTimer->isActive());
    InitReadTableWindow *progress = f.monitor()->initReadTableWindow;
    QCOMPARE(progress->buttons.value(0)->text(), QStringLiteral("Read interrupted"));
    QCOMPARE(progress->windowTitle(), QStringLiteral("Parameter table read interrupted"));
    QVERIFY(!hub->linkOk);

    // The rows after the silence keep what they held before: the table is
    // stale, says so, and Save asks before it writes anything.
    QVERIFY(hub->tableStale());
    QVERIFY(!hub->ui->label_4->isHidden());
    QCOMPARE(hub->ui->label_4->text(),
             QStringLiteral("Table not read completely: its values may not be the drive's"));
    QTemporaryDir dir;
    const QString path = dir.filePath("stale.xlsx");
    const QString question = QStringLiteral(
        "The parameter table was not read completely from the drive, so some of its values may "
        "not be the drive's. Save it anyway?");
    // YES comes last because it creates the file; the two rounds before it check that the file
    // does not exist.
    for (int answer : { 1, -1, 0 }) { // "NO", closed, "YES"
        seam.clear();
        // The answer is the index of the button: 0 for YES, 1 for NO, and -1 for a closed
        // question.
        seam.choiceAnswers.enqueue(answer);
        // A file name is ready in every round, so a missing save dialog after NO or a closed
        // question is due to the answer and not to a lack of one.
        seam.fileAnswers.enqueue(path);
        hub->saveActionClick();
        QCOMPARE(seam.ofKind(RecordingSeam::Kind::Choice).size(), 1);
        QCOMPARE(seam.entries[0].text, question);
        QCOMPARE(seam.entries[0].buttons, (QStringList { "YES", "NO" }));
        QCOMPARE(seam.ofKind(RecordingSeam::Kind::SaveFile).size(), answer == 0 ? 1 : 0);
        QCOMPARE(QFile::exists(path), answer == 0);
    }
}

void TestTableRead::completedReadIsNoOutage()
{
    HubFixture f;
    QVERIFY(startWithShippedValues(f));
    MainWindow *hub = f.hub();
    // Stops the timer so that no tick comes by itself; the one tick that matters is called by hand
    // below.
    hub->housekeepingTimer->stop();
    hub->recTableModle();
    // The read keeps the poll stopped for seconds: the housekeeping ticks
    // count on meanwhile.
    hub->linkQuietTicks = 4;
    waitForReadEnd(hub);
    // Without this a poll could come first, and the tick would no longer meet the state right
    // after the read.
    hub->pollTimer->stop();
    // A housekeeping tick before the first poll after the read asks for no
    // second read.
    hub->set_time11();
    QCOMPARE(f.monitor()->tableReadRequest, 10);
    QVERIFY(!hub->readingTable);
}

void TestTableRead::stopInterrupts()
{
    HubFixture f;
    QVERIFY(startWithShippedValues(f));
    MainWindow *hub = f.hub();
    hub->recTableModle();
    // The stop has to hit a read that has already stored some rows.
    QTRY_VERIFY_WITH_TIMEOUT(hub->progressCount > 5, 20000);
    InitReadTableWindow *progress = f.monitor()->initReadTableWindow;
    // Shown here so that the button can be clicked, and so that the last check can see the window
    // go away.
    progress->show();
    // The button that stops the read shows its outcome afterwards. The checks follow without a
    // wait, so the stop must take effect within the click.
    QTest::mouseClick(progress->buttons.value(0), Qt::LeftButton);
    QVERIFY(!hub->readingTable);
    QVERIFY(!hub->tableReadTimer->isActive());
    QCOMPARE(progress->buttons.value(0)->text(), QStringLiteral("Read interrupted"));
    QCOMPARE(progress->windowTitle(), QStringLiteral("Parameter table read interrupted"));
    QVERIFY(hub->tableStale());
    QVERIFY(hub->pollTimer->isActive());
    QVERIFY(!progress->isVisible());
}

void TestTableRead::progressWindowDragsWithTheLeftButtonOnly()
{
    MainWindow1 monitor(nullptr, QString());
    InitReadTableWindow *w = monitor.initReadTableWindow;
    w->move(100, 100);
    w->show();
    // Taken after show(), because the window system may place the window elsewhere than asked.
    const QPoint start = w->pos();
    QTest::mousePress(w, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseMove(w, QPoint(60, 40));
    QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(60, 40));
    QCOMPARE(w->pos(), start);
    QVERIFY(!w->dragging);
    // These events are built by hand to set the global position and the held buttons exactly, as a
    // drag depends on both.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(start + QPoint(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &press);
    QVERIFY(w->dragging);
    // A move has no button that caused it, so the first argument is NoButton and the held left
    // button is found in the second.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), QPointF(start + QPoint(60, 40)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &move);
    // The window moves as far as the pointer did: from (10, 10) to (60, 40) is (50, 30).
    QCOMPARE(w->pos(), start + QPoint(50, 30));
}

void TestTableRead::emptyTableIsRefused()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    // Empties the table of a finished window, which brings about the case without a table file of
    // its own.
    hub->groupModels.clear();
    hub->groupCount = 0;
    // A good link makes sure that the refusal comes from the empty table and not from the link
    // check.
    hub->linkFailureCount = 0;
    RecordingSeam seam;
    hub->recTableModle();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, QStringLiteral("The parameter table is empty: there is nothing to read."));
    QVERIFY(!hub->readingTable);
    QVERIFY(!hub->tableReadTimer->isActive());
}

QTEST_MAIN(TestTableRead)
#include "tst_tableread.moc"
