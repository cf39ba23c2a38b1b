#include "linkwindows/settingdialog.h"
#include "hub/mainwindow.h"
#include "jobs/polljob.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/resource.h>

namespace
{

// CPU time of the whole process (every thread, the drive's included), in ms.
double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
        + usage.ru_stime.tv_usec / 1e3;
}

QString statusText(MainWindow *hub)
{
    return hub->findChild<QLabel *>(QStringLiteral("label_5"))->text();
}

// Write frames (function 6) to `reg` among the frames the drive received.
int writesTo(const QList<QByteArray> &frames, std::uint16_t reg)
{
    const QByteArray head = QByteArray::fromHex("06") + char(reg >> 8) + char(reg & 0xFF);
    int n = 0;
    for (const QByteArray &frame : frames)
        n += frame.mid(1, 3) == head;
    return n;
}

} // namespace

// The serial adapter unplugged while the poll runs, and plugged back: the
// drive's port goes away and comes back under the same stable name.
class TestSerialPortLost : public QObject
{
    Q_OBJECT
private slots:
    void goneAndBack();
};

void TestSerialPortLost::goneAndBack()
{
    RecordingSeam seam;
    QTemporaryDir dir;
    drivesim::DriveOptions options;
    options.linkPath = dir.filePath(QStringLiteral("ttyUSB0")).toStdString();
    HubFixture f(options);
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    // Opened by the stable name, as the user picks an adapter's port.
    hub->serialSettingsDialog->settings.portName = QString::fromStdString(options.linkPath);
    hub->on_openSerial_clicked();
    QVERIFY(hub->serialPort->isOpen());
    QTRY_COMPARE(statusText(hub), QStringLiteral("Normal communication"));
    // One write that reached the drive before the loss.
    hub->enqueueWrite(PendingWrite { 1, 0x1005, 0x0123 });
    QTRY_COMPARE(f.sim.reg(0x1005), quint16(0x0123));

    int ticksAfterDrop = 0;
    QObject counter;
    connect(hub->pollTimer, &QTimer::timeout, &counter, [&] { ++ticksAfterDrop; });
    f.sim.drive().dropPort(std::chrono::milliseconds(6500));
    // Red at once: the poll timer stops with it, so no more than the tick
    // that met the dead port ran.
    QTRY_COMPARE(statusText(hub), QStringLiteral("通讯超时"));
    QVERIFY(!hub->serialPort->isOpen());
    QVERIFY(!hub->pollTimer->isActive());
    QVERIFY2(ticksAfterDrop <= 1, qPrintable(QString::number(ticksAfterDrop)));
    QTRY_COMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->title, QStringLiteral("error"));
    QCOMPARE(seam.last()->text, QStringLiteral("Communication timeout!  "));
    QVERIFY(hub->reconnectTimer->isActive());

    // While it is gone: the reconnect tick tries once a second without a
    // word, and the program is close to idle.
    const double cpu0 = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(5000);
    const double share = (processCpuMs() - cpu0) / double(wall.elapsed());
    QVERIFY2(share < 0.10, qPrintable(QStringLiteral("%1% of a core").arg(100 * share)));
    QCOMPARE(f.sim.drive().portReturns(), 0);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(statusText(hub), QStringLiteral("Communication Error"));
    QVERIFY(hub->reconnectTimer->isActive());

    // Back: reopened by the reconnect tick, polling again as after an opening.
    QTRY_COMPARE_WITH_TIMEOUT(f.sim.drive().portReturns(), 1, 10000);
    int blocksRead = 0;
    connect(hub->pollJob, &PollJob::blockRead, &counter, [&] { ++blocksRead; });
    QTRY_COMPARE_WITH_TIMEOUT(statusText(hub), QStringLiteral("Normal communication"), 2000);
    QVERIFY(hub->serialPort->isOpen());
    QVERIFY(!hub->reconnectTimer->isActive());
    QVERIFY(blocksRead > 0);
    QCOMPARE(seam.messageCount(), 1);
    // Nothing from before the loss went out again.
    QCOMPARE(writesTo(f.sim.requests(), 0x1005), 1);
}

QTEST_MAIN(TestSerialPortLost)
#include "tst_serialportlost.moc"
