#include "hub/mainwindow.h"
#include "jobs/tablereadjob.h"
#include "link/drivelink.h"
#include "link/serialexchange.h"
#include "link/writequeue.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "table/parametercells.h"
#include "wizard/wizardmainwindow.h"

#include <QStandardItemModel>
#include <QtTest>

// A drive that answers every request late by the same time, for a whole
// table read and the writes after it: no cell may show another register's
// value, and up to a lateness of a couple of write time-outs each write
// reaches the drive once. The table of lateness values prints what each
// costs (rows not read, frames per write).
class TestLateness : public QObject
{
    Q_OBJECT
private slots:
    void lateDriveTable_data();
    void lateDriveTable();
};

namespace {

constexpr int Rows = 10;
constexpr int Writes = 4;

QString rowAddress(int i)
{
    return QString::number(0x1100 + i, 16).toUpper();
}

// Distinct values, so a neighbour's value is caught.
quint16 driveValue(int i)
{
    return quint16(0x0A00 + 0x0111 * i);
}

} // namespace

void TestLateness::lateDriveTable_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("oneFramePerWrite");
    QTest::newRow("25 ms") << 25 << true;
    QTest::newRow("60 ms") << 60 << true;
    QTest::newRow("120 ms") << 120 << false;
    QTest::newRow("300 ms") << 300 << false;
    QTest::newRow("400 ms") << 400 << false;
    QTest::newRow("800 ms") << 800 << false;
}

void TestLateness::lateDriveTable()
{
    QFETCH(int, lateMs);
    QFETCH(bool, oneFramePerWrite);

    drivesim::DriveOptions options;
    options.faults.delayMs = lateMs;
    options.faults.holdLate = true;
    HubFixture f(options);
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;

    // A table of one-register rows: every reply of the read has the same
    // size, so a late one fits any later request.
    hub->groupModels.clear();
    hub->groupCount = 0;
    for (int i = 0; i < Rows; ++i) {
        addRow(hub, rowAddress(i), QStringLiteral("Uint16"), QStringLiteral("D"),
            QStringLiteral("0"));
        f.sim.setReg(quint16(0x1100 + i), driveValue(i));
    }
    hub->linkFailureCount = 0;
    hub->recTableModle();
    QVERIFY(hub->readingTable);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingTable, 120000);

    int wrong = 0;
    int unknown = 0;
    QStringList wrongRows;
    QStandardItemModel *model = hub->groupModels.value(0);
    for (int row = 0; row < model->rowCount(); ++row) {
        const std::optional<quint32> shown = paramcells::rowRegisterValue(model, row);
        const QString address = model->item(row, 0)->text();
        if (!shown || hub->tableReadJob->unreadAddresses().contains(address)) {
            ++unknown;
        } else if (*shown != driveValue(row)) {
            ++wrong;
            wrongRows << address + " shows " + QString::number(*shown, 16);
        }
    }

    // Writes, one after another through the single-write queue.
    hub->linkFailureCount = 0;
    f.sim.clearRequests();
    for (int i = 0; i < Writes; ++i)
        hub->wizardWindow->writeParaByAddress(rowAddress(i), QString::number(100 + i));
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 120000);
    int writeFrames = 0;
    for (const QByteArray &frame : f.sim.requests())
        writeFrames += frame.at(1) == 6;
    int landed = 0;
    for (int i = 0; i < Writes; ++i)
        landed += f.sim.reg(quint16(0x1100 + i)) == 100 + i;

    qInfo("late %4d ms: rows wrong %d, rows not read %d of %d, write frames %d for %d writes "
          "(%d in the drive), lateness learnt %d ms",
        lateMs, wrong, unknown, Rows, writeFrames, Writes, landed,
        hub->link().serialExchange()->latenessMs());

    QVERIFY2(wrong == 0, qPrintable(wrongRows.join(", ")));
    // Once the lateness is learnt the drive is waited for: every row read,
    // every write done.
    QCOMPARE(unknown, 0);
    QCOMPARE(landed, Writes);
    if (oneFramePerWrite)
        QCOMPARE(writeFrames, Writes);
}

QTEST_MAIN(TestLateness)
#include "tst_lateness.moc"
