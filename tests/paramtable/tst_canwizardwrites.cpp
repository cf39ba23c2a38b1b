#include "monitor/mainwindow1.h"
#include "table/canwizardwrites.h"
#include "table/cellmarks.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QtTest>

// The wizard's CAN dialogs write their settings through the table to the
// simulated drive: the rows and their order per mode, every value arriving
// also when the drive loses replies, and nothing written when the link is
// down or the table lacks one of the rows.
class TestCanWizardWrites : public QObject
{
    Q_OBJECT
private slots:
    void canFunction108CText_data();
    void canFunction108CText();
    void canSettingsReachTheDrive_data();
    void canSettingsReachTheDrive();
    void canFunctionReachesTheDrive_data();
    void canFunctionReachesTheDrive();
    void linkDownTouchesNothing();
    void silentDriveOneNoticeRowsRestored();
    void missingRowsAreNamedAndNothingWritten();
    void unknownModeWritesNothing();
};

namespace
{

using Registers = QList<QPair<QString, int>>; // address, value at the drive

// The CAN rows as the shipped workbook types them (radix H for 108C only),
// with start values that differ from everything the tests write.
const QList<QStringList> CanRows = {
    { "1154", "D", "1" },
    { "1155", "D", "1" },
    { "1156", "D", "6" },
    { "1157", "D", "10" },
    { "1158", "D", "20" },
    { "1159", "D", "50" },
    { "1000", "D", "1" },
    { "1062", "D", "4" },
    { "108C", "H", "0011" },
    { "10D0", "D", "0" },
};

quint16 regOf(const QString &address)
{
    return quint16(address.toUInt(nullptr, 16));
}

// The hub's table holds only these rows (the shipped workbook it may have
// loaded is dropped), as a workbook of its own would.
void addRows(HubFixture &f, const QStringList &leaveOut = {})
{
    MainWindow *hub = f.hub();
    hub->groupModels.clear();
    hub->addrToModel.clear();
    hub->addrToRow.clear();
    hub->addrToGroup.clear();
    hub->addrToType.clear();
    hub->addrToFormat.clear();
    auto *model = new QStandardItemModel(0, 23, hub);
    hub->groupModels.insert(0, model);
    hub->groupCount = 1;
    for (const QStringList &r : CanRows) {
        if (leaveOut.contains(r[0]))
            continue;
        QList<QStandardItem *> row;
        for (int c = 0; c < 23; ++c)
            row << new QStandardItem;
        row[0]->setText(r[0]);
        row[1]->setText("P" + r[0]);
        row[2]->setText(r[2]);
        row[4]->setText("Uint16");
        row[9]->setText(r[1]);
        model->appendRow(row);
        hub->addrToModel.insert(r[0], model);
        hub->addrToRow.insert(r[0], model->rowCount() - 1);
        hub->addrToGroup.insert(r[0], "1");
        hub->addrToType.insert(r[0], "Uint16");
        hub->addrToFormat.insert(r[0], r[1]);
        f.sim.setReg(regOf(r[0]), 0x7777);
    }
    f.sim.clearRequests();
}

// The registers written at the drive, in order: every frame, or, where the
// drive loses requests (and a lost one is rightly sent again), a write
// repeated right after itself counted once.
QList<int> writeOrder(const HubFixture &f, bool foldRepeats)
{
    QList<int> order;
    for (const QByteArray &frame : f.sim.requests()) {
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        if (frame.at(1) == 6 && (!foldRepeats || order.isEmpty() || order.last() != reg))
            order << reg;
    }
    return order;
}

QString startText(const QString &address)
{
    for (const QStringList &r : CanRows)
        if (r[0] == address)
            return r[2];
    return {};
}

void checkWritten(HubFixture &f, const Registers &written, const QStringList &texts, int dropEvery)
{
    MainWindow *hub = f.hub();
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
    QList<int> expectedOrder;
    for (int i = 0; i < written.size(); ++i) {
        expectedOrder << regOf(written[i].first);
        QCOMPARE(int(f.sim.reg(regOf(written[i].first))), written[i].second);
        QCOMPARE(hub->valueText(written[i].first), texts[i]);
    }
    QCOMPARE(writeOrder(f, dropEvery > 0), expectedOrder);
    if (dropEvery && written.size() >= dropEvery) {
        // Lost replies were retried: more write frames than writes.
        int frames = 0;
        for (const QByteArray &frame : f.sim.requests())
            frames += frame.at(1) == 6;
        QVERIFY2(frames > written.size(), qPrintable(QString::number(frames)));
    }
    // Rows the call does not name keep their text and their drive value.
    for (const QStringList &r : CanRows) {
        if (expectedOrder.contains(regOf(r[0])))
            continue;
        QCOMPARE(hub->valueText(r[0]), r[2]);
        QCOMPARE(f.sim.reg(regOf(r[0])), quint16(0x7777));
    }
}

drivesim::DriveOptions dropping(int every)
{
    drivesim::DriveOptions options;
    options.faults.dropEvery = every;
    return options;
}

} // namespace

void TestCanWizardWrites::canFunction108CText_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("written");
    QTest::newRow("0011") << "0011"
                          << "0012";
    QTest::newRow("00A5") << "00A5"
                          << "00A2";
    QTest::newRow("two characters") << "11"
                                    << "112";
    QTest::newRow("empty") << ""
                           << "2";
}

void TestCanWizardWrites::canFunction108CText()
{
    QFETCH(QString, current);
    QFETCH(QString, written);
    const QList<canwizard::ParameterPut> puts = canwizard::canFunctionWrites(1, current);
    QCOMPARE(puts.size(), 3);
    QCOMPARE(puts[1].address, QStringLiteral("108C"));
    QCOMPARE(puts[1].text, written);
}

void TestCanWizardWrites::canSettingsReachTheDrive_data()
{
    QTest::addColumn<int>("dropEvery");
    QTest::addColumn<int>("mode");
    QTest::addColumn<Registers>("written");
    QTest::addColumn<QStringList>("texts");

    for (int drop : { 0, 2 }) {
        const QString suffix = drop ? " dropping every 2nd" : "";
        QTest::newRow(qPrintable("mode 0" + suffix))
            << drop << 0
            << Registers { { "1154", 5 }, { "1156", 2 }, { "1157", 11 }, { "1158", 22 },
                   { "1159", 33 }, { "1155", 0 } }
            << QStringList { "5", "2", "11", "22", "33", "0" };
        QTest::newRow(qPrintable("mode 1" + suffix))
            << drop << 1 << Registers { { "1154", 5 }, { "1156", 2 }, { "1155", 1 } }
            << QStringList { "5", "2", "1" };
        // Mode 2 leaves the node address alone even though one is given.
        QTest::newRow(qPrintable("mode 2" + suffix))
            << drop << 2 << Registers { { "1156", 2 }, { "1157", 11 }, { "1155", 2 } }
            << QStringList { "2", "11", "2" };
    }
}

void TestCanWizardWrites::canSettingsReachTheDrive()
{
    QFETCH(int, dropEvery);
    QFETCH(int, mode);
    QFETCH(Registers, written);
    QFETCH(QStringList, texts);

    HubFixture f(dropping(dropEvery));
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    f.hub()->linkFailureCount = 0;
    addRows(f);
    RecordingSeam seam;
    f.hub()->applyCanWizardSettings(mode, "5", "2", "11", "22", "33");
    checkWritten(f, written, texts, dropEvery);
    QCOMPARE(seam.messageCount(), 0);
}

void TestCanWizardWrites::canFunctionReachesTheDrive_data()
{
    QTest::addColumn<int>("dropEvery");
    QTest::addColumn<int>("which");
    QTest::addColumn<Registers>("written");
    QTest::addColumn<QStringList>("texts");
    for (int drop : { 0, 2 }) {
        const QString suffix = drop ? " dropping every 2nd" : "";
        QTest::newRow(qPrintable("CANopen" + suffix))
            << drop << 0 << Registers { { "1000", 3 } } << QStringList { "3" };
        QTest::newRow(qPrintable("custom CAN" + suffix))
            << drop << 1 << Registers { { "1062", 2 }, { "108C", 0x0012 }, { "10D0", 2 } }
            << QStringList { "2", "0012", "2" };
    }
}

void TestCanWizardWrites::canFunctionReachesTheDrive()
{
    QFETCH(int, dropEvery);
    QFETCH(int, which);
    QFETCH(Registers, written);
    QFETCH(QStringList, texts);

    HubFixture f(dropping(dropEvery));
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    f.hub()->linkFailureCount = 0;
    addRows(f);
    RecordingSeam seam;
    f.hub()->applyCan2WizardSettings(which);
    checkWritten(f, written, texts, dropEvery);
    QCOMPARE(seam.messageCount(), 0);
}

void TestCanWizardWrites::linkDownTouchesNothing()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    addRows(f);
    hub->linkFailureCount = 10;
    RecordingSeam seam;
    hub->applyCanWizardSettings(0, "5", "2", "11", "22", "33");
    hub->applyCan2WizardSettings(0);
    hub->applyCan2WizardSettings(1);
    QCOMPARE(seam.messageCount(), 3);
    for (const RecordingSeam::Entry &e : seam.entries)
        QCOMPARE(e.text, QStringLiteral("The current communication is abnormal!"));
    QVERIFY(hub->writeQueue->isEmpty());
    QTest::qWait(100);
    for (const QStringList &r : CanRows)
        QCOMPARE(hub->valueText(r[0]), r[2]);
    QCOMPARE(f.sim.requestCount(), 0);
}

void TestCanWizardWrites::silentDriveOneNoticeRowsRestored()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    addRows(f);
    f.sim.setSilent(true);
    RecordingSeam seam;
    hub->applyCanWizardSettings(1, "5", "2", "", "", "");
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
    // One give-up for the whole call, and no row claims a value the drive
    // never took.
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, QStringLiteral("Communication timeout!  "));
    // The write that was tried may have landed (no value until read back);
    // the others never went.
    int inDoubt = 0;
    for (const QStringList &r : CanRows) {
        if (cellmarks::isValueUnknown(hub->valueItem(r[0])))
            ++inDoubt;
        else
            QCOMPARE(hub->valueText(r[0]), r[2]);
    }
    QCOMPARE(inDoubt, 1);
}

void TestCanWizardWrites::missingRowsAreNamedAndNothingWritten()
{
    // Another family's workbook without the CAN function and baud rows.
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    addRows(f, { "1155", "1156", "108C" });
    RecordingSeam seam;

    hub->applyCanWizardSettings(0, "5", "2", "11", "22", "33");
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].kind, RecordingSeam::Kind::Warning);
    QCOMPARE(seam.entries[0].text,
        QStringLiteral("Parameters 1155, 1156 are not in the parameter table; nothing was "
                       "sent to the drive."));

    hub->applyCan2WizardSettings(1);
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(seam.entries[1].text,
        QStringLiteral("Parameter 108C is not in the parameter table; nothing was sent to "
                       "the drive."));

    QVERIFY(hub->writeQueue->isEmpty());
    for (const char *address : { "1154", "1157", "1158", "1159", "1062", "10D0" })
        QCOMPARE(hub->valueText(address), startText(address));
    QVERIFY(!hub->addrToRow.contains("1155") && !hub->addrToModel.contains("108C"));
    QTest::qWait(100);
    QCOMPARE(f.sim.requestCount(), 0);

    // CANopen activation needs only 1000, which this table has.
    hub->applyCan2WizardSettings(0);
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 5000);
    QCOMPARE(f.sim.reg(0x1000), quint16(3));
    QCOMPARE(seam.messageCount(), 2);
}

void TestCanWizardWrites::unknownModeWritesNothing()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    addRows(f);
    RecordingSeam seam;
    hub->applyCanWizardSettings(3, "5", "2", "11", "22", "33");
    hub->applyCanWizardSettings(-1, "5", "2", "11", "22", "33");
    hub->applyCan2WizardSettings(2);
    QTest::qWait(100);
    QCOMPARE(seam.messageCount(), 0);
    QVERIFY(hub->writeQueue->isEmpty());
    QCOMPARE(f.sim.requestCount(), 0);
    for (const QStringList &r : CanRows)
        QCOMPARE(hub->valueText(r[0]), r[2]);
}

QTEST_MAIN(TestCanWizardWrites)
#include "tst_canwizardwrites.moc"
