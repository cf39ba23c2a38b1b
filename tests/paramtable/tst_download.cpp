/*
 * Runs table downloads in the real main window against a simulated drive and judges them by the
 * registers written, the boxes recorded and the state the window is left in. The workbooks are
 * written once at the start, and each test then builds its own window and drive. A download goes
 * through a fixed order: the options and the file, the loading of the workbook, the read of
 * calibration register 1296, then one row after another on a timer. Tests must therefore set 1296
 * before they deliver the calibration value, because a mismatch opens a question before the first
 * write.
 */
#include "ui_downloadtipsdialog.h"

#include "downloadhelpers.h"

#include "monitor/mainwindow1.h"
#include "ui_mainwindow.h"

#include "table/cellmarks.h"
#include "table/parametercells.h"
#include "jobs/readbackjob.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

using namespace downloadtest;

// The table download against the simulated drive: the options dialog, the
// checks made before anything is written, the calibration question, the rows
// written over both links and the ends of a download that fails.
class TestDownload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void optionsDialogNeedsAChoice();
    void refusalsBeforeTheFileDialog();
    void leftOutRowsByMode_data();
    void leftOutRowsByMode();
    void calibrationCheck_data();
    void calibrationCheck();
    void badWorkbooksWriteNothing_data();
    void badWorkbooksWriteNothing();
    void allRowsLeftOutStillSucceeds();
    void failureHalfwayStopsWithTheCount_data();
    void failureHalfwayStopsWithTheCount();
    void faultsTheDownloadRidesThrough_data();
    void faultsTheDownloadRidesThrough();
    void unansweredWriteIsReadBack_data();
    void unansweredWriteIsReadBack();
    void downloadOverUsb();
    void endedDuringTheCalibrationRead();

private:
    // Shared by the whole run: the directory and its workbooks go when the test object is
    // destroyed, so they are there until the last test has ended.
    QTemporaryDir m_dir;
    // Full paths, filled by initTestCase before the first test; the tests only read them.
    QString m_modes, m_calibrated, m_uncalibrated, m_thirty, m_protected, m_usb;
};

namespace
{

// Marks a register as untouched. None of the workbooks writes this value, so a register that still
// holds it was not written.
constexpr quint16 Sentinel = 0xBEEF;

// The header takes sheet row 1, so the first entry of the list is row 2 in the messages the tests
// compare.
tablefixtures::Rows sheet(const QList<QStringList> &rows)
{
    return tablefixtures::Rows { tablefixtures::headerRow() } + rows;
}

// Needed before a download wherever a test wants to prove that a register was left alone.
void fill(HubFixture &f, const QList<quint16> &registers)
{
    for (quint16 r : registers)
        f.sim.setReg(r, Sentinel);
}

// Write frames (function 6 or 16) that reached the drive, by register.
QList<quint16> writtenRegisters(HubFixture &f)
{
    // Keeps the order and the repeats of the frames, so comparing the result with a list also
    // proves that no row was sent twice or out of turn.
    QList<quint16> out;
    // The register is in bytes 2 and 3, high byte first: 12 and 96 give 0x1296. Without the quint8
    // casts a signed char 0x96 would be sign-extended and the result would be 0xFF96. A
    // two-register write appears once, under its first register.
    for (const QByteArray &frame : f.sim.requests())
        if (frame.size() > 4 && (frame[1] == 6 || frame[1] == 16))
            out << quint16((quint8(frame[2]) << 8) | quint8(frame[3]));
    return out;
}

} // namespace

void TestDownload::initTestCase()
{
    // A failure in this function makes Qt Test skip the test functions, which could do nothing
    // without the workbooks.
    QVERIFY(m_dir.isValid());
    m_modes = m_dir.filePath("modes.xlsx");
    m_calibrated = m_dir.filePath("calibrated.xlsx");
    m_uncalibrated = m_dir.filePath("uncalibrated.xlsx");
    m_thirty = m_dir.filePath("thirty.xlsx");
    // The one book with the .xls suffix; the others go through the loader as .xlsx.
    m_protected = m_dir.filePath("protected.xls");
    m_usb = m_dir.filePath("usb.xlsx");
    QList<QStringList> thirty;
    // Addresses 2000 to 201D with the values 100 to 129, so a value tells which row it came from:
    // i = 10 gives address 200A and value 110. The hex text must be upper case, as lower-case
    // addresses are refused.
    for (int i = 0; i < 30; ++i)
        thirty << row(QString::number(0x2000 + i, 16).toUpper(), QString::number(100 + i));
    // The first book mixes three sorts of rows: 1342 and 134A are left out in both modes, 117B,
    // 12BE and 12C1 only in a partial download, and 1000, 1296 and 2000 are kept in both. The
    // protected book holds nothing but the first sort.
    const QMap<QString, tablefixtures::Rows> books = {
        { m_modes,
            sheet({ row("1000", "10"), row("117B", "0011", "Uint16", "H"), row("12BE", "1201"),
                row("12C1", "3501"), row("1296", "0"), row("1342", "00000001", "Uint32", "H"),
                row("134A", "00000001", "Uint32", "H"), row("2000", "-5", "Int16") }) },
        { m_calibrated, sheet({ row("1296", "165"), row("2000", "7") }) },
        { m_uncalibrated, sheet({ row("2000", "8") }) },
        { m_thirty, sheet(thirty) },
        { m_protected, sheet({ row("1342", "0", "Uint32"), row("134A", "0", "Uint32") }) },
        { m_usb,
            sheet(
                { row("1296", "0"), row("2000", "00AB", "Uint16", "H"), row("2002", "-2", "Int32"),
                    row("2004", "80000001", "Uint32", "H"), row("2006", "-1", "Int16") }) },
    };
    // An empty string means success; otherwise the comparison prints the error text.
    QCOMPARE(tablefixtures::writeWorkbooks(books), QString());
}

// The recording seam stands in for the file dialog and the boxes and lists what was asked for. An
// empty list after a click therefore proves that the click led nowhere.
void TestDownload::optionsDialogNeedsAChoice()
{
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    DownloadTipsDialog *dialog = hub->downloadTipsDialog;
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Download options"));
    QCOMPARE(dialog->ui->radioButton->text(), QStringLiteral("1:Download all"));
    QCOMPARE(dialog->ui->radioButton_2->text(), QStringLiteral("2:Partial download"));
    QCOMPARE(dialog->ui->pushButton->text(), QStringLiteral("Ok"));
    QCOMPARE(dialog->ui->pushButton_2->text(), QStringLiteral("Cancel"));
    // Being modeless, the dialog lets transferActionClick return while it is open, which is what
    // allows the test to go on and click its buttons.
    QVERIFY(!dialog->isModal());

    // Starts from 1 because the button checked before "Cancel" stands for 0; had the cancel stored
    // the choice, the mode would have changed.
    hub->downloadMode = 1;
    hub->transferActionClick();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->ui->textEdit->isVisible() && dialog->ui->textEdit_2->isVisible());
    QVERIFY(!dialog->ui->radioButton->isChecked() && !dialog->ui->radioButton_2->isChecked());
    // No choice yet: "Ok" does nothing and the dialog stays.
    QTest::mouseClick(dialog->ui->pushButton, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(seam.entries.size(), 0);
    // "Cancel" leaves the previous mode.
    dialog->ui->radioButton->setChecked(true);
    QTest::mouseClick(dialog->ui->pushButton_2, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(hub->downloadMode, 1);
    QCOMPARE(seam.entries.size(), 0);

    // "Ok" with a choice stores it and asks for the file; a cancelled file
    // dialog starts nothing.
    hub->transferActionClick();
    // Checked again here, so the step does not depend on whether the reopened dialog kept the
    // choice made before the cancel.
    dialog->ui->radioButton->setChecked(true);
    QTest::mouseClick(dialog->ui->pushButton, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(hub->downloadMode, 0);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::OpenFile).size(), 1);
    QCOMPARE(seam.entries.last().title, QStringLiteral("Download parameter list"));
    // The count covers message boxes and questions but not the file dialog, which has its own
    // entry in the list.
    QCOMPARE(seam.messageCount(), 0);
    QVERIFY(!hub->downloadingTable);
}

// The two refusals come at different moments: a broken link is refused on the menu click, before
// the options open, and a running table read on "Ok", before the file dialog.
void TestDownload::refusalsBeforeTheFileDialog()
{
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;

    // Ten failures count as a broken link here. The count is put back to 0 below, or the first
    // refusal would hide the second.
    hub->linkFailureCount = 10;
    hub->transferActionClick();
    QVERIFY(!hub->downloadTipsDialog->isVisible());
    QCOMPARE(seam.last()->text, QStringLiteral("The current communication is abnormal!"));
    hub->linkFailureCount = 0;

    // The dialog is modeless: a table read begun while it is open is seen
    // when "Ok" is pressed.
    hub->transferActionClick();
    QVERIFY(hub->downloadTipsDialog->isVisible());
    // Set by hand; no real read is running, so only the flag can cause the refusal.
    hub->readingTable = true;
    hub->downloadTipsDialog->ui->radioButton->setChecked(true);
    QTest::mouseClick(hub->downloadTipsDialog->ui->pushButton, Qt::LeftButton);
    QCOMPARE(seam.last()->text,
        QStringLiteral("Currently reading parameter table, \nplease try again later!"));
    QVERIFY(seam.ofKind(RecordingSeam::Kind::OpenFile).isEmpty());
    QVERIFY(!hub->downloadingTable);
    hub->readingTable = false;
}

void TestDownload::leftOutRowsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<quint16>>("written");
    // The lists are in workbook order, which is why 1296 comes after 12C1. Neither of them has
    // 1342 or 134A.
    QTest::newRow("download all") << 0
                                  << QList<quint16> { 0x1000, 0x117B, 0x12BE, 0x12C1, 0x1296,
                                         0x2000 };
    QTest::newRow("partial download") << 1 << QList<quint16> { 0x1000, 0x1296, 0x2000 };
}

// Follows one whole download per mode: the list as loaded, the transfer once it has begun, then
// the registers, the boxes and the window after its end.
void TestDownload::leftOutRowsByMode()
{
    QFETCH(int, mode);
    QFETCH(QList<quint16>, written);
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    // The rows 1342 and 134A are Uint32 and take two registers, so 1343 and 134B are watched as
    // well. 1296 is missing from the list because it has to hold the workbook's value and cannot
    // carry the marker.
    const QList<quint16> all
        = { 0x1000, 0x117B, 0x12BE, 0x12C1, 0x1342, 0x1343, 0x134A, 0x134B, 0x2000 };
    fill(f, all);
    // Equal to the workbook's 1296 row, so no calibration question interrupts the run.
    f.sim.setReg(0x1296, 0);
    f.sim.clearRequests();
    RecordingSeam seam;

    QVERIFY(startDownload(hub, seam, m_modes, mode));
    // Rows that are left out are dropped when the list is loaded, not skipped while writing: of
    // the 8 rows in the sheet the model holds 6 or 3.
    QCOMPARE(hub->downloadListModel->rowCount(), written.size());
    deliverCalibration(f);
    // The timer starts only after the calibration value has been accepted. The progress bar is
    // scaled to the rows kept, so it can reach its end in either mode.
    QVERIFY(hub->transferTimer->isActive());
    QCOMPARE(hub->transferTimer->interval(), 5);
    QVERIFY(!hub->ui->progressBar->isHidden() && !hub->ui->pushButton_21->isHidden());
    QCOMPARE(hub->ui->progressBar->maximum(), written.size());
    QCOMPARE(hub->ui->pushButton_21->text(), QStringLiteral("Interrupt Download"));
    QCOMPARE(hub->ui->label_3->text(), QStringLiteral("Download progress:"));
    QVERIFY(waitForDownloadEnd(hub));

    QCOMPARE(writtenRegisters(f), written);
    // What the drive should hold after conversion: "0011" marked H is 0x11 and not eleven, and -5
    // as Int16 is 0x10000 - 5 = 0xFFFB.
    const QMap<quint16, quint16> values = { { 0x1000, 10 }, { 0x117B, 0x11 }, { 0x12BE, 1201 },
        { 0x12C1, 3501 }, { 0x1296, 0 }, { 0x2000, 0xFFFB } };
    // 1296 is not in this loop. Its value is 0 before and after the download, so only the frames
    // compared above show that it was written.
    for (quint16 r : all) {
        const quint16 expected = written.contains(r) ? values.value(r) : Sentinel;
        QVERIFY2(f.sim.reg(r) == expected, qPrintable(hex4(r)));
    }
    QCOMPARE(successBoxes(seam), 1);
    // The success box and the EEPROM question; a third entry would be a message nobody expects
    // after a good download.
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(eepromQuestions(seam), 1);
    QCOMPARE(hub->progressCount, written.size());
    QVERIFY(hub->ui->progressBar->isHidden() && hub->ui->pushButton_21->isHidden());
    QCOMPARE(hub->ui->textEdit_2->toPlainText(), QStringLiteral(" "));
}

void TestDownload::calibrationCheck_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<quint16>("driveValue");
    // The answer is the index of the button: 0 for YES, 1 for NO.
    QTest::addColumn<int>("answer"); // -1 closed without a button
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("writes");
    QTest::newRow("matching") << "calibrated" << quint16(165) << 0 << false << true;
    // 0x00A6 is 166, one more than the workbook's 165, so the smallest difference is enough for
    // the question.
    QTest::newRow("differing, YES") << "calibrated" << quint16(0x00A6) << 0 << true << true;
    QTest::newRow("differing, NO") << "calibrated" << quint16(0x00A6) << 1 << true << false;
    QTest::newRow("differing, closed") << "calibrated" << quint16(0) << -1 << true << false;
    // No 1296 row: an empty calibration counts as 0, whatever the previous
    // list held.
    QTest::newRow("no calibration row, drive 0")
        << "uncalibrated" << quint16(0) << 0 << false << true;
    // The drive holds the value of the list loaded before, 165. If that list's calibration were
    // still in use the two would match and no question would come.
    QTest::newRow("no calibration row, drive A5")
        << "uncalibrated" << quint16(165) << 1 << true << false;
}

// Each case loads two lists. The first is given up before it writes and serves only to leave a
// calibration value behind; the checks are about the second.
void TestDownload::calibrationCheck()
{
    QFETCH(QString, workbook);
    QFETCH(quint16, driveValue);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, writes);
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    // A previous list with a calibration value must not count for this one.
    QVERIFY(startDownload(hub, seam, m_calibrated, 0));
    // Ends the first download by hand while its calibration value is still on the way, so none of
    // its rows is written.
    hub->downloadingTable = false;
    // Its calibration read still runs and finds the download gone.
    deliverCalibration(f);
    // Drops what the first list recorded, or its entries would be counted with those of the
    // second.
    seam.clear();

    f.sim.setReg(0x1296, driveValue);
    f.sim.setReg(0x2000, Sentinel);
    f.sim.clearRequests();
    seam.choiceAnswers.enqueue(answer);
    QVERIFY(startDownload(hub, seam, m_dir.filePath(workbook + ".xlsx"), 0));
    deliverCalibration(f);
    // The calibration question and the EEPROM question are of the same kind. A confirmed download
    // can show both, so the EEPROM one is taken out by its text and the rest must be the
    // calibration question.
    QList<RecordingSeam::Entry> questions = seam.ofKind(RecordingSeam::Kind::Choice);
    questions.erase(std::remove_if(questions.begin(), questions.end(),
                        [](const RecordingSeam::Entry &e) { return e.text == "Save EEPROM data?"; }),
        questions.end());
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(questions[0].title, QStringLiteral("Tips"));
        QCOMPARE(questions[0].text,
            QStringLiteral("The current calibration value of the downloaded parameter table "
                           "does not match the internal calibration value of the driver. Do "
                           "you want to continue downloading?"));
        QCOMPARE(questions[0].buttons, (QStringList { "YES", "NO" }));
    }
    // Holds for a declined question too: NO or closing the box has to end the download, not leave
    // it waiting.
    QVERIFY(waitForDownloadEnd(hub));
    QCOMPARE(successBoxes(seam), writes ? 1 : 0);
    QCOMPARE(!writtenRegisters(f).isEmpty(), writes);
    // The two books write different values to 2000, 7 and 8, so rows left over from the first list
    // would show up here.
    QCOMPARE(f.sim.reg(0x2000), writes ? quint16(workbook == "calibrated" ? 7 : 8) : Sentinel);
    // After YES the calibration row is written like the others: the drive's 166 becomes 165.
    if (writes && workbook == "calibrated")
        QCOMPARE(f.sim.reg(0x1296), quint16(165));
    QVERIFY(!hub->downloadingTable);
}

void TestDownload::badWorkbooksWriteNothing_data()
{
    QTest::addColumn<QList<QStringList>>("rows"); // empty: a text file, not a workbook
    QTest::addColumn<QStringList>("named");
    // Rows are numbered as in the sheet, with the header as row 1, so the second entry, 10G0, is
    // row 3.
    QTest::newRow("bad address")
        << QList<QStringList> { row("1000", "1"), row("10G0", "1"), row("2000", "2") }
        << QStringList {
               "row 3, address 10G0: the address is not four upper-case hexadecimal digits"
           };
    QTest::newRow("unknown type") << QList<QStringList> {
        row("1000", "1"), row("2000", "1", "Float")
    } << QStringList { "row 3, address 2000: the data type \"Float\" is not known" };
    // 70000 is above 65535 and 4294967296 is 2^32, one more than a Uint32 can hold. Both must be
    // named; the good row 2002 does not rescue the list.
    QTest::newRow("out of range")
        << QList<QStringList> { row("1000", "70000"), row("2000", "4294967296", "Uint32"),
               row("2002", "1") }
        << QStringList { "row 2, address 1000: \"70000\" is not a Uint16 value",
               "row 3, address 2000: \"4294967296\" is not a Uint32 value (0 to 4294967295)" };
    QTest::newRow("text value") << QList<QStringList> { row("2000", "abc"),
        row("2001", "zz", "Uint16", "H") }
                                << QStringList { "row 2, address 2000", "row 3, address 2001" };
    // A list with one empty row stands for a sheet with a header only, as a list with no rows at
    // all already stands for the text file.
    QTest::newRow("empty sheet") << QList<QStringList> { QStringList {} }
                                 << QStringList { "holds no parameter row" };
    QTest::newRow("not a workbook")
        << QList<QStringList> {} << QStringList { "Cannot read the workbook" };
}

// One bad row is enough to refuse the whole list, and a list loaded earlier must be gone as well,
// so that nothing is left that could be sent.
void TestDownload::badWorkbooksWriteNothing()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, named);
    // The data tag gives each case a file of its own: "bad address" becomes bad_bad_address.xlsx.
    const QString path
        = m_dir.filePath(QString("bad_%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '_'));
    if (rows.isEmpty()) {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Plain text under an .xlsx name, so the refusal has to come from the content and not from
        // the suffix.
        text.write("Address,Value\n1000,1\n");
    } else {
        // Turns the marker for the empty sheet into no rows, which leaves just the header that
        // sheet() adds.
        if (rows.first().isEmpty())
            rows.clear();
        QCOMPARE(tablefixtures::writeWorkbooks({ { path, sheet(rows) } }), QString());
    }
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    // A good list loaded before must not be downloaded in place of this one.
    QVERIFY(startDownload(hub, seam, m_calibrated, 0));
    hub->downloadingTable = false;
    // Its calibration read still runs and finds the download gone.
    deliverCalibration(f);
    seam.clear();
    // The calibration read of the first list has sent a request. It is cleared here, or the count
    // of 0 at the end could not hold.
    f.sim.clearRequests();

    QVERIFY(!startDownload(hub, seam, path, 0));
    // One box for the whole workbook, even where two rows are bad.
    QCOMPARE(seam.messageCount(), 1);
    const RecordingSeam::Entry box = seam.ofKind(RecordingSeam::Kind::Critical).value(0);
    QCOMPARE(box.title, QStringLiteral("error"));
    for (const QString &part : named)
        QVERIFY2(box.text.contains(part), qPrintable(box.text));
    QVERIFY(
        box.text.contains(QStringLiteral("nothing was written to the drive"), Qt::CaseInsensitive));
    QVERIFY(!hub->downloadingTable);
    QCOMPARE(hub->downloadListModel->rowCount(), 0);
    QCOMPARE(hub->workbookCalibrationText, QString());
    QVERIFY(!hub->transferTimer->isActive());
    // Ten periods of the 5 ms transfer timer, time enough for a frame sent by mistake to arrive at
    // the drive.
    QTest::qWait(50);
    QCOMPARE(f.sim.requestCount(), 0);
}

// A list whose rows are all left out is not an error: the download ends at once with the success
// box and the EEPROM question. The book has no 1296 row, which counts as 0, so the register is set
// to 0 to avoid the calibration question.
void TestDownload::allRowsLeftOutStillSucceeds()
{
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    f.sim.setReg(0x1296, 0);
    f.sim.clearRequests();
    RecordingSeam seam;
    QVERIFY(startDownload(hub, seam, m_protected, 0));
    QCOMPARE(hub->downloadListModel->rowCount(), 0);
    deliverCalibration(f);
    QVERIFY(waitForDownloadEnd(hub));
    QCOMPARE(successBoxes(seam), 1);
    QCOMPARE(eepromQuestions(seam), 1);
    QVERIFY(writtenRegisters(f).isEmpty());
}

namespace
{
// Goes through the test table as int, which needs no metatype declaration for the enum.
enum Failure { Silent, Refusal, LinkLost };
}

void TestDownload::failureHalfwayStopsWithTheCount_data()
{
    QTest::addColumn<int>("failure");
    QTest::newRow("drive goes silent") << int(Silent);
    QTest::newRow("drive refuses register 2010") << int(Refusal);
    QTest::newRow("link declared lost") << int(LinkLost);
}

// The row index does double duty: it is the number of rows confirmed and also the index of the row
// under way. The expected registers and the numbers in the stop message are derived from it.
void TestDownload::failureHalfwayStopsWithTheCount()
{
    QFETCH(int, failure);
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    for (int i = 0; i < 30; ++i)
        f.sim.setReg(quint16(0x2000 + i), Sentinel);
    f.sim.setReg(0x1296, 0);
    drivesim::DriveFaults faults;
    // A refused register stops the download at a known row and needs no delay. The other two
    // failures are set off from here while rows are being written; at 15 ms a reply, 30 rows take
    // some 450 ms, which leaves time to see row 12 go by.
    if (failure == Refusal)
        faults.exceptionRegister = 0x2010;
    else
        faults.delayMs = 15; // slow enough to be caught halfway
    f.sim.setFaults(faults);
    RecordingSeam seam;
    QVERIFY(startDownload(hub, seam, m_thirty, 0));
    deliverCalibration(f);
    if (failure != Refusal)
        QTRY_VERIFY_WITH_TIMEOUT(hub->downloadRowIndex >= 12, 20000);
    if (failure == Silent)
        f.sim.setSilent(true);
    if (failure == LinkLost)
        hub->handleLinkTimeout(0);
    QVERIFY(waitForDownloadEnd(hub));

    const int written = hub->downloadRowIndex;
    // Where the download stops depends on timing in two of the cases, so only a range is checked.
    // The refusal is exact: 2010 is 0x10 = 16 rows after 2000.
    if (failure != Refusal)
        QVERIFY(written >= 12 && written < 30);
    else
        QCOMPARE(written, 16);
    for (int i = 0; i < 30; ++i) {
        // In the silent case the row under way still holds the marker, as the silent drive did not
        // take it. The window cannot know that and has to report the row as in doubt.
        const quint16 expected = i < written ? quint16(100 + i) : Sentinel;
        QVERIFY2(f.sim.reg(quint16(0x2000 + i)) == expected, qPrintable(QString::number(i)));
    }
    QCOMPARE(successBoxes(seam), 0);
    QCOMPARE(eepromQuestions(seam), 0);
    QStringList expected;
    if (failure == Silent)
        expected << QStringLiteral("Communication timeout!  ");
    if (failure == Refusal) {
        // Refused once and not sent again: no time-out, no link failure.
        QCOMPARE(writtenRegisters(f).count(0x2010), 1);
        expected << QStringLiteral("The drive refused parameter 2010: illegal data address "
                                   "(code 02).");
        QCOMPARE(hub->linkFailureCount, 0);
    }
    // With 12 rows written, the row in doubt is 200C and 29 - 12 = 17 are left: 12 + 1 + 17 = 30.
    if (failure == Silent) {
        // The row under way when the drive fell silent was sent: the drive
        // may have taken it.
        expected << QStringLiteral("The download was stopped: %1 of 30 parameters were "
                                   "written to the drive, 1 (%2) was sent without a reply and "
                                   "may be in the drive, the other %3 were not.")
                        .arg(written)
                        .arg(QString::number(0x2000 + written, 16).toUpper())
                        .arg(29 - written);
    } else {
        // The row that was refused counts as not written: 16 written and 14 not.
        expected << QStringLiteral("The download was stopped: %1 of 30 parameters were "
                                   "written to the drive, the other %2 were not.")
                        .arg(written)
                        .arg(30 - written);
    }
    QStringList shown;
    for (const RecordingSeam::Entry &e : seam.entries)
        shown << e.text;
    // Compares the text of all entries in order, so an unexpected question would fail here as well
    // as a missing notice.
    QCOMPARE(shown.mid(1), expected); // after the file dialog
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Notice).size(), expected.size());
    // The checks below are about polling that goes on after the failure; they do not apply to a
    // link declared lost.
    if (failure == LinkLost) {
        QCOMPARE(hub->linkFailureCount, 1000);
        return;
    }
    // After a failure with the link still up, polling starts again from the first block. It is
    // stopped at the end of the test so that it sends nothing more.
    QVERIFY(hub->pollTimer->isActive());
    QCOMPARE(hub->pollBlockIndex, 0);
    QVERIFY(hub->ui->pushButton_21->isHidden());
    hub->pollTimer->stop();
}

void TestDownload::faultsTheDownloadRidesThrough_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("idle byte after every CRC") << 0;
    QTest::newRow("one request in four lost") << 1;
}

// With one request in four lost, 30 rows cannot get through unless some are sent again. Those
// repeats must stay unseen: all rows written, the usual two boxes and no notice.
void TestDownload::faultsTheDownloadRidesThrough()
{
    QFETCH(int, fault);
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    for (int i = 0; i < 30; ++i)
        f.sim.setReg(quint16(0x2000 + i), Sentinel);
    f.sim.setReg(0x1296, 0);
    drivesim::DriveFaults faults;
    if (fault == 0)
        faults.extraByte = true;
    else
        faults.dropEvery = 4;
    f.sim.setFaults(faults);
    RecordingSeam seam;
    QVERIFY(startDownload(hub, seam, m_thirty, 0));
    deliverCalibration(f);
    QVERIFY(waitForDownloadEnd(hub));

    // One past the last row index, so all 30 rows were confirmed.
    QCOMPARE(hub->downloadRowIndex, 30);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(f.sim.reg(quint16(0x2000 + i)), quint16(100 + i));
    QCOMPARE(successBoxes(seam), 1);
    QCOMPARE(eepromQuestions(seam), 1);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Notice).size(), 0);
}

void TestDownload::unansweredWriteIsReadBack_data()
{
    QTest::addColumn<bool>("linkLost");
    QTest::newRow("no try answered") << false;
    QTest::newRow("link lost after a try") << true;
}

// The drive takes the value for 2010 but its reply is lost, so the window cannot tell whether the
// write happened. The row must be reported as in doubt, its cell must show no value, and the
// read-back must settle it later.
void TestDownload::unansweredWriteIsReadBack()
{
    QFETCH(bool, linkLost);
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    for (int i = 0; i < 30; ++i)
        f.sim.setReg(quint16(0x2000 + i), Sentinel);
    f.sim.setReg(0x1296, 0);
    // The table shows 2010 with a value the drive no longer holds once the
    // download has written it.
    if (!hub->valueItem("2010"))
        addRow(hub, "2010", "Uint16", "D", "5");
    QStandardItem *cell = hub->valueItem("2010");
    // Set even if the row was already there, so the cell starts from a known value that differs
    // from the 100 + 16 = 116 the download writes.
    paramcells::setRowValueText(hub->modelOf("2010"), hub->rowOf("2010"), "5");
    drivesim::DriveFaults faults;
    faults.lostReplyRegister = 0x2010; // written every time, never confirmed
    f.sim.setFaults(faults);
    RecordingSeam seam;
    QVERIFY(startDownload(hub, seam, m_thirty, 0));
    deliverCalibration(f);
    if (linkLost) {
        // Declared lost once a try of 2010 has gone unanswered: in the
        // middle of the next try or between two, no further try follows.
        QTRY_VERIFY_WITH_TIMEOUT(hub->downloadRowIndex == 16 && hub->transferRetryCount >= 2,
                                 20000);
        hub->handleLinkTimeout(0);
    }
    QVERIFY(waitForDownloadEnd(hub));

    // The index stays at the unconfirmed row although the register already holds the new value:
    // only a reply moves it on.
    QCOMPARE(hub->downloadRowIndex, 16);
    QCOMPARE(f.sim.reg(0x2010), quint16(116));
    QCOMPARE(successBoxes(seam), 0);
    QStringList expected;
    // The time-out box belongs to tries that ran out; a link declared lost ends the download
    // before that and shows the stop message alone.
    if (!linkLost)
        expected << QStringLiteral("Communication timeout!  ");
    // Written, in doubt, not written.
    expected << QStringLiteral("The download was stopped: 16 of 30 parameters were written to "
                               "the drive, 1 (2010) was sent without a reply and may be in the "
                               "drive, the other 13 were not.");
    QStringList shown;
    for (const RecordingSeam::Entry &e : seam.ofKind(RecordingSeam::Kind::Notice))
        shown << e.text;
    QCOMPARE(shown, expected);
    // The job still knows the address after its end.
    QCOMPARE(hub->downloadJob->inDoubtAddresses(), QStringList { "2010" });
    // Neither the old value nor the new one: the drive may hold either.
    QVERIFY(cellmarks::isValueUnknown(cell));
    QVERIFY(!paramcells::rowRegisterValue(hub->modelOf("2010"), hub->rowOf("2010")));
    QCOMPARE(cell->toolTip(), cellmarks::unknownAfterWriteTip());

    // Once the link answers again the cell shows what the drive holds.
    f.sim.setFaults({});
    if (linkLost) {
        // Nothing is asked while the link counts as lost; the poll brings it
        // back.
        QTest::qWait(3 * ReadBackJob::TickMs);
        // Three ticks of the read-back have passed without a request settling the cell.
        QVERIFY(cellmarks::isValueUnknown(cell));
        hub->pollTimer->start();
    }
    QTRY_COMPARE_WITH_TIMEOUT(cell->text(), QStringLiteral("116"), 20000);
    QCOMPARE(paramcells::rowRegisterValue(hub->modelOf("2010"), hub->rowOf("2010")),
             std::optional<quint32>(116));
    QCOMPARE(cell->toolTip(), QString());
    QVERIFY(!cellmarks::isValueUnknown(cell));
    // The address leaves the queue once its value has been read, so it is not asked for again.
    QCOMPARE(hub->readBackJob->pending(), 0);
    hub->pollTimer->stop();
}

// Uses the fixture directly, with the USB link, so the link failure count is set to 0 here by the
// test itself.
void TestDownload::downloadOverUsb()
{
    HubFixture f({}, 115200, HubLink::Usb);
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    f.sim.setReg(0x1296, 0);
    RecordingSeam seam;
    QVERIFY(startDownload(hub, seam, m_usb, 0));
    deliverCalibration(f);
    QVERIFY(waitForDownloadEnd(hub));
    QCOMPARE(successBoxes(seam), 1);
    QCOMPARE(f.sim.reg(0x2000), quint16(0x00AB));
    // 32-bit values low word first.
    QCOMPARE(f.sim.reg(0x2002), quint16(0xFFFE));
    QCOMPARE(f.sim.reg(0x2003), quint16(0xFFFF));
    QCOMPARE(f.sim.reg(0x2004), quint16(0x0001));
    QCOMPARE(f.sim.reg(0x2005), quint16(0x8000));
    QCOMPARE(f.sim.reg(0x2006), quint16(0xFFFF));
}

// The drive holds the same calibration value as the list, so a late value would start the download
// without a question. Only the ended state can hold it back.
void TestDownload::endedDuringTheCalibrationRead()
{
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    f.sim.setReg(0x2000, Sentinel);
    f.sim.setReg(0x1296, 165);
    RecordingSeam seam;
    QVERIFY(startDownload(hub, seam, m_calibrated, 0));
    // The link is declared lost before the calibration value arrives.
    hub->handleLinkTimeout(0);
    QVERIFY(!hub->downloadingTable);
    // The link loss holds the queued read; its value, arriving late, opens
    // nothing.
    hub->confirmDownload(QStringLiteral("00A5"));
    // 0x00A5 is 165, a match; an inactive timer therefore shows that the value was ignored, not
    // that it was refused.
    QVERIFY(!hub->transferTimer->isActive());
    // Six periods of the 5 ms transfer timer, so a row sent in spite of this would have reached
    // the register.
    QTest::qWait(30);
    QCOMPARE(f.sim.reg(0x2000), Sentinel);
    QCOMPARE(seam.messageCount(), 0);
}

// The test class is declared in this source file, so its moc output has to be included below;
// without it the program would not link.
QTEST_MAIN(TestDownload)
#include "tst_download.moc"
