/*
 * Checks the guards that refuse an action while the link is down or a table or scope transfer is
 * running. Each row of the truth table sets the hub's failure count and busy flags directly, calls
 * one guard, and compares its return code and the notice that a RecordingSeam picked up. A return
 * of 0 goes with no notice, a negative code with exactly one.
 */
#include "hub/linkguards.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/recordingseam.h"

#include <QtTest>

class TestLinkGuards : public QObject
{
    Q_OBJECT
private slots:
    void truthTable_data();
    void truthTable();
    void everyRefusalShowsItsNotice();
};

using Guard = int (*)(const MainWindow &);
// QTest columns and QFETCH go through the meta-type system, which has to know the function pointer
// type before a guard can be a column.
Q_DECLARE_METATYPE(Guard)

void TestLinkGuards::truthTable_data()
{
    QTest::addColumn<Guard>("guard");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<bool>("scope");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString link = "The current communication is abnormal!";
    const QString read = "Currently reading parameter table, \nplease try again later!";
    const QString down = "Currently downloading parameter table, \nplease try again later!";
    const QString scope = "Currently reading oscilloscope test data, \nplease try again after the test!";
    const Guard linkOnly = linkguards::checkLink;
    const Guard both = linkguards::checkLinkAndTableBusy;
    const Guard busy = linkguards::checkTableBusy;

    // The limit lies between 9 and 10 failures: 9 still passes, 10 is refused.
    QTest::newRow("link 9 free") << linkOnly << 9 << false << false << false << 0 << "" << "";
    QTest::newRow("link 10 refused") << linkOnly << 10 << false << false << false << -1 << "error" << link;
    QTest::newRow("link at start") << linkOnly << 1000 << false << false << false << -1 << "error" << link;
    QTest::newRow("link ignores busy") << linkOnly << 0 << true << true << true << 0 << "" << "";
    // The rows with several conditions set fix the order of the checks: link, then reading, then
    // downloading, then scope data. In the downloading row the scope flag is set too, yet the
    // result is -3 and not -4.
    QTest::newRow("both: link wins over reading") << both << 10 << true << false << false << -1 << "error" << link;
    QTest::newRow("both: reading") << both << 0 << true << false << false << -2 << "warning" << read;
    QTest::newRow("both: reading wins over downloading") << both << 0 << true << true << false << -2 << "warning" << read;
    QTest::newRow("both: downloading") << both << 0 << false << true << true << -3 << "WARNING_STATS" << down;
    QTest::newRow("both: scope") << both << 0 << false << false << true << -4 << "warning" << scope;
    QTest::newRow("both: free") << both << 9 << false << false << false << 0 << "" << "";
    QTest::newRow("busy: ignores the link") << busy << 1000 << false << false << false << 0 << "" << "";
    QTest::newRow("busy: reading with link down") << busy << 1000 << true << false << false << -2 << "warning" << read;
    QTest::newRow("busy: scope") << busy << 0 << false << false << true << -4 << "warning" << scope;
}

void TestLinkGuards::truthTable()
{
    QFETCH(Guard, guard);
    QFETCH(int, failures);
    QFETCH(bool, reading);
    QFETCH(bool, downloading);
    QFETCH(bool, scope);
    QFETCH(int, result);
    QFETCH(QString, title);
    QFETCH(QString, text);

    MainWindow1 monitor(nullptr, QString());
    MainWindow &hub = *monitor.paraTableWindow;
    hub.linkFailureCount = failures;
    hub.readingTable = reading;
    hub.downloadingTable = downloading;
    hub.readingScopeData = scope;

    // The seam is created after the window, so notices from building the window cannot enter the
    // count.
    RecordingSeam seam;
    QCOMPARE(guard(hub), result);
    if (result == 0) {
        QCOMPARE(seam.messageCount(), 0);
        return;
    }
    QCOMPARE(seam.messageCount(), 1);
    const RecordingSeam::Entry &e = seam.entries.first();
    QCOMPARE(e.kind, RecordingSeam::Kind::Notice);
    QCOMPARE(e.noticeKind, result == -1 ? NoticeKind::Error : NoticeKind::Warning);
    QCOMPARE(e.title, title);
    QCOMPARE(e.text, text);
}

void TestLinkGuards::everyRefusalShowsItsNotice()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow &hub = *monitor.paraTableWindow;
    RecordingSeam seam;
    // The hub is as its constructor left it, and the gate already refuses. Calling it twice shows
    // that a repeated refusal is not silenced: two calls, two notices.
    QCOMPARE(hub.linkGate(nullptr), -1);
    QCOMPARE(hub.linkGate(nullptr), -1);
    QCOMPARE(seam.messageCount(), 2);
    // The wizard busy flag is never set in this system; when it is, the
    // guard refuses.
    QCOMPARE(linkguards::checkWizardBusy(hub), 0);
    // The result -4 is also the code for scope data in the truth table, so the code alone does not
    // tell the two refusals apart; the notice text does.
    hub.wizardBusy = true;
    QCOMPARE(linkguards::checkWizardBusy(hub), -4);
    QCOMPARE(seam.last()->text, QStringLiteral("The wizard is currently being configured. \nPlease try again later!"));
}

QTEST_MAIN(TestLinkGuards)
#include "tst_linkguards.moc"
