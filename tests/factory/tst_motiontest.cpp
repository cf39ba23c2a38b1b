#include "factory/test1dialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "ui_test1dialog.h"

#include <QtTest>

// The repeated motion test against the simulated drive with live values:
// its frames per cycle, the rest band of the speed feedback, the report and
// that the drive is always left disabled.
class TestMotionTest : public QObject
{
    Q_OBJECT
private slots:
    void restBand_data();
    void restBand();
    void threeCycles();
    void stopDisables();
    void silentDriveEndsTheTest();
    void startsOnZeroSpeedAfterRest();
    void refusedZeroSpeedSendsNoEnable();
    void failedReadsNeverStartCycleOne();
};

namespace
{

// A speed set-point of 1500 rpm (and a current and a position) left in the
// drive from before: the test never enables on them.
drivesim::DriveOptions liveDrive()
{
    drivesim::DriveOptions options;
    options.live.enabled = true;
    options.registers = { { 0x1001, 30 }, { 0x1002, 1500 }, { 0x1008, 20000 }, { 0x1009, 0 } };
    return options;
}

QList<QPair<int, int>> writesSeen(const HubFixture &f)
{
    QList<QPair<int, int>> w;
    // Function 6 carries its value at byte 4, function 16 (a 32-bit
    // set-point, low word first) its first register at byte 7.
    for (const QByteArray &frame : f.sim.requests()) {
        const int at = frame.at(1) == 6 ? 4 : frame.at(1) == 16 ? 7 : -1;
        if (at > 0)
            w << qMakePair((std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3)),
                (std::uint8_t(frame.at(at)) << 8) | std::uint8_t(frame.at(at + 1)));
    }
    return w;
}

// Starts three cycles of 100 rpm with the drive refusing `reg`.
Test1Dialog *startRefusing(HubFixture &f, std::uint16_t reg)
{
    drivesim::DriveFaults faults;
    faults.exceptionRegister = reg;
    f.sim.setFaults(faults);
    Test1Dialog *d = f.hub()->test1Dialog;
    d->ui->spinBox->setValue(3);
    d->ui->spinBox_2->setValue(100);
    f.sim.clearRequests();
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    return d;
}

} // namespace

void TestMotionTest::restBand_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("rest"); // 1 at rest, 0 moving, -1 no reading
    QTest::newRow("-2") << "-2" << 1;
    QTest::newRow("2") << "2" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("-3") << "-3" << 0;
    QTest::newRow("3") << "3" << 0;
    QTest::newRow("failed read") << "" << -1;
    QTest::newRow("garbage") << "x" << -1;
}

void TestMotionTest::restBand()
{
    QFETCH(QString, speed);
    QFETCH(int, rest);
    const auto r = Test1Dialog::atRest(speed);
    QCOMPARE(r ? int(*r) : -1, rest);
}

void TestMotionTest::threeCycles()
{
    RecordingSeam seam;
    HubFixture f(liveDrive());
    QVERIFY(startLink(f));
    Test1Dialog *d = f.hub()->test1Dialog;
    d->ui->spinBox->setValue(3);
    d->ui->spinBox_2->setValue(100);
    d->ui->spinBox_3->setValue(30);
    f.sim.clearRequests();
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    QVERIFY(!f.hub()->pollTimer->isActive());
    // The cycles begin once the drive took the start's writes.
    QTRY_VERIFY_WITH_TIMEOUT(d->testTimer->isActive(), 5000);
    // The start's six writes in their order, then the first cycle's
    // command 3 and set-point.
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1002)), 100, 5000);
    const QList<QPair<int, int>> start { { 0x1000, 1 }, { 0x1024, 3 }, { 0x100A, 1 }, { 0x1002, 0 },
        { 0x1000, 10 }, { 0x1024, 3 }, { 0x1024, 3 }, { 0x1002, 100 } };
    QCOMPARE(writesSeen(f).mid(0, start.size()), start);
    // A second start while it runs changes nothing.
    d->ui->spinBox->setValue(9);
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!d->testTimer->isActive(), 60000);
    const QString report = d->ui->textEdit->toPlainText();
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(report.contains(QStringLiteral("第%1次,旋转脉冲数：").arg(i)), qPrintable(report));
    QVERIFY(!report.contains(QStringLiteral("第4次")));
    QVERIFY(report.contains(QStringLiteral("测试完成")));
    QVERIFY(f.hub()->pollTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 1, 5000);
    QCOMPARE(seam.messageCount(), 0);
}

void TestMotionTest::stopDisables()
{
    RecordingSeam seam;
    HubFixture f(liveDrive());
    QVERIFY(startLink(f));
    Test1Dialog *d = f.hub()->test1Dialog;
    d->ui->spinBox->setValue(100);
    d->ui->spinBox_2->setValue(100);
    d->ui->spinBox_3->setValue(5000);
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 10, 5000);
    QTest::mouseClick(d->ui->pushButton_2, Qt::LeftButton);
    QVERIFY(!d->testTimer->isActive());
    QVERIFY(f.hub()->pollTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 1, 5000);
}

void TestMotionTest::silentDriveEndsTheTest()
{
    RecordingSeam seam;
    HubFixture f(liveDrive());
    QVERIFY(startLink(f));
    Test1Dialog *d = f.hub()->test1Dialog;
    d->ui->spinBox->setValue(5);
    d->ui->spinBox_2->setValue(100);
    d->ui->spinBox_3->setValue(20);
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->step, 3, 10000);
    f.sim.setSilent(true);
    // The writes no longer hold the test's ticks, so a cycle may have ended
    // before the step was seen: none ends after the silence.
    const int cyclesBefore = d->cyclesDone;
    QTRY_VERIFY_WITH_TIMEOUT(!d->testTimer->isActive(), 30000);
    QVERIFY(!d->ui->textEdit->toPlainText().contains(
        QStringLiteral("第%1次").arg(cyclesBefore + 1)));
    const auto warnings = seam.ofKind(RecordingSeam::Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings[0].text.contains("3 times"));
    // The disable waits in the request queue and goes out once the drive
    // answers again.
    f.sim.setSilent(false);
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 1, 20000);
}

// The frames in order: the zero speed before the enable, then a speed read
// at rest before cycle 1's command 3 and speed.
void TestMotionTest::startsOnZeroSpeedAfterRest()
{
    RecordingSeam seam;
    HubFixture f(liveDrive());
    QVERIFY(startLink(f));
    Test1Dialog *d = f.hub()->test1Dialog;
    d->ui->spinBox->setValue(1);
    d->ui->spinBox_2->setValue(300);
    d->ui->spinBox_3->setValue(10);
    f.sim.clearRequests();
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    // The speed stands for 10 ticks only: the frame is looked for, not the
    // register.
    QTRY_VERIFY_WITH_TIMEOUT(
        driveFramesBesidesPoll(f.sim).contains(QStringLiteral("16 1002 012c 0000")), 10000);
    const QStringList frames = driveFramesBesidesPoll(f.sim);
    // 1002 is a 32-bit parameter in this table: function 16, low word first.
    const QStringList start { "6 1000 0001", "6 1024 0003", "6 100a 0001", "16 1002 0000 0000",
        "6 1000 000a", "6 1024 0003" };
    QCOMPARE(frames.mid(0, start.size()), start);
    // Between the start and cycle 1 only speed reads, the motor at rest.
    const int cycle = frames.indexOf(QStringLiteral("16 1002 012c 0000"));
    QVERIFY(cycle > start.size() + 1);
    QCOMPARE(frames.at(cycle - 1), QStringLiteral("6 1024 0003"));
    for (int i = start.size(); i < cycle - 1; ++i)
        QCOMPARE(frames.at(i), QStringLiteral("3 1306 x2"));
    QTRY_VERIFY_WITH_TIMEOUT(!d->testTimer->isActive(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 1, 5000);
    QCOMPARE(seam.messageCount(), 0);
}

// The drive refuses the zero speed: the enable never goes out, the test does
// not start and a notice names the step.
void TestMotionTest::refusedZeroSpeedSendsNoEnable()
{
    RecordingSeam seam;
    HubFixture f(liveDrive());
    QVERIFY(startLink(f));
    Test1Dialog *d = startRefusing(f, 0x1002);
    QTRY_VERIFY_WITH_TIMEOUT(seam.ofKind(RecordingSeam::Kind::Warning).size() > 0, 10000);
    const auto warnings = seam.ofKind(RecordingSeam::Kind::Warning);
    QVERIFY2(warnings.last().text.contains(QStringLiteral("step 4 (1002 := 0)")),
        qPrintable(warnings.last().text));
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 1, 5000);
    QVERIFY(!driveWrites(f.sim).contains(QStringLiteral("6 1000 000a")));
    QVERIFY(!d->testTimer->isActive());
    QVERIFY(f.hub()->pollTimer->isActive());
    QCOMPARE(int(f.sim.reg(0x1002)), 1500);
}

// Speed reads that fail are never taken for rest: cycle 1 never begins, and
// three in a row end the test with the drive disabled.
void TestMotionTest::failedReadsNeverStartCycleOne()
{
    RecordingSeam seam;
    HubFixture f(liveDrive());
    QVERIFY(startLink(f));
    Test1Dialog *d = startRefusing(f, 0x1306);
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 10, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!d->testTimer->isActive(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(int(f.sim.reg(0x1000)), 1, 5000);
    QCOMPARE(d->cyclesDone, 0);
    QVERIFY(!driveWrites(f.sim).contains(QStringLiteral("16 1002 0064 0000")));
    QCOMPARE(driveWrites(f.sim).count(QStringLiteral("6 1024 0003")), 2);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Warning).size(), 1);
}

QTEST_MAIN(TestMotionTest)
#include "tst_motiontest.moc"
