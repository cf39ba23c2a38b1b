/*
 * Clicks the dialog's buttons on a connected hub and checks what reaches the simulated drive and
 * what the dialog then shows. Apart from the plain conversion test, a test builds its own
 * RecordingSeam and HubFixture, brings the link up, clicks a button and waits on the window title.
 * The title tells when a sequence has ended, so frames, labels and spin boxes are compared only
 * after it has changed. The refused value is the exception: there the title must stay as it was.
 */
#include "factory/nj_productdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "ui_nj_productdialog.h"

#include <QtTest>

// The internal calibration dialog against the simulated drive's item
// protocol: the exchanges of a write, the bytes a read shows, the zero
// point's sign, and that only a complete, confirmed write says "写入成功".
class TestCalibration : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls a slot ending in _data first, then runs the slot of the same name once per row
    // it added.
    void zeroPoints_data();
    void zeroPoints();
    void calibrationWriteExchanges();
    void readsBack();
    void zeroPointRoundTrip_data();
    void zeroPointRoundTrip();
    void outOfRangeZeroPointRefused();
    void silentDriveNoSuccess();
};

namespace
{

// (function, register, value) of every request, reads with value -1.
QList<QList<int>> exchanges(const HubFixture &f)
{
    QList<QList<int>> out;
    for (const QByteArray &frame : f.sim.requests()) {
        // The casts keep bytes above 0x7F from being sign-extended: the 0x93 of register 0x1193
        // would otherwise turn the whole number negative.
        const int function = std::uint8_t(frame.at(1));
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        // Other traffic on the link, such as polling, falls outside this register range and must
        // not disturb the comparison.
        if (reg < 0x1165 || reg > 0x1193)
            continue;
        // In a read request these two bytes are the register count, not a value, which is why
        // function 3 is listed with -1.
        const int value = (std::uint8_t(frame.at(4)) << 8) | std::uint8_t(frame.at(5));
        out << QList<int>{ function, reg, function == 3 ? -1 : value };
    }
    return out;
}

const QString Base = QStringLiteral("一些测试（内部）");

} // namespace

void TestCalibration::zeroPoints_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("shown");
    QTest::newRow("0x0010") << 0x0010 << 16;
    // Two's complement on 16 bits: 0xFFF0 is 65520, and 65520 - 65536 = -16.
    QTest::newRow("0xFFF0") << 0xFFF0 << -16;
    QTest::newRow("0xFFFF") << 0xFFFF << -1;
    QTest::newRow("0") << 0 << 0;
}

void TestCalibration::zeroPoints()
{
    QFETCH(int, bytes);
    QFETCH(int, shown);
    QCOMPARE(NJ_ProductDialog::zeroPointOf(std::uint16_t(bytes)), shown);
}

void TestCalibration::calibrationWriteExchanges()
{
    // Declared before the fixture and so destroyed after it: the seam is still in place while the
    // hub is torn down.
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    NJ_ProductDialog *d = f.hub()->productTestDialog;
    f.sim.clearRequests();
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->windowTitle(), Base + "---------写入成功", 10000);
    // One byte takes four exchanges: a number to 0x1165, the byte to 0x1166, 10 to 0x1193, then a
    // read of 0x1167. No field is set beforehand, so 2 and 84 are what the dialog already holds.
    const QList<QList<int>> expected{ { 6, 0x1165, 3 }, { 6, 0x1166, 2 }, { 6, 0x1193, 10 },
        { 3, 0x1167, -1 }, { 6, 0x1165, 2 }, { 6, 0x1166, 84 }, { 6, 0x1193, 10 },
        { 3, 0x1167, -1 } };
    QCOMPARE(exchanges(f), expected);
    // A second sequence while one runs starts nothing.
    QTest::mouseClick(d->ui->pushButton_2, Qt::LeftButton);
    QTest::mouseClick(d->ui->pushButton_4, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->windowTitle(), Base + "---------读取成功", 10000);
    QCOMPARE(d->ui->label_2->text(), QString("2"));
    QCOMPARE(d->ui->label_3->text(), QString("84"));
}

void TestCalibration::readsBack()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    NJ_ProductDialog *d = f.hub()->productTestDialog;
    d->ui->checkBox->click();
    QVERIFY(d->ui->spinBox->isEnabled());
    // 200 is above 127, so a read that took the byte as signed would show -56 instead.
    d->ui->spinBox->setValue(200);
    d->ui->spinBox_4->setValue(7);
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->windowTitle(), Base + "---------写入成功", 10000);
    QTest::mouseClick(d->ui->pushButton_2, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->windowTitle(), Base + "---------读取成功", 10000);
    QCOMPARE(d->ui->label_2->text(), QString("7"));
    QCOMPARE(d->ui->label_3->text(), QString("200"));
}

void TestCalibration::zeroPointRoundTrip_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // 300 is 0x012C, sent as low byte 0x2C and high byte 0x01. Negative values go out in two's
    // complement: -16 is 0xFFF0, so 0xF0 and 0xFF.
    QTest::newRow("300") << 300 << 0x2C << 0x01;
    QTest::newRow("-1") << -1 << 0xFF << 0xFF;
    QTest::newRow("16") << 16 << 0x10 << 0x00;
    QTest::newRow("-16") << -16 << 0xF0 << 0xFF;
}

void TestCalibration::zeroPointRoundTrip()
{
    QFETCH(int, value);
    QFETCH(int, low);
    QFETCH(int, high);
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    NJ_ProductDialog *d = f.hub()->productTestDialog;
    d->ui->spinBox_2->setValue(value);
    f.sim.clearRequests();
    QTest::mouseClick(d->ui->pushButton_3, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->windowTitle(), Base + "---------写入成功", 10000);
    const auto seen = exchanges(f);
    // The low byte is the second of exchanges 0 to 3, the high byte the second of 4 to 7. value()
    // yields an empty list for a missing index, so a short sequence fails the comparison instead
    // of asserting.
    QCOMPARE(seen.value(1), (QList<int>{ 6, 0x1166, low }));
    QCOMPARE(seen.value(5), (QList<int>{ 6, 0x1166, high }));
    QTest::mouseClick(d->ui->pushButton_4, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->windowTitle(), Base + "---------读取成功", 10000);
    QCOMPARE(d->ui->spinBox_3->value(), value);
}

void TestCalibration::outOfRangeZeroPointRefused()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    NJ_ProductDialog *d = f.hub()->productTestDialog;
    // 65536 needs 17 bits; cut to 16 it would become 0, a valid zero point, so it has to be
    // refused rather than truncated.
    d->ui->spinBox_2->setValue(65536);
    f.sim.clearRequests();
    QTest::mouseClick(d->ui->pushButton_3, Qt::LeftButton);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Warning).size(), 1);
    // Runs the event loop for a while, so that a frame queued by mistake would have gone out
    // before the log is checked.
    QTest::qWait(300);
    QVERIFY(exchanges(f).isEmpty());
    QCOMPARE(d->windowTitle(), Base);
}

void TestCalibration::silentDriveNoSuccess()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    NJ_ProductDialog *d = f.hub()->productTestDialog;
    // Silenced only now, because bringing the link up needs a drive that answers.
    f.sim.setSilent(true);
    QTest::mouseClick(d->ui->pushButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d->windowTitle(), Base + "---------写入失败", 20000);
    // After a failure the timer must not go on to the remaining steps.
    QVERIFY(!d->calibrationWriteTimer->isActive());
}

QTEST_MAIN(TestCalibration)
#include "tst_calibration.moc"
