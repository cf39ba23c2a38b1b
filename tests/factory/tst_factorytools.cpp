/*
 * Runs the two factory windows through a connected hub against the simulated drive, and checks the
 * verdict functions on their own without it. In the board test the test code plays the drive's
 * part: it sets the running bit, waits for the start code in 0x1024, then sets the 32-bit result
 * that the window reads and turns into lines. For the version writer it fills the fields, clicks
 * once, and checks the order of the writes and the registers they leave. Requests go out through a
 * queue, so start and stop codes are waited for, while the window's own state is checked right
 * after the click.
 */
#include "factory/fixtureverdict.h"
#include "factory/intelligenttoolmainwindow.h"
#include "factory/versionnumberwritemainwindow.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "ui_intelligenttoolmainwindow.h"
#include "ui_versionnumberwritemainwindow.h"

#include <QRadioButton>
#include <QtTest>

// The board fixture test and the version writer against the simulated
// drive: the codes and words that reach it, the verdicts read from its
// result word, and that an identity write is sent once and claims nothing
// the drive did not take.
class TestFactoryTools : public QObject
{
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
    void lineFormats();
    void fixtureTestRuns_data();
    void fixtureTestRuns();
    void changingTheKindStopsTheTest();
    void versionLengthChecks_data();
    void versionLengthChecks();
    void versionWritesInOrder();
    void versionWriteIsOneShot();
};

namespace
{

using fixtureverdict::Line;
using Lines = QList<Line>;

// Only the text is compared in the window tests, since plain text carries no colour; the colours
// are covered by verdicts() and lineFormats().
const Line Done{ "已经测试完成！", 0 };

// Every pass bit of the control board and both encoder bits set.
constexpr std::uint32_t ControlPass = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 11)
    | (1u << 12) | (1u << 13) | (1u << 14) | (1u << 15) | (1u << 16) | (1u << 17) | (1u << 19)
    | (1u << 24) | (1u << 25) | (1u << 26) | (1u << 27) | (1u << 28);

// Function and first register of each write, in the order sent. Reads are dropped, so polling does
// not show up; the values are checked in the drive's registers instead.
QList<QPair<int, int>> writesSeen(const HubFixture &f)
{
    QList<QPair<int, int>> w;
    for (const QByteArray &frame : f.sim.requests()) {
        const int function = std::uint8_t(frame.at(1));
        if (function != 6 && function != 16)
            continue;
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        w << qMakePair(function, reg);
    }
    return w;
}

QStringList plainLines(QTextEdit *edit)
{
    // Each line's markup ends in a line feed, which shows as a blank.
    QStringList lines;
    for (const QString &line : edit->toPlainText().split('\n', Qt::SkipEmptyParts))
        lines << line.trimmed();
    return lines;
}

} // namespace

// Lets the list type be used as a data column and in QFETCH. It has to stand at global scope,
// after the anonymous namespace, and before the first use.
Q_DECLARE_METATYPE(Lines)

void TestFactoryTools::verdicts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("result");
    QTest::addColumn<Lines>("lines");
    // A set bit means passed: 3 has both bits set, 2 lacks bit 0 and gives the first fault, 1
    // lacks bit 1 and gives the second, 0 gives both in bit order.
    QTest::newRow("power 3") << 0 << 3u << Lines{ { "功率板测试正常！", 2 } };
    QTest::newRow("power 2") << 0 << 2u << Lines{ { "硬件泄放电路异常", 1 } };
    QTest::newRow("power 0") << 0 << 0u
                             << Lines{ { "硬件泄放电路异常", 1 }, { "硬件功率电路异常", 1 } };
    // A pass gives one line only, in colour 2; faults are in colour 1 and replace it.
    QTest::newRow("control pass") << 1 << uint(ControlPass) << Lines{ { "控制板 测试正常！", 2 } };
    // Clearing a single bit must yield only its own fault line. With 15 and 19 both clear, the two
    // encoder lines appear together, bit 15's first.
    QTest::newRow("control bit 15 clear")
        << 1 << uint(ControlPass & ~(1u << 15)) << Lines{ { "差分编码器异常,无法继续", 1 } };
    QTest::newRow("control bits 15 and 19 clear")
        << 1 << uint(ControlPass & ~((1u << 15) | (1u << 19)))
        << Lines{ { "差分编码器异常,无法继续", 1 }, { "非差分编码器ABZ异常,无法继续", 1 } };
    QTest::newRow("control bit 19 clear")
        << 1 << uint(ControlPass & ~(1u << 19)) << Lines{ { "非差分编码器ABZ异常,无法继续", 1 } };
    // Bit 20 works the other way round: it is not part of ControlPass, and setting it is the
    // fault.
    QTest::newRow("control hall") << 1 << uint(ControlPass | (1u << 20))
                                  << Lines{ { "Hall 异常", 1 } };
    // Mixes both senses in one word: bit 2 is a fault when clear, bit 23 when set. Both are
    // reported, the lower bit first.
    QTest::newRow("control DI0 and fault bit")
        << 1 << uint((ControlPass & ~(1u << 2)) | (1u << 23))
        << Lines{ { "DI0或DO0异常", 1 }, { "检测到有故障发生 异常", 1 } };
}

void TestFactoryTools::verdicts()
{
    QFETCH(int, kind);
    QFETCH(uint, result);
    QFETCH(Lines, lines);
    QCOMPARE(kind == 0 ? fixtureverdict::powerBoard(result) : fixtureverdict::controlBoard(result),
        lines);
}

void TestFactoryTools::lineFormats()
{
    const QString prefix = "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                           "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span "
                           "style=\" font-size:22pt; color:";
    QCOMPARE(fixtureverdict::lineHtml("x", 0), prefix + "#0000ff;\">x</span></p>\n");
    QCOMPARE(fixtureverdict::lineHtml("x", 1), prefix + "#ff0000;\">x</span></p>\n");
    QCOMPARE(fixtureverdict::lineHtml("x", 2), prefix + "#22ff00;\">x</span></p>\n");
    // An unknown colour number returns the bare text, without markup or line feed.
    QCOMPARE(fixtureverdict::lineHtml("x", 7), QString("x"));
}

void TestFactoryTools::fixtureTestRuns_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("startCode");
    QTest::addColumn<uint>("result");
    QTest::addColumn<QString>("verdict");
    // The start code does not rise with the kind: kind 0 sends 0x5671 and kind 1 sends 0x5670.
    QTest::newRow("serial power") << int(HubLink::Serial) << 0 << 0x5671 << 3u << "功率板测试正常！";
    QTest::newRow("serial control") << int(HubLink::Serial) << 1 << 0x5670 << uint(ControlPass)
                                    << "控制板 测试正常！";
    // Result 1 has bit 0 set and bit 1 clear, so just the second power fault is expected.
    QTest::newRow("usb power fault") << int(HubLink::Usb) << 0 << 0x5671 << 1u
                                     << "硬件功率电路异常";
}

void TestFactoryTools::fixtureTestRuns()
{
    QFETCH(int, link);
    QFETCH(int, kind);
    QFETCH(int, startCode);
    QFETCH(uint, result);
    QFETCH(QString, verdict);
    RecordingSeam seam;
    HubFixture f({}, 115200, HubLink(link));
    QVERIFY(startLink(f));
    IntelligenttoolMainWindow *w = f.hub()->fixtureTestWindow;
    QVERIFY(w);
    // Kind 0 is what the window starts with, so only the control board needs the chooser.
    if (kind == 1) {
        // The answer has to be queued before the action is triggered, because the chooser is
        // answered from within that call. It picks the second radio button and runs the dialog's
        // own confirm slot, so the choice is stored as it would be by hand.
        seam.dialogAnswers.enqueue([](QDialog *d) {
            auto *chooser = qobject_cast<IntelligenttoolchooseDialog *>(d);
            chooser->findChild<QRadioButton *>("radioButton_2")->setChecked(true);
            chooser->on_pushButton_clicked();
            return int(QDialog::Accepted);
        });
        w->m_monitorAction_clicked();
        QCOMPARE(w->testKind, 1);
        // Only the tab of the chosen kind may stay enabled, so the other board's test cannot be
        // started.
        QVERIFY(w->ui->tabWidget->isTabEnabled(1));
        QVERIFY(!w->ui->tabWidget->isTabEnabled(0));
    }
    // The drive reports "running" until the test below sets the result.
    f.sim.setReg(0x138D, 0x8000);
    QPushButton *button = kind == 0 ? w->ui->pushButton : w->ui->pushButton_2;
    QTextEdit *edit = kind == 0 ? w->ui->textEdit : w->ui->textEdit_2;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QString("停止测试"));
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1024)), startCode, 5000);
    // This text shows that the window has read the running state at least once before the result
    // is set.
    QTRY_COMPARE_WITH_TIMEOUT(plainLines(edit), QStringList{ "正在测试中，请等待……" }, 5000);
    // The low word goes first, so the running bit, bit 31 of the result, drops only when the rest
    // is in place. ControlPass is 0x1F0BF83C: 0x138C gets 0xF83C and 0x138D gets 0x1F0B.
    f.sim.setReg(0x138C, quint16(result & 0xFFFF));
    f.sim.setReg(0x138D, quint16(result >> 16));
    QTRY_VERIFY_WITH_TIMEOUT(!w->testRunning, 5000);
    const QStringList lines = plainLines(edit);
    // The finished line comes first, so the waiting text must have been cleared and not merely
    // added to.
    QCOMPARE(lines.first(), Done.text);
    QCOMPARE(lines.last(), verdict);
    QCOMPARE(button->text(), QString("开启测试"));
    QVERIFY(!w->resultTimer->isActive());
}

void TestFactoryTools::changingTheKindStopsTheTest()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    IntelligenttoolMainWindow *w = f.hub()->fixtureTestWindow;
    // Keeps the drive reporting "running", so the test cannot end by itself before the kind is
    // changed.
    f.sim.setReg(0x138D, 0x8000);
    QTest::mouseClick(w->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1024)), 0x5671, 5000);
    seam.dialogAnswers.enqueue([](QDialog *d) {
        auto *chooser = qobject_cast<IntelligenttoolchooseDialog *>(d);
        chooser->findChild<QRadioButton *>("radioButton_2")->setChecked(true);
        chooser->on_pushButton_clicked();
        return int(QDialog::Accepted);
    });
    w->m_monitorAction_clicked();
    // The window's state is reset before the call returns; the stop code 0x5672 travels through
    // the queue and is waited for below.
    QVERIFY(!w->testRunning);
    QVERIFY(!w->resultTimer->isActive());
    QCOMPARE(w->ui->pushButton->text(), QString("开启测试"));
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1024)), 0x5672, 5000);
    // The chooser closed without a choice changes nothing.
    w->m_monitorAction_clicked();
    QCOMPARE(w->testKind, 1);
}

void TestFactoryTools::versionLengthChecks_data()
{
    QTest::addColumn<QStringList>("fields"); // version, version date, model, production date
    QTest::addColumn<QString>("error");
    // Each row spoils one field, and the number in the error is that field's position. The lengths
    // needed are 8, 8, 4 and 8 digits.
    QTest::newRow("empty version") << QStringList{ "", "20200827", "00AB", "20200827" } << "异常1";
    QTest::newRow("7 digits") << QStringList{ "1234567", "20200827", "00AB", "20200827" } << "异常1";
    QTest::newRow("short date") << QStringList{ "12345678", "2020082", "00AB", "20200827" }
                                << "异常2";
    QTest::newRow("3-digit model") << QStringList{ "12345678", "20200827", "0AB", "20200827" }
                                   << "异常3";
    QTest::newRow("short production date")
        << QStringList{ "12345678", "20200827", "00AB", "2020" } << "异常4";
}

void TestFactoryTools::versionLengthChecks()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, error);
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    VersionNumberWriteMainWindow *w = f.hub()->versionWriteWindow;
    w->ui->lineEdit->setText(fields[0]);
    w->ui->lineEdit_2->setText(fields[1]);
    w->ui->lineEdit_3->setText(fields[2]);
    w->ui->lineEdit_4->setText(fields[3]);
    f.sim.clearRequests();
    QTest::mouseClick(w->ui->pushButton, Qt::LeftButton);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Critical).size(), 1);
    QCOMPARE(seam.last()->title, QString("错误"));
    QCOMPARE(seam.last()->text, error);
    // Gives a wrongly queued write time to go out. None may, not even for the valid fields ahead
    // of the bad one: all lengths are checked before the first write.
    QTest::qWait(100);
    QVERIFY(writesSeen(f).isEmpty());
    // Nine digits cannot even be typed.
    w->ui->lineEdit_4->clear();
    QTest::keyClicks(w->ui->lineEdit_4, "123456789");
    QCOMPARE(w->ui->lineEdit_4->text(), QString("12345678"));
}

void TestFactoryTools::versionWritesInOrder()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    VersionNumberWriteMainWindow *w = f.hub()->versionWriteWindow;
    w->ui->lineEdit->setText("12345678");
    // Lower-case digits are accepted, and eight f's need the full unsigned 32-bit range.
    w->ui->lineEdit_2->setText("ffffffff");
    w->ui->spinBox->setValue(99999);
    w->ui->lineEdit_3->setText("00ab");
    w->ui->lineEdit_4->setText("20200827");
    f.sim.clearRequests();
    QTest::mouseClick(w->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("版本号写入-------------写入完成"), 10000);
    // The five 32-bit values go out with function 16. 0x13A6 and 0x13A7 come last, after the
    // higher 0x13A8, so they are reached only when the values before them were taken.
    const QList<QPair<int, int>> expected{ { 16, 0x139E }, { 16, 0x13A0 }, { 16, 0x13A2 },
        { 16, 0x13A4 }, { 16, 0x13A8 }, { 6, 0x13A6 }, { 6, 0x13A7 } };
    QCOMPARE(writesSeen(f), expected);
    // The text is read as hexadecimal digits and stored low word first: "12345678" becomes 0x5678,
    // then 0x1234. The date "20200827" likewise gives 0x0827 and 0x2020.
    QCOMPARE(int(f.sim.reg(0x139E)), 0x5678);
    QCOMPARE(int(f.sim.reg(0x139F)), 0x1234);
    QCOMPARE(int(f.sim.reg(0x13A0)), 0xFFFF);
    QCOMPARE(int(f.sim.reg(0x13A1)), 0xFFFF);
    // The spin box is a plain number: 99999 is 0x1869F, so 0x869F in the low word and 1 in the
    // high word.
    QCOMPARE(int(f.sim.reg(0x13A2)), 0x869F);
    QCOMPARE(int(f.sim.reg(0x13A3)), 0x0001);
    QCOMPARE(int(f.sim.reg(0x13A4)), 0x00AB);
    QCOMPARE(int(f.sim.reg(0x13A5)), 0);
    QCOMPARE(int(f.sim.reg(0x13A8)), 0x0827);
    QCOMPARE(int(f.sim.reg(0x13A9)), 0x2020);
    QCOMPARE(int(f.sim.reg(0x13A6)), 0xA55A);
    QCOMPARE(int(f.sim.reg(0x13A7)), 0x5AA5);
    // The completion text is temporary: the title falls back by itself, and success raises no
    // message box.
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("版本号写入"), 3000);
    QCOMPARE(seam.messageCount(), 0);
}

void TestFactoryTools::versionWriteIsOneShot()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    VersionNumberWriteMainWindow *w = f.hub()->versionWriteWindow;
    w->ui->lineEdit->setText("12345678");
    w->ui->lineEdit_2->setText("20200827");
    w->ui->lineEdit_3->setText("00AB");
    w->ui->lineEdit_4->setText("20200827");
    // The drive carries out the second write but its reply comes too late.
    drivesim::DriveFaults faults = f.sim.faults();
    // Starts from the drive's current faults, so only the delay and its register change.
    faults.delayMs = 600;
    faults.delayRegister = 0x13A0;
    f.sim.setFaults(faults);
    f.sim.clearRequests();
    QTest::mouseClick(w->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.hub()->writeQueue->isEmpty(), 10000);
    // Longer than the 600 ms delay, so the late reply has come in, and a repeated or following
    // write would be in the log by now.
    QTest::qWait(800);
    // Two writes only: the unanswered one is not sent again, and the sequence stops there, before
    // 0x13A6 and 0x13A7.
    const QList<QPair<int, int>> expected{ { 16, 0x139E }, { 16, 0x13A0 } };
    QCOMPARE(writesSeen(f), expected);
    // The drive did take the value, the low word of 0x20200827, yet without a timely reply the
    // window must not report completion.
    QCOMPARE(int(f.sim.reg(0x13A0)), 0x0827);
    QCOMPARE(w->windowTitle(), QString("版本号写入"));
    QCOMPARE(seam.messageCount(), 1);
}

QTEST_MAIN(TestFactoryTools)
#include "tst_factorytools.moc"
