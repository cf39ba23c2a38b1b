// The operation-mode dialog against the simulated drive: opened from the
// monitor with the word of 100A, "Ok" writes the whole word through the
// request queue, a refused link changes nothing and a word the drive never
// got is taken back from the table and the mode label.
#include "drivefunctions/operationmodedialog.h"
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "table/jobqueue.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItem>
#include <QtTest>

namespace
{

// The dialog's style sheets are compared with these two strings character by character, so a
// change of colour or even spacing in the dialog has to be repeated here.
const QString Chosen = QStringLiteral("color: rgb(0, 51, 255);");
const QString Plain = QStringLiteral("color: rgb(0, 0, 51);");

// Maps a mode number to a widget name. The first button has no suffix and the rest count from 2,
// so mode 0 is radioButton, mode 1 is radioButton_2 and mode 7 is radioButton_8.
QRadioButton *radio(const operationModeDialog *dialog, int mode)
{
    return dialog->findChild<QRadioButton *>(
        mode == 0 ? QStringLiteral("radioButton") : QStringLiteral("radioButton_%1").arg(mode + 1));
}

// Finds a direction box by object name. In these tests checkBox_2 goes with direction 1, which
// sets bit 4 of the word, and checkBox_3 is its counterpart.
QCheckBox *box(const operationModeDialog *dialog, const char *name)
{
    return dialog->findChild<QCheckBox *>(QLatin1String(name));
}

// Reads the displayed text of row 100A. A missing item gives an empty string, so a comparison with
// real text fails instead of following a null pointer.
QString cellText(MainWindow *hub, int column = 2)
{
    const QStandardItem *item = hub->valueItem(QStringLiteral("100A"), column);
    return item ? item->text() : QString();
}

} // namespace

// The tests share one set of members, but init and cleanup run around every test function and
// every data row, so each case gets a new hub, dialog and drive.
class TestOperationMode : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void okWritesTheWholeWord_data();
    void okWritesTheWholeWord();
    void descriptionModeKeepsTheWord();
    void refusedLinkChangesNothing();
    void wordNeverAcknowledgedIsTakenBack();
    void highlightAndDirectionRules();
    void escapeCloseAndOkOnlyHide();

private:
    // Declared before the fixture so that it is destroyed after it, the same order cleanup uses.
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<HubFixture> m_f;
    // These three pointers are borrowed from the fixture and are valid only between init and
    // cleanup; nothing here deletes them.
    MainWindow1 *m_monitor = nullptr;
    MainWindow *m_hub = nullptr;
    operationModeDialog *m_dialog = nullptr;
};

// The recorder is created first so that it is in place while the fixture starts up. The request
// timer is set to 10 ms to keep queued writes quick, and the log is cleared last so that link
// traffic is not counted as a test's own.
void TestOperationMode::init()
{
    m_seam = std::make_unique<RecordingSeam>();
    m_f = std::make_unique<HubFixture>();
    QVERIFY(startLink(*m_f));
    m_monitor = m_f->monitor();
    m_hub = m_f->hub();
    m_dialog = m_monitor->operationModeDialog;
    m_hub->requestTimer->setInterval(10);
    m_f->sim.clearRequests();
}

// The fixture goes first, while the recorder still exists to take a message raised during
// shutdown.
void TestOperationMode::cleanup()
{
    m_f.reset();
    m_seam.reset();
}

// The low three bits of the word are the mode and bit 4 is the direction. 0013 is mode 3 with bit
// 4 set. FFEF has mode 7 with bit 4 clear, hence 0007. Clicking mode 1 and the direction box gives
// 0x01 + 0x10 = 0011.
void TestOperationMode::okWritesTheWholeWord_data()
{
    QTest::addColumn<QString>("tableWord"); // 100A when the dialog opens
    QTest::addColumn<int>("clickMode"); // radio clicked after opening, -1 none
    QTest::addColumn<bool>("clickCw");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("label");
    QTest::newRow("opened at 0013") << "0013" << -1 << false << "0013"
                                    << "Retain";
    QTest::newRow("opened at 0007") << "0007" << -1 << false << "0007"
                                    << "Electric angle to zero(internal)";
    // Bits 3 and 5-15 are not shown and the write clears them.
    QTest::newRow("FFEF clears the other bits") << "FFEF" << -1 << false << "0007"
                                                << "Electric angle to zero(internal)";
    QTest::newRow("speed loop and CW clicked") << "0000" << 1 << true << "0011"
                                               << "Speed loop";
}

void TestOperationMode::okWritesTheWholeWord()
{
    QFETCH(QString, tableWord);
    QFETCH(int, clickMode);
    QFETCH(bool, clickCw);
    QFETCH(QString, cell);
    QFETCH(QString, label);
    // The cell must be filled before the monitor's button is pressed, because the dialog takes its
    // starting choice from this word.
    paramcells::setRowValueText(m_hub->modelOf("100A"), m_hub->rowOf("100A"), tableWord);
    m_monitor->on_pushButton_37_clicked();
    QVERIFY(m_dialog->isVisible());
    if (clickMode >= 0)
        radio(m_dialog, clickMode)->click();
    if (clickCw)
        box(m_dialog, "checkBox_2")->click();

    // The spy is attached before the click so that no completion can be missed.
    QSignalSpy finished(m_hub->requestQueue, &JobQueue::finished);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    // At once: the table, the label, one request of code 6; the dialog hides
    // without the highlight.
    QCOMPARE(cellText(m_hub), cell);
    // The register value kept with the row must agree with its text read as hexadecimal: "0013"
    // has to be 0x13, not decimal 13.
    QCOMPARE(paramcells::rowRegisterValue(m_hub->modelOf("100A"), m_hub->rowOf("100A")),
        std::optional<quint32>(cell.toUInt(nullptr, 16)));
    QCOMPARE(m_monitor->modeLabel->text(), label);
    QCOMPARE(m_hub->requestQueue->size(), 1);
    QCOMPARE(m_hub->requestQueue->head().code, 6);
    QVERIFY(m_dialog->isHidden());
    for (int mode = 0; mode < 8; ++mode)
        QCOMPARE(radio(m_dialog, mode)->styleSheet(), Plain);

    // Everything above was checked before the event loop ran, so it shows what Ok does by itself.
    // From here on the queue sends the request and the drive answers.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first().at(2).toBool(), true);
    // (A frame the serial line sent again on a loaded machine counts once.)
    QStringList writes = driveWrites(m_f->sim);
    writes.removeDuplicates();
    // For cell 0013 the whole expected list is the single entry "6 100a 0013": function code,
    // register and value in lower-case hexadecimal.
    QCOMPARE(writes, QStringList { "6 100a " + cell.toLower() });
    QCOMPARE(m_f->sim.reg(0x100A), quint16(cell.toUInt(nullptr, 16)));
    QCOMPARE(m_seam->messageCount(), 0);
}

// Mode 2 with direction 1 gives the word 0x12. The mode's description is looked up under "2" for
// column 2 and the direction's under "1" for column 3, so neither text holds the number, and it
// has to be read from the row's register value instead.
void TestOperationMode::descriptionModeKeepsTheWord()
{
    // The description lines of 100A go into columns 2 and 3, the word
    // beside them.
    QVERIFY(m_hub->opModeRecordIndex >= 0);
    const ValueDescription &record = m_hub->valueDescriptions.at(m_hub->opModeRecordIndex);
    m_hub->descriptionMode = true;
    m_dialog->recSignal2(2, 1, 0);
    m_dialog->on_pushButton_clicked();
    QCOMPARE(cellText(m_hub), record.entries.value("2"));
    QCOMPARE(cellText(m_hub, 3), record.hashEntries.value("1"));
    QCOMPARE(paramcells::rowRegisterValue(m_hub->modelOf("100A"), m_hub->rowOf("100A")),
        std::optional<quint32>(0x12));
    QTRY_COMPARE_WITH_TIMEOUT(m_f->sim.reg(0x100A), quint16(0x12), 10000);
}

void TestOperationMode::refusedLinkChangesNothing()
{
    paramcells::setRowValueText(m_hub->modelOf("100A"), m_hub->rowOf("100A"), "0001");
    m_monitor->modeLabel->setText("Speed loop");
    m_dialog->recSignal2(3, 1, 0);
    // The dialog is shown so that finding it hidden afterwards proves that the refused Ok hid it.
    m_dialog->show();
    m_hub->linkFailureCount = 10;
    m_dialog->on_pushButton_clicked();
    QCOMPARE(m_seam->messageCount(), 1);
    QCOMPARE(m_seam->last()->text, QStringLiteral("The current communication is abnormal!"));
    QCOMPARE(cellText(m_hub), QStringLiteral("0001"));
    QCOMPARE(m_monitor->modeLabel->text(), QStringLiteral("Speed loop"));
    QVERIFY(m_hub->requestQueue->isEmpty());
    // Still: the highlight goes, the choice stays, the dialog hides.
    QVERIFY(m_dialog->isHidden());
    QVERIFY(radio(m_dialog, 3)->isChecked());
    QCOMPARE(radio(m_dialog, 3)->styleSheet(), Plain);
    // Several periods of the 10 ms request timer pass here, enough for a wrongly queued write to
    // be sent.
    QTest::qWait(50);
    QVERIFY(driveWrites(m_f->sim).isEmpty());
}

// Two words are queued while the drive is silent, 0x12 and then 0x07. The second is entered over
// an unconfirmed first, so undoing it must not bring back 0x12. The cell goes from 0001 through
// 0012 to 0007, then to unknown, and returns to 0001 once the drive answers again.
void TestOperationMode::wordNeverAcknowledgedIsTakenBack()
{
    paramcells::setRowValueText(m_hub->modelOf("100A"), m_hub->rowOf("100A"), "0001");
    m_f->sim.setReg(0x100A, 1); // the drive holds what the table shows
    m_monitor->modeLabel->setText("Speed loop");
    m_f->sim.setSilent(true);
    QSignalSpy finished(m_hub->requestQueue, &JobQueue::finished);
    m_dialog->recSignal2(2, 1, 0);
    m_dialog->on_pushButton_clicked();
    m_dialog->recSignal2(7, 0, 0);
    m_dialog->on_pushButton_clicked();
    QCOMPARE(cellText(m_hub), QStringLiteral("0007"));
    // Both requests must be given up before the result is checked; after the first alone, 0007
    // would still be pending.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
    // Neither word was confirmed: the label shows the drive's last known
    // mode, and the cell no value until the register is read back.
    QVERIFY(cellmarks::isValueUnknown(m_hub->valueItem("100A")));
    QCOMPARE(m_monitor->modeLabel->text(), QStringLiteral("Speed loop"));
    m_f->sim.setSilent(false);
    QTRY_COMPARE_WITH_TIMEOUT(cellText(m_hub), QStringLiteral("0001"), 10000);
    QCOMPARE(paramcells::rowRegisterValue(m_hub->modelOf("100A"), m_hub->rowOf("100A")),
        std::optional<quint32>(1));
    // The number of timeout messages is left open and only the first text is fixed; its two
    // trailing spaces are part of the comparison.
    QVERIFY(m_seam->messageCount() >= 1);
    QCOMPARE(m_seam->entries.first().text, QStringLiteral("Communication timeout!  "));
}

// Walks one dialog through a sequence in which each step relies on the state left by the previous
// one, so the order of the calls matters.
void TestOperationMode::highlightAndDirectionRules()
{
    m_dialog->recSignal2(3, 1, 0);
    QVERIFY(radio(m_dialog, 3)->isChecked());
    QCOMPARE(radio(m_dialog, 3)->styleSheet(), Chosen);
    QCOMPARE(box(m_dialog, "checkBox_2")->styleSheet(), Chosen);
    QCOMPARE(box(m_dialog, "checkBox_3")->styleSheet(), Plain);

    // Out of range: the highlight goes, the choice and the boxes stay.
    m_dialog->recSignal2(-1, 2, 0);
    QVERIFY(radio(m_dialog, 3)->isChecked());
    QCOMPARE(radio(m_dialog, 3)->styleSheet(), Plain);
    QVERIFY(box(m_dialog, "checkBox_2")->isChecked());

    // A click on the checked direction keeps it; the other one swaps.
    box(m_dialog, "checkBox_2")->click();
    QVERIFY(box(m_dialog, "checkBox_2")->isChecked());
    QVERIFY(!box(m_dialog, "checkBox_3")->isChecked());
    box(m_dialog, "checkBox_3")->click();
    QVERIFY(!box(m_dialog, "checkBox_2")->isChecked());
    QVERIFY(box(m_dialog, "checkBox_3")->isChecked());
    QCOMPARE(box(m_dialog, "checkBox_3")->styleSheet(), Chosen);
    radio(m_dialog, 6)->click();
    // All eight buttons are checked so that a highlight left behind on mode 3 would be noticed as
    // well as a missing one on mode 6.
    for (int mode = 0; mode < 8; ++mode)
        QCOMPARE(radio(m_dialog, mode)->styleSheet(), mode == 6 ? Chosen : Plain);
}

// Escape, the second button and closing the window must each hide the dialog without queuing a
// write. It is shown again before each attempt, so every check measures that attempt alone.
void TestOperationMode::escapeCloseAndOkOnlyHide()
{
    // A QPointer becomes null when its object is destroyed, which lets the check after close()
    // tell a hidden dialog from a deleted one.
    QPointer<operationModeDialog> dialog = m_dialog;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Operation mode configuration"));
    QCOMPARE(dialog->modeNames.size(), 8);
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isHidden());
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    QVERIFY(dialog->isHidden());
    dialog->show();
    dialog->close();
    QVERIFY(dialog);
    QVERIFY(dialog->isHidden());
    QCOMPARE(dialog->findChild<QPushButton *>("pushButton")->text(), QStringLiteral("Ok"));
    QVERIFY(m_hub->requestQueue->isEmpty());
}

// Supplies this test's own main function, so the file builds into a separate executable from the
// other tests.
QTEST_MAIN(TestOperationMode)
#include "tst_operationmode.moc"
