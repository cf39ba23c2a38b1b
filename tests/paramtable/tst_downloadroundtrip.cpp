#include "ui_downloadtipsdialog.h"

#include "downloadhelpers.h"

#include "table/rowwrite.h"

#include <QTemporaryDir>

using namespace downloadtest;

// A table read from the drive, saved by the program and downloaded again
// puts every value back into the drive.
class TestDownloadRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void savedTableDownloadsBack_data();
    void savedTableDownloadsBack();
};

namespace
{

constexpr quint16 Sentinel = 0xBEEF;

struct Parameter {
    quint16 reg;
    bool wide;
    QString address;
};

// The rows a download writes back: writable rows (their registers are not
// live), but not the EEPROM-save command register.
QList<Parameter> writableRows(MainWindow *hub)
{
    QList<Parameter> out;
    for (QStandardItemModel *model : hub->groupModels)
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString address = model->item(r, 0)->text();
            if (model->item(r, 5)->text() != QStringLiteral("读写") || address == "1297")
                continue;
            out << Parameter { quint16(address.toUInt(nullptr, 16)),
                isWideType(model->item(r, 4)->text()), address };
        }
    return out;
}

// A new value for every writable row, valid for its type and shown exactly
// by the table ("Q" rows keep values their decimal text holds exactly).
QMap<quint16, quint16> newValues(MainWindow *hub, const QList<Parameter> &rows)
{
    QMap<quint16, quint16> values;
    int i = 0;
    for (const Parameter &p : rows) {
        const QString type = hub->addrToType.value(p.address);
        ++i;
        if (p.wide) {
            values[p.reg] = quint16(0x1000 + i);
            values[quint16(p.reg + 1)] = type == "Int32" ? 0xFFFF : 0x8000;
        } else if (type.startsWith('Q')) {
            values[p.reg] = 0xE000;
        } else if (type == "Int16") {
            values[p.reg] = quint16(0xFF00 + i);
        } else {
            values[p.reg] = quint16(0x0100 + i);
        }
    }
    return values;
}

} // namespace

void TestDownloadRoundTrip::savedTableDownloadsBack_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("download all") << 0;
    QTest::newRow("partial download") << 1;
}

void TestDownloadRoundTrip::savedTableDownloadsBack()
{
    QFETCH(int, mode);
    HubFixture f;
    QVERIFY(startHub(f));
    MainWindow *hub = f.hub();
    // No automatic read after the quiet spell of this test's own read (the
    // poll stops while the table is read).
    hub->housekeepingTimer->stop();
    const QList<Parameter> rows = writableRows(hub);
    QVERIFY(rows.size() > 100);
    QMap<quint16, quint16> values = newValues(hub, rows);
    // Fixed-point rows whose texts need every digit: 12345 as Q0 (once shown
    // "1.234e+04" and downloaded as 12340), and Q13/Q10 values that four
    // digits do not tell from their neighbours.
    const QList<QPair<QString, quint16>> fixedPoint
        = { { "Q0", 12345 }, { "Q13", 0x2F13 }, { "Q10", 0x7ABC }, { "Q10", 0x8001 } };
    for (int i = 0; i < fixedPoint.size(); ++i) {
        const quint16 reg = quint16(0x2F00 + i);
        addRow(hub, hex4(reg), fixedPoint[i].first, "D", "0");
        values[reg] = fixedPoint[i].second;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        f.sim.setReg(it.key(), it.value());

    RecordingSeam seam;
    hub->recTableModle();
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingTable, 60000);
    QCOMPARE(hub->valueText("2F00"), QStringLiteral("12345"));
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.xlsx");
    seam.fileAnswers.enqueue(path);
    hub->saveActionClick();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text, QStringLiteral("Table data saved successfully!"));

    // The drive back to its defaults, the rows that must not be written
    // marked, and the calibration value the saved table holds.
    std::string error;
    QVERIFY(f.sim.drive().loadRegisters(shippedRegisters().toStdString(), &error));
    QList<quint16> protectedRegisters
        = { 0x1342, 0x1343, 0x1344, 0x1345, 0x1346, 0x1347, 0x1348, 0x1349, 0x134A, 0x134B };
    const QList<quint16> motor = { 0x117B, 0x12BE, 0x12C1 };
    if (mode == 1)
        protectedRegisters += motor;
    for (quint16 r : protectedRegisters)
        f.sim.setReg(r, Sentinel);
    for (int i = 0; i < fixedPoint.size(); ++i)
        f.sim.setReg(quint16(0x2F00 + i), 0);
    f.sim.setReg(0x1296, values.value(0x1296));
    // The poll runs beside the download, as in the program.
    hub->pollTimer->start();

    seam.clear();
    QVERIFY2(startDownload(hub, seam, path, mode),
        qPrintable(seam.last() ? seam.last()->text : QString()));
    deliverCalibration(f);
    QVERIFY(waitForDownloadEnd(hub));
    hub->pollTimer->stop();
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(successBoxes(seam), 1);
    QCOMPARE(eepromQuestions(seam), 1);

    QStringList wrong;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (mode == 1 && motor.contains(it.key()))
            continue;
        if (f.sim.reg(it.key()) != it.value())
            wrong << hex4(it.key()) + "=" + hex4(f.sim.reg(it.key())) + " (saved "
                    + hex4(it.value()) + ")";
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    for (quint16 r : protectedRegisters)
        QVERIFY2(f.sim.reg(r) == Sentinel, qPrintable(hex4(r)));
    QCOMPARE(f.sim.eepromSaves(), 0);
}

QTEST_MAIN(TestDownloadRoundTrip)
#include "tst_downloadroundtrip.moc"
