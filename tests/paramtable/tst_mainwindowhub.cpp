/*
 * Tests the window that MainWindow1 builds and exposes as paraTableWindow. Each test makes its own
 * monitor on the stack and reads the hub's fields directly, so no window state passes from one
 * test to the next. The port tests write a port name into serialSettingsDialog->settings, call
 * on_openSerial_clicked() and then look at the timers and the recorded boxes. There the
 * RecordingSeam is made before the monitor, so it is in place for the monitor's whole life.
 */
#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/recordingseam.h"

#include <QDir>
#include <QTimer>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include <pty.h>
#include <unistd.h>

class TestMainWindowHub : public QObject
{
    Q_OBJECT
private slots:
    void startValuesAndTimers();
    void workbookPathByLoadType_data();
    void workbookPathByLoadType();
    void timeoutProfile_data();
    void timeoutProfile();
    void portOpenFailureShowsOneBox();
    void goodOpenStartsPoll();
    void missingAddressNeverInserts();
};

void TestMainWindowHub::startValuesAndTimers()
{
    MainWindow1 monitor(nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    MainWindow *hub = monitor.paraTableWindow;
    QVERIFY(hub);
    // The cast gives both sides the type QCOMPARE needs and moves the pointer to the HubOwner
    // base, which may lie at another address than the MainWindow1 object.
    QCOMPARE(&hub->ownerWindow(), static_cast<HubOwner *>(&monitor));
    QCOMPARE(hub->linkFailureCount, 1000);
    QCOMPARE(hub->linkType, 1);
    QCOMPARE(hub->linkChoice, -1);
    QCOMPARE(hub->serialStationAddress, std::uint8_t(8));
    QCOMPARE(hub->usbStationAddress, std::uint8_t(1));
    QVERIFY(!hub->linkOk && !hub->readingTable && !hub->downloadingTable && !hub->readingScopeData);
    QVERIFY(hub->tableTouched && hub->uiReady && !hub->editPending && !hub->editorActive);
    QCOMPARE(hub->requestCode, 0);
    QCOMPARE(hub->driveModelText, QStringLiteral("Undetected"));
    QCOMPARE(hub->rowColours.value(3), QColor(255, 173, 218));
    QCOMPARE(hub->rowStyleSheets.value(4), QStringLiteral("background-color: rgb(255, 224, 153);"));
    QCOMPARE(hub->operationModeNames.value(7), QStringLiteral("Electric angle to zero(internal)"));

    const QList<QPair<QTimer *, int>> timers = {
        {hub->pollTimer, 90},        {hub->reconnectTimer, 1000}, {hub->tableReadTimer, 180},
        {hub->transferTimer, 66},    {hub->requestTimer, 90},     {hub->singleWriteTimer, 70},
        {hub->diDoTimer, 60},        {hub->commandTimer, 60},     {hub->alarmMaskTimer, 80},
        {hub->scopeSetupTimer, 38},  {hub->housekeepingTimer, 500}, {hub->scopeTimer, 1}};
    for (const auto &t : timers) {
        QCOMPARE(t.first->interval(), t.second);
        // The comparison doubles as the expected value: it is true for housekeepingTimer alone, so
        // any other timer running right after construction fails here.
        QCOMPARE(t.first->isActive(), t.first == hub->housekeepingTimer);
    }

    QVERIFY(hub->isHidden());
    QCOMPARE(hub->windowTitle(), QStringLiteral("Parameter table"));
    QCOMPARE(hub->size(), QSize(846, 590));
    QCOMPARE(hub->lastWidth, 846);
    QCOMPARE(hub->lastHeight, 590);

    // The group tree: 11 points, a fixed width; the buttons fit their texts.
    auto *tree = hub->findChild<QTreeView *>(QStringLiteral("m_treeView"));
    QCOMPARE(tree->font().pointSize(), 11);
    QCOMPARE(tree->minimumWidth(), tree->maximumWidth());
    QVERIFY(tree->width() > 0);
    for (const char *name : { "pushButton", "pushButton_19" }) {
        auto *button = hub->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(button->width() >= button->sizeHint().width());
    }
}

void TestMainWindowHub::workbookPathByLoadType_data()
{
    QTest::addColumn<unsigned>("loadType");
    QTest::addColumn<QString>("file");
    QTest::newRow("0") << 0u << "QM37H25_English.xlsx";
    QTest::newRow("1") << 1u << "QM37H25_English.xlsx";
    // Of the four load types only 2 selects another file; the row for 3 below shows that a higher
    // number falls back to the standard book.
    QTest::newRow("2 EtherCAT") << 2u << "QM37H25_EtherCAT_English.xlsx";
    QTest::newRow("3") << 3u << "QM37H25_English.xlsx";
}

void TestMainWindowHub::workbookPathByLoadType()
{
    QFETCH(unsigned, loadType);
    QFETCH(QString, file);
    MainWindow1 monitor(nullptr, QString(), loadType);
    QCOMPARE(monitor.paraTableWindow->tableWorkbookPath, QDir::currentPath() + "/file/" + file);
}

void TestMainWindowHub::timeoutProfile_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("4800") << 4800 << QList<int>{90, 110, 130, 150, 170, 190, 300};
    QTest::newRow("9600") << 9600 << QList<int>{75, 85, 100, 110, 130, 145, 260};
    QTest::newRow("19200") << 19200 << QList<int>{46, 65, 75, 90, 100, 120, 230};
    QTest::newRow("38400") << 38400 << QList<int>{45, 60, 60, 60, 70, 80, 150};
    QTest::newRow("57600") << 57600 << QList<int>{45, 60, 60, 60, 70, 80, 150};
    QTest::newRow("115200") << 115200 << QList<int>{30, 50, 56, 60, 62, 65, 120};
    // 128000 stands for any rate without a row above. Its profile is not the shortest one: the
    // last value is 240, against 120 for 115200.
    QTest::newRow("128000 any other") << 128000 << QList<int>{75, 85, 90, 100, 120, 135, 240};
}

void TestMainWindowHub::timeoutProfile()
{
    QFETCH(int, baud);
    QFETCH(QList<int>, expected);
    MainWindow1 monitor(nullptr, QString());
    monitor.paraTableWindow->setSerialTimeouts(baud);
    const SerialTimeouts &t = monitor.paraTableWindow->serialTimeouts;
    // Copying the range into a QList lets one comparison check the values, their order and their
    // number.
    QCOMPARE(QList<int>(t.begin(), t.end()), expected);
}

void TestMainWindowHub::portOpenFailureShowsOneBox()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    // The timer is idle after construction, so it is started by hand; otherwise the check that a
    // failed open leaves it running would prove nothing.
    hub->reconnectTimer->start();
    hub->serialSettingsDialog->settings.portName = QStringLiteral("/nonexistent/ttyNothing");
    hub->on_openSerial_clicked();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].kind, RecordingSeam::Kind::Critical);
    QCOMPARE(seam.entries[0].title, QStringLiteral("error"));
    QCOMPARE(seam.entries[0].text, QStringLiteral("当前打开端口失败,请重试！"));
    // Nothing else changes: the timers keep their state.
    QVERIFY(hub->reconnectTimer->isActive());
    QVERIFY(!hub->pollTimer->isActive());
    QCOMPARE(hub->pollTimer->interval(), 90);
}

void TestMainWindowHub::goodOpenStartsPoll()
{
    int master = -1, slave = -1;
    char name[128] = {};
    // openpty gives a device path that can be opened like a serial port without hardware. Both
    // descriptors stay open until the end, so the terminal exists while the hub uses it.
    QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    hub->reconnectTimer->start();
    hub->serialSettingsDialog->settings.portName = QString::fromLocal8Bit(name);
    hub->serialSettingsDialog->settings.baudRate = 115200;
    hub->on_openSerial_clicked();
    QCOMPARE(seam.messageCount(), 0);
    QVERIFY(!hub->reconnectTimer->isActive());
    QVERIFY(hub->pollTimer->isActive());
    QCOMPARE(hub->pollTimer->interval(), 100);
    // This is the last value of the 115200 row in timeoutProfile_data: a good open also applies
    // the profile of the chosen baud rate.
    QCOMPARE(hub->serialTimeouts[6], 120);
    hub->pollTimer->stop();
    ::close(slave);
    ::close(master);
}

void TestMainWindowHub::missingAddressNeverInserts()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    QCOMPARE(hub->modelOf("ABCD"), nullptr);
    QCOMPARE(hub->rowOf("ABCD"), -1);
    QCOMPARE(hub->valueItem("ABCD"), nullptr);
    QCOMPARE(hub->valueText("ABCD"), QString());
    // operator[] on a Qt map adds a default entry for an unknown key. These checks fail if a
    // lookup uses it, since ABCD would then lead to a null model and row 0.
    QVERIFY(!hub->addrToModel.contains("ABCD"));
    QVERIFY(!hub->addrToRow.contains("ABCD"));
}

QTEST_MAIN(TestMainWindowHub)
#include "tst_mainwindowhub.moc"
