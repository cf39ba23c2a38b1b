/*
 * Checks how a click on a mask box travels from the alarm window through the hub's command queue
 * to the simulated drive and back. Tests put words in the table, open the alarm window so that the
 * boxes take them over, stop alarmMaskTimer and clear the recorded requests before clicking. The
 * new word is shown at once and the write follows from the event loop, so results are compared
 * once commandQueue is empty. In 122C, 122D, 1245 and 1246 a checked box means a clear bit; in
 * 122E and 1247 it means a set bit.
 */
#include "alarmshell.h"

#include "table/cellmarks.h"
#include "support/driveframes.h"

#include "ui_alarmmainwindow.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

// Mask clicks and Refresh against the simulated drive: what reaches the
// drive, what the table cell, the box and the LCD show, and what is put
// back when the write does not reach it.
class TestAlarmMasks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clickWritesTheWord_data();
    void clickWritesTheWord();
    void secondClickQueuedBehindTheFirst();
    void failedWriteRestores_data();
    void failedWriteRestores();
    void nextClickFollowsAFailedOne();
    void unusableWordsAreLeftAlone_data();
    void unusableWordsAreLeftAlone();
    void refreshReadsTheMasksOnce();
    void refreshRefusedWithoutLink();

private:
    // The shell holds the port that the simulated drive serves, so the drive has to be there first
    // and go last. Member destruction would run the other way round, which is why cleanup() resets
    // both by hand.
    std::unique_ptr<AlarmShell> s;
    std::unique_ptr<DriveSimFixture> sim;
};

namespace
{

const QString Checked = QStringLiteral("background-color: rgb(122, 222, 255);");
const QString Unchecked = QStringLiteral("background-color: rgb(224, 224, 224);");

// The position in this list is the index that boxesOf() and maskLcd() take, so the order must
// match theirs. The comparison is case-sensitive, and an address not listed gives -1.
int wordIndex(const QString &address)
{
    return QStringList { "122C", "122D", "122E", "1245", "1246", "1247" }.indexOf(address);
}

// A bit without a box gives a null pointer, so tests must use bits that exist in the word.
QCheckBox *boxOf(AlarmMainWindow *w, const QString &address, int bit)
{
    return w->boxesOf(wordIndex(address))->value(bit);
}

// Gives the digits as displayed, not a number: a cell text of a5 is expected back as a5 and not as
// 00A5.
QString lcdOf(AlarmMainWindow *w, const QString &address)
{
    return AlarmMainWindow::lcdText(w->maskLcd(wordIndex(address)));
}


// The text of the last box or notice (the shell's link question, asked
// again and again while no link is chosen, is not one).
QString lastMessage(const RecordingSeam &seam)
{
    // Searches from the newest entry back and returns an empty string when there are only dialogs
    // or nothing at all.
    for (int i = seam.entries.size() - 1; i >= 0; --i)
        if (seam.entries[i].kind != RecordingSeam::Kind::Dialog)
            return seam.entries[i].text;
    return QString();
}

} // namespace

// A fresh drive and shell for each test, so registers, faults and queued writes do not carry over.
// The drive starts first because its port name is needed to connect, and it is passed on so that
// connect() waits until it sees the port open.
void TestAlarmMasks::init()
{
    sim = std::make_unique<DriveSimFixture>();
    QVERIFY2(sim->start(), qPrintable(sim->errorString()));
    s = std::make_unique<AlarmShell>();
    QVERIFY(s->connect(sim->portName(), sim->drive().station(), sim.get()));
}

void TestAlarmMasks::cleanup()
{
    // The shell goes first, while the simulated drive it talks to still exists.
    s.reset();
    sim.reset();
}

void TestAlarmMasks::clickWritesTheWord_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("checked"); // the box after the click
    QTest::addColumn<QString>("word");

    // Checking clears a bit in this word: FFFF without bit 0 is FFFE.
    QTest::newRow("122C FFFF check bit 0") << "122C"
                                           << "FFFF" << 0 << true << "FFFE";
    // A5 has bit 1 clear, so the box starts checked; unchecking sets the bit, A5 + 2 = A7. The
    // short lower-case text is rewritten with four upper-case digits.
    QTest::newRow("1246 a5 uncheck bit 1") << "1246"
                                           << "a5" << 1 << false << "00A7";
    // Here checking sets the bit instead: 0000 with bit 15 is 8000. The next case goes back the
    // same way, from 8000 to 0000.
    QTest::newRow("122E 0000 check bit 15") << "122E"
                                            << "0000" << 15 << true << "8000";
    QTest::newRow("1247 8000 uncheck bit 15") << "1247"
                                              << "8000" << 15 << false << "0000";
    QTest::newRow("1245 0000 uncheck bit 0") << "1245"
                                             << "0000" << 0 << false << "0001";
}

void TestAlarmMasks::clickWritesTheWord()
{
    QFETCH(QString, address);
    QFETCH(QString, table);
    QFETCH(int, bit);
    QFETCH(bool, checked);
    QFETCH(QString, word);
    AlarmMainWindow *w = s->alarms();
    MainWindow *hub = s->hub();
    s->setCell(address, table);
    s->shell->on_pushButton_5_clicked(); // opened: the boxes show the table
    hub->alarmMaskTimer->stop(); // its Refresh is another test's matter
    QCOMPARE(lcdOf(w, address), table);
    QCheckBox *box = boxOf(w, address, bit);
    // Confirms that opening the window has put the box in the opposite state; otherwise the click
    // would not lead to the expected one.
    QCOMPARE(box->isChecked(), !checked);
    sim->clearRequests();

    box->click();
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(box->styleSheet(), checked ? Checked : Unchecked);
    // Shown at once, before the drive answers.
    QCOMPARE(hub->valueText(address), word);
    QCOMPARE(lcdOf(w, address), word);
    QTRY_VERIFY_WITH_TIMEOUT(hub->commandQueue->isEmpty(), 10000);
    const quint16 value = quint16(word.toUInt(nullptr, 16));
    QCOMPARE(sim->reg(quint16(address.toUInt(nullptr, 16))), value);
    // Exactly one write frame may go out, so a repeated or additional request fails here even when
    // the register ends up right.
    QCOMPARE(driveFramesBesidesPoll(*sim),
        QStringList { QStringLiteral("6 %1 %2").arg(address.toLower(), word.toLower()) });
    QCOMPARE(hub->valueText(address), word);
    QCOMPARE(hub->parameterValue(address), std::optional<double>(value));
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(s->seam().messageCount(), 0);
}

// Follows 122C through three clicks, 0000 to 0001, 0003 and 0002, while none of its writes has
// been sent. click() returns without running the event loop, so the writes cannot start in
// between.
void TestAlarmMasks::secondClickQueuedBehindTheFirst()
{
    AlarmMainWindow *w = s->alarms();
    MainWindow *hub = s->hub();
    s->setCell("122C", "0000");
    s->setCell("122D", "0000");
    s->shell->on_pushButton_5_clicked();
    hub->alarmMaskTimer->stop();
    sim->clearRequests();

    // Three clicks before the first write goes out: two bits of 122C, then
    // bit 0 of 122C back again, and one of another word between them.
    boxOf(w, "122C", 0)->click();
    boxOf(w, "122C", 1)->click();
    // This write goes out second, ahead of the word 0003 clicked before it: a later click on 122C
    // waits for the write of the earlier one, while another word does not. Order is kept within a
    // word, not across words.
    boxOf(w, "122D", 4)->click();
    QCOMPARE(hub->valueText("122C"), QStringLiteral("0003"));
    boxOf(w, "122C", 0)->click();
    QCOMPARE(hub->valueText("122C"), QStringLiteral("0002"));
    QCOMPARE(lcdOf(w, "122C"), QStringLiteral("0002"));
    // Reopened meanwhile with a table that a read has set back: the boxes
    // keep the clicks on their way.
    s->setCell("122C", "0000");
    s->shell->on_pushButton_5_clicked();
    hub->alarmMaskTimer->stop();
    // Reopening also puts the pending word back in the table, over the 0000 set just before.
    QCOMPARE(hub->valueText("122C"), QStringLiteral("0002"));
    QVERIFY(!boxOf(w, "122C", 1)->isChecked());
    QCOMPARE(lcdOf(w, "122C"), QStringLiteral("0002"));
    QTRY_VERIFY_WITH_TIMEOUT(hub->commandQueue->isEmpty(), 10000);
    QTest::qWait(50); // nothing more is sent
    // Each word is built from the one its earlier click left.
    QCOMPARE(driveFramesBesidesPoll(*sim),
        (QStringList { "6 122c 0001", "6 122d 0010", "6 122c 0003", "6 122c 0002" }));
    QCOMPARE(sim->reg(0x122C), quint16(0x0002));
    QCOMPARE(hub->valueText("122C"), QStringLiteral("0002"));
    QCOMPARE(hub->valueText("122D"), QStringLiteral("0010"));
    QVERIFY(boxOf(w, "122C", 0)->isChecked());
    QVERIFY(!boxOf(w, "122C", 1)->isChecked());
}

// The three failures happen at different stages: before anything is sent, with no answer, and with
// an answer that refuses. The notices are compared exactly, including the two spaces that end the
// timeout text.
void TestAlarmMasks::failedWriteRestores_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("notice");
    QTest::newRow("link refused") << "refused"
                                  << "The current communication is abnormal!";
    QTest::newRow("drive silent") << "silent"
                                  << "Communication timeout!  ";
    QTest::newRow("drive refuses the register")
        << "exception"
        << "The drive refused parameter 1246 (Fault shielding (fault word 2)): illegal data "
           "address (code 02).";
}

void TestAlarmMasks::failedWriteRestores()
{
    QFETCH(QString, failure);
    QFETCH(QString, notice);
    AlarmMainWindow *w = s->alarms();
    MainWindow *hub = s->hub();
    // Written short and in lower case on purpose of the checks below: a restored cell shows a5
    // again, while a value read back from the drive shows 00A5.
    s->setCell("1246", "a5");
    s->setCell("122C", "FFFF");
    s->shell->on_pushButton_5_clicked();
    hub->alarmMaskTimer->stop();
    // Gives the drive the same value as the table, so the read-back after the silent case returns
    // what the box and LCD were restored to.
    sim->setReg(0x1246, 0x00A5);
    sim->clearRequests();
    s->seam().clear();
    if (failure == QLatin1String("refused")) {
        hub->linkFailureCount = 10;
    } else if (failure == QLatin1String("silent")) {
        sim->setSilent(true);
    } else {
        drivesim::DriveFaults f = sim->faults();
        f.exceptionRegister = 0x1246;
        sim->setFaults(f);
    }

    QCheckBox *box = boxOf(w, "1246", 1);
    QVERIFY(box->isChecked());
    box->click();
    // The silent case has to run into its timeout first, hence the longer limit than for answered
    // writes.
    QTRY_VERIFY_WITH_TIMEOUT(hub->commandQueue->isEmpty(), 20000);
    QVERIFY(box->isChecked());
    QCOMPARE(box->styleSheet(), Checked);
    if (failure == QLatin1String("silent")) {
        // No answer: the write may have landed, so the cell holds no value
        // until the drive is heard again and the register read back.
        QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1246")));
        QCOMPARE(hub->parameterValue("1246"), std::nullopt);
        sim->setSilent(false);
        QTRY_COMPARE_WITH_TIMEOUT(hub->valueText("1246"), QStringLiteral("00A5"), 10000);
    } else {
        QCOMPARE(hub->valueText("1246"), QStringLiteral("a5"));
    }
    QCOMPARE(hub->parameterValue("1246"), std::optional<double>(0xA5));
    // The LCD returns to the text from before the click in all three cases, also where the cell
    // has meanwhile been read back as 00A5.
    QCOMPARE(lcdOf(w, "1246"), QStringLiteral("a5"));
    QCOMPARE(sim->reg(0x1246), quint16(0x00A5));
    QCOMPARE(s->seam().messageCount(), 1);
    QCOMPARE(lastMessage(s->seam()), notice);
    if (failure == QLatin1String("refused"))
        QCOMPARE(driveFramesBesidesPoll(*sim), QStringList());
    // The other words are untouched.
    QCOMPARE(hub->valueText("122C"), QStringLiteral("FFFF"));
}

// Two clicks take 122E from 0000 to 0001 and then 0009. When the first write fails, its bit must
// be taken out of the waiting second word too, so the drive gets 0008 and not 0009.
void TestAlarmMasks::nextClickFollowsAFailedOne()
{
    AlarmMainWindow *w = s->alarms();
    MainWindow *hub = s->hub();
    s->setCell("122E", "0000");
    s->shell->on_pushButton_5_clicked();
    hub->alarmMaskTimer->stop();
    sim->clearRequests();
    sim->setSilent(true);
    // The drive answers again once the first write has given up.
    connect(hub->commandQueue, &JobQueue::finished, this, [this] { sim->setSilent(false); });

    boxOf(w, "122E", 0)->click();
    boxOf(w, "122E", 3)->click();
    QCOMPARE(hub->valueText("122E"), QStringLiteral("0009"));
    // The register is part of the condition because an empty queue alone does not show that the
    // second word has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(hub->commandQueue->isEmpty() && sim->reg(0x122E) == 0x0008, 20000);
    // The second word left bit 0 as the drive still holds it.
    QCOMPARE(driveFramesBesidesPoll(*sim).last(), QStringLiteral("6 122e 0008"));
    QVERIFY(!boxOf(w, "122E", 0)->isChecked());
    QCOMPARE(boxOf(w, "122E", 0)->styleSheet(), Unchecked);
    QVERIFY(boxOf(w, "122E", 3)->isChecked());
    QCOMPARE(hub->valueText("122E"), QStringLiteral("0008"));
    QCOMPARE(lcdOf(w, "122E"), QStringLiteral("0008"));
}

// Both reasons for leaving a word alone: its row is not in the table, or its text is not a
// hexadecimal word. Each must be named in the warning and end without a write.
void TestAlarmMasks::unusableWordsAreLeftAlone_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("rowMissing");
    QTest::addColumn<QString>("warning");
    QTest::newRow("1245 row missing")
        << "1245" << true << "The parameter table has no row 1245. Nothing was sent to the drive.";
    QTest::newRow("122D row missing")
        << "122D" << true << "The parameter table has no row 122D. Nothing was sent to the drive.";
    QTest::newRow("122D not hex")
        << "122D" << false
        << "Register 122D holds \"zz\", which is not a 16-bit hexadecimal "
           "word. Nothing was sent to the drive.";
}

void TestAlarmMasks::unusableWordsAreLeftAlone()
{
    QFETCH(QString, address);
    QFETCH(bool, rowMissing);
    QFETCH(QString, warning);
    AlarmMainWindow *w = s->alarms();
    MainWindow *hub = s->hub();
    QCheckBox *box = boxOf(w, address, 5);
    if (rowMissing) {
        // Both maps are cleared, as a row is found through its model and its row number together.
        hub->addrToRow.remove(address);
        hub->addrToModel.remove(address);
        // Opening will not set this box, so it gets a known state here. setChecked() does not emit
        // clicked(), unlike the click() further down.
        box->setChecked(true);
    } else {
        s->setCell(address, "zz");
    }
    s->shell->on_pushButton_5_clicked();
    hub->alarmMaskTimer->stop();
    // A missing row leaves the boxes as they were; "zz" shows as 0.
    QVERIFY(box->isChecked());
    QCOMPARE(lcdOf(w, address), rowMissing ? QString() : QStringLiteral("zz"));
    sim->clearRequests();
    s->seam().clear();

    // click() toggles the box before its handler runs, so finding it checked afterwards means that
    // the refusal has put it back.
    box->click();
    QVERIFY(box->isChecked());
    QCOMPARE(s->seam().messageCount(), 1);
    QCOMPARE(lastMessage(s->seam()), warning);
    QVERIFY(hub->commandQueue->isEmpty());
    QTest::qWait(50);
    QCOMPARE(driveFramesBesidesPoll(*sim), QStringList());
    // With the row removed there is no cell to look at, and the first half of the condition keeps
    // valueText() from being called.
    QVERIFY(!hub->addrToRow.contains(address) || hub->valueText(address) == QLatin1String("zz"));
}

void TestAlarmMasks::refreshReadsTheMasksOnce()
{
    AlarmMainWindow *w = s->alarms();
    MainWindow *hub = s->hub();
    sim->setReg(0x122C, 0xFFFE);
    sim->setReg(0x122D, 0x0001);
    sim->setReg(0x122E, 0x8000);
    // The window has to be visible for the simulated mouse clicks on its Refresh button.
    s->shell->showSubWindow(1, w);
    sim->clearRequests();

    // Pressed twice before the job's tick: one read, reported once.
    QSignalSpy reports(hub, &MainWindow::emitSignals);
    QTest::mouseClick(w->ui->pushButton_17, Qt::LeftButton);
    QTest::mouseClick(w->ui->pushButton_17, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(),
        QStringLiteral("Alarm configuration                   Refresh succeeded"), 10000);
    QCOMPARE(hub->alarmMaskMode, 2);
    QVERIFY(!hub->alarmMaskTimer->isActive());
    QVERIFY(w->titleTimer->isActive());
    // Waits three timer periods, time enough for a job that wrongly kept running to send a second
    // read. The single frame covers the three registers from 122C on, which are 122C, 122D and
    // 122E.
    QTest::qWait(3 * hub->alarmMaskTimer->interval());
    QCOMPARE(driveFramesBesidesPoll(*sim), QStringList { "3 122c x3" });
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].at(1).toInt(), 3);
    // The words read are in the table and on the boxes.
    QCOMPARE(hub->valueText("122C"), QStringLiteral("FFFE"));
    QCOMPARE(lcdOf(w, "122E"), QStringLiteral("8000"));
    // 122C holds FFFE, so bit 0 is clear and its box checked, while bit 1 is set and its box
    // unchecked. 122D holds 0001, which unchecks its first box; 122E holds 8000, where the set bit
    // 15 checks the box.
    QVERIFY(w->warningShieldBoxes1.value(0)->isChecked());
    QVERIFY(!w->warningShieldBoxes1.value(1)->isChecked());
    QVERIFY(!w->faultShieldBoxes1.value(0)->isChecked());
    QVERIFY(w->faultLockBoxes1.value(15)->isChecked());
    QCOMPARE(s->seam().messageCount(), 0);
    // The success text is temporary: titleTimer restores the plain title and then stops.
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("Alarm configuration"), 5000);
    QVERIFY(!w->titleTimer->isActive());
}

// A refused Refresh must not start the timer that carries out the read, nor touch the title; the
// notice is the one visible effect.
void TestAlarmMasks::refreshRefusedWithoutLink()
{
    AlarmMainWindow *w = s->alarms();
    MainWindow *hub = s->hub();
    hub->linkFailureCount = 10;
    sim->clearRequests();
    s->seam().clear();
    QTest::mouseClick(w->ui->pushButton_17, Qt::LeftButton);
    QVERIFY(!hub->alarmMaskTimer->isActive());
    QCOMPARE(s->seam().messageCount(), 1);
    QCOMPARE(lastMessage(s->seam()), QStringLiteral("The current communication is abnormal!"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Alarm configuration"));
    // Lets the event loop run, so that a request sent late would still be recorded before the
    // comparison.
    QTest::qWait(50);
    QCOMPARE(driveFramesBesidesPoll(*sim), QStringList());
}

QTEST_MAIN(TestAlarmMasks)
#include "tst_alarmmasks.moc"
