/*
 * Builds the monitor window on its own, with no shell and no open link, and checks what a user or
 * the hub would meet. Signals of the hub and the dialogs are emitted by hand, and their effect is
 * read from labels, LCDs, queues and timers. The panel sizes are tested first as plain functions
 * with worked numbers, then on the shown window, where layouts and events take part. Tests that
 * build the window declare a RecordingSeam before it, so that the seam is there during
 * construction and outlives the window.
 */
#include "app/informationdialog.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "factory/factoryplaceholders.h"
#include "monitor/mainwindow1.h"
#include "monitor/panellayout.h"
#include "jobs/didoqueue.h"
#include "hub/mainwindow.h"
#include "support/lcdtext.h"
#include "support/recordingseam.h"

#include "ui_mainwindow1.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QtTest>

// The monitor window without the shell: what its construction leaves, its
// tool bar, its signal connections, the form's object names and the
// proportional panel layout.
class TestMainWindow1Frame : public QObject
{
    Q_OBJECT
private slots:
    void constructionLeavesAHiddenReadyWindow();
    void toolBarActions();
    void signalsReachTheMonitor();
    void formObjectsAndTexts();
    void panelSizes_data();
    void panelSizes();
    void layoutFollowsTheWindowSize();
    void fitPanelSizes_data();
    void fitPanelSizes();
    void lampsTellOnFromOffAndNameTheirSignal();
    void closeOnlyHides();
    void informationPanelClosesItself();
};

void TestMainWindow1Frame::constructionLeavesAHiddenReadyWindow()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    QVERIFY(monitor.isHidden());
    QCOMPARE(monitor.windowTitle(), QString());
    QVERIFY(!monitor.windowIcon().isNull());
    QCOMPARE(monitor.tableReadRequest, 2);
    QCOMPARE(monitor.scopePointCount, 1);
    for (const QVector<QPointF> &points : monitor.scopePoints)
        QVERIFY(points.isEmpty());
    for (const ScopeChannel &samples : monitor.scopeSamples)
        QVERIFY(samples.isEmpty());
    QVERIFY(!monitor.scopePaused);
    QCOMPARE(monitor.monitorTitleText, QStringLiteral("monitor"));
    QCOMPARE(monitor.linkLostText, QStringLiteral("Lost connection to drive"));
    QCOMPARE(monitor.linkOkText, QStringLiteral("Successfully connected to the drive"));

    QVERIFY(monitor.paraTableWindow && monitor.initReadTableWindow && monitor.readOnlyTableWindow);
    // ownerWindow() gives the HubOwner side of the monitor. The cast makes both pointers the same
    // type, which QCOMPARE needs, and adjusts the address if that base does not sit at the start
    // of the object.
    QCOMPARE(&monitor.paraTableWindow->ownerWindow(), static_cast<HubOwner *>(&monitor));
    QVERIFY(monitor.operationModeDialog && monitor.dixDoxConfigDialog);
    QCOMPARE(monitor.modeLabel, monitor.ui->label_2);

    const QList<QPair<QTimer *, int>> timers = { { monitor.monitorTimer, 100 },
        { monitor.successTimer, 800 }, { monitor.secondTimer, 1000 } };
    for (const auto &t : timers) {
        QVERIFY(t.first);
        QCOMPARE(t.first->interval(), t.second);
        QVERIFY(!t.first->isActive());
    }
    // The timer is idle after construction, so it is started first; otherwise the check after
    // set_time2 would pass even if the slot did nothing. The same goes for secondTimer and
    // set_time4.
    monitor.successTimer->start();
    monitor.set_time2();
    QVERIFY(!monitor.successTimer->isActive());
    monitor.secondTimer->start();
    monitor.set_time4();
    QVERIFY(!monitor.secondTimer->isActive());

    QVERIFY(monitor.infoDialog);
    QCOMPARE(monitor.infoDialog->parentWidget(), &monitor);
    QVERIFY(monitor.infoDialog->isHidden());

    // The panels live on the central widget, not on the form's container.
    QCOMPARE(monitor.ui->centralWidget->layout(), monitor.ui->verticalLayout_10);
    QVERIFY(monitor.ui->centralWidget->isAncestorOf(monitor.ui->groupBox_7));
}

void TestMainWindow1Frame::toolBarActions()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    QCOMPARE(monitor.toolBar->windowTitle(), QStringLiteral("MainMenu"));
    // actions() lists hidden actions too, so testAction is in the list although its button is not
    // shown.
    QCOMPARE(monitor.toolBar->actions(),
        (QList<QAction *> { monitor.eepromAction, monitor.diDoAction, monitor.testAction }));
    QCOMPARE(monitor.toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(monitor.eepromAction->text(), QStringLiteral("&EEPROM"));
    QCOMPARE(monitor.diDoAction->text(), QStringLiteral("&DI/DO"));
    QCOMPARE(monitor.testAction->text(), QStringLiteral("&测试1"));
    QVERIFY(!monitor.eepromAction->icon().isNull());
    QVERIFY(!monitor.diDoAction->icon().isNull());
    QVERIFY(!monitor.testAction->isVisible());
    QVERIFY(monitor.eepromAction->isVisible() && monitor.diDoAction->isVisible());
    QCOMPARE(monitor.eepromAction->toolTip(),
        QStringLiteral("In order to restart the current configuration parameters, you need "
                       "to save the drive data to the external EEPROM!"));
    QCOMPARE(monitor.diDoAction->statusTip(),
        QStringLiteral("Di / do function configuration, status monitoring, command 0, 1 "
                       "monitoring"));
    QCOMPARE(monitor.contextMenuPolicy(), Qt::NoContextMenu);

    monitor.calls.clear();
    // The EEPROM action runs the link check first (the link is not open).
    monitor.eepromAction->trigger();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text, QStringLiteral("The current communication is abnormal!"));
    // An empty queue shows that the refused save left no request behind.
    QVERIFY(monitor.paraTableWindow->requestQueue->isEmpty());
    // "&DI/DO" opens the DI/DO dialog; with the link down (at start) it says
    // so and opens it as it is.
    monitor.diDoAction->trigger();
    QVERIFY(!monitor.dixDoxConfigDialog->isHidden());
    QCOMPARE(seam.last()->text, QStringLiteral("The current communication is abnormal!"));
    QVERIFY(!monitor.paraTableWindow->test1Dialog->isVisible());
    monitor.testAction->trigger();
    QVERIFY(monitor.paraTableWindow->test1Dialog->isVisible());
}

void TestMainWindow1Frame::signalsReachTheMonitor()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    monitor.calls.clear();
    emit monitor.paraTableWindow->emitFlag1(3);
    QCOMPARE(
        monitor.windowTitle(), QStringLiteral("monitor    ------->> Lost connection to drive"));
    emit monitor.paraTableWindow->emitSignals(QStringLiteral("0002"), 1);
    // The four digits are shown with their leading zeros; the second check makes sure that
    // lcdShows tells 0002 from 2.
    QVERIFY(lcdShows(monitor.ui->stateNumberLcdNumber, "0002"));
    QVERIFY(!lcdShows(monitor.ui->stateNumberLcdNumber, "2"));

    // The operation-mode dialog's request reaches the request job, the DI/DO
    // dialog's lists the DI/DO job's queue.
    MainWindow *hub = monitor.paraTableWindow;
    // The timer is checked idle first, so its later activity can be put down to the signal. It is
    // stopped again so that it cannot fire during the rest of the test.
    QVERIFY(!hub->requestTimer->isActive());
    emit monitor.operationModeDialog->emitSignal2(2);
    QVERIFY(hub->requestTimer->isActive());
    hub->requestTimer->stop();
    QVERIFY(!hub->diDoTimer->isActive());
    // The first list has 4 + 36 = 40 characters and the second 10, four to one. The first lands in
    // diDoAddresses and the second in diDoValues, and together they make one queue entry.
    const QString values = QStringLiteral("0001") + QString(36, '0');
    emit monitor.dixDoxConfigDialog->emitSignal_DI_DO(1, values, QStringLiteral("1000000000"));
    QCOMPARE(hub->diDoQueue->size(), 1);
    QCOMPARE(hub->diDoAddresses, values);
    QCOMPARE(hub->diDoValues, QStringLiteral("1000000000"));
    QVERIFY(hub->diDoTimer->isActive());
    hub->diDoTimer->stop();

    // The monitor's own signals load its two dialogs.
    emit monitor.emitSignal2(3, 1, 0);
    emit monitor.emitSignal_to_dixDoxConfig(QStringLiteral("0120"), QStringLiteral("00000000"));
    QVERIFY(monitor.operationModeDialog->findChild<QRadioButton *>("radioButton_4")->isChecked());
    QVERIFY(monitor.operationModeDialog->findChild<QCheckBox *>("checkBox_2")->isChecked());
    // The word 0120 carries two settings: its low two hex digits, 0x20, give the function index
    // 32, and the 1 before them is the level. The key 1230 finds the combo boxes for both.
    QCOMPARE(monitor.dixDoxConfigDialog->functionCombos.value("1230")->currentIndex(), 32);
    QCOMPARE(monitor.dixDoxConfigDialog->levelCombos.value("1230")->currentText(), "1");
}

void TestMainWindow1Frame::formObjectsAndTexts()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    // Looks the name up as a label, then a button, then a group box, since these classes share no
    // text getter. An unknown name returns a marker instead of using a null pointer, and the
    // failed comparison then prints the name.
    auto text = [&](const char *name) {
        if (auto *label = monitor.findChild<QLabel *>(name))
            return label->text();
        if (auto *button = monitor.findChild<QAbstractButton *>(name))
            return button->text();
        if (auto *box = monitor.findChild<QGroupBox *>(name))
            return box->title();
        return QStringLiteral("<missing %1>").arg(name);
    };
    const QList<QPair<const char *, QString>> texts = {
        { "pushButton_3", "OpenEnable" },
        { "pushButton_4", "CloseEnable" },
        { "pushButton_35", "FaultReset" },
        { "pushButton_37", "Op Mode" },
        { "pushButton_39", "" },
        { "label", "Op mode:" },
        { "label_2", " ------" },
        { "groupBox_2", "temperature" },
        { "groupBox_3", "Enabled time" },
        { "groupBox", "Real State 1" },
        { "groupBox_11", "Real State 2" },
        { "groupBox_7", "Real Fault 1" },
        { "groupBox_12", "Real Fault 2" },
        { "groupBox_5", "" },
        { "groupBox_9", "Mechanical angle" },
        { "groupBox_10", "Electric angle" },
        { "label_34", "CPU" },
        { "label_35", "Driver" },
        // The lamp names replace the form's texts.
        { "label_3", "SRDY" },
        { "label_18", "Zpulse" },
        { "label_21", "PwrLow" },
        { "label_42", "Lacth" },
    };
    for (const auto &t : texts)
        QCOMPARE(text(t.first), t.second);
    QVERIFY(monitor.ui->label->isHidden());

    // The lamp rows, by bit: Real State 1 then Real Fault 1.
    const char *lamps[] = { "pushButton_6", "pushButton_7", "pushButton_8", "pushButton_9",
        "pushButton_10", "pushButton_11", "pushButton_12", "pushButton_13", "pushButton_14",
        "pushButton_15", "pushButton_16", "pushButton_22", "pushButton_17", "pushButton_21",
        "pushButton_20", "pushButton_19", "pushButton_18", "pushButton_32", "pushButton_23",
        "pushButton_31", "pushButton_28", "pushButton_24", "pushButton_29", "pushButton_27",
        "pushButton_25", "pushButton_26", "pushButton_30", "pushButton_33", "pushButton_34",
        "pushButton_41", "pushButton_42", "pushButton_43" };
    // Index 0 to 15 is bit 0 to 15 of Real State 1 and index 16 onward is Real Fault 1, so
    // pushButton_18 at index 16 is bit 0 of the fault word. The object names do not follow the bit
    // order, hence the explicit list.
    for (int i = 0; i < 32; ++i) {
        auto *lamp = monitor.findChild<QPushButton *>(lamps[i]);
        QVERIFY2(lamp, lamps[i]);
        QVERIFY(!lamp->isEnabled());
        QVERIFY(lamp->text().isEmpty());
        QCOMPARE(lamp->parentWidget(),
            i < 16 ? static_cast<QWidget *>(monitor.ui->groupBox)
                   : static_cast<QWidget *>(monitor.ui->groupBox_7));
        QVERIFY(!lamp->icon().isNull());
    }
    for (const char *lcd : { "stateNumberLcdNumber", "stateNumberLcdNumber_2",
             "stateNumberLcdNumber_3", "stateNumberLcdNumber_4" })
        QVERIFY2(monitor.findChild<QLCDNumber *>(lcd), lcd);
    // The two lamp rows built in code end with their LCD.
    QVERIFY(monitor.ui->groupBox_12->layout()->indexOf(monitor.ui->stateNumberLcdNumber_4) >= 0);
    QVERIFY(monitor.ui->groupBox_11->layout()->indexOf(monitor.ui->stateNumberLcdNumber_3) >= 0);
    QVERIFY(monitor.ui->lineEdit->isReadOnly() && monitor.ui->lineEdit_2->isReadOnly());
    QCOMPARE(monitor.ui->lineEdit->text(), QStringLiteral("----"));
    QCOMPARE(monitor.ui->lineEdit_2->text(), QStringLiteral("------"));
}

void TestMainWindow1Frame::panelSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QList<int>>(
        "expected"); // dial w, h, control h, temp w, h, state h, state2 h, time w, h
    // The shares are whole-number divisions that drop the remainder: 599 / 6 = 99 and 599 / 4 =
    // 149 for the widths, and for the heights 100 / 3 = 33, 100 / 5 = 20, 100 / 2 = 50, 100 / 4 =
    // 25 and 100 / 10 = 10.
    QTest::newRow("599 x 100") << QSize(599, 100)
                               << QList<int> { 99, 33, 20, 149, 33, 50, 25, 149, 10 };
    QTest::newRow("1100 x 780") << QSize(1100, 780)
                                << QList<int> { 183, 260, 156, 275, 260, 390, 195, 275, 78 };
    // A window smaller than the divisor gives a share of 0: 5 / 6 for the dial width and 9 / 10
    // for the enabled-time height. No lower limit is applied here; fitPanelSizes brings in the
    // floors.
    QTest::newRow("5 x 9") << QSize(5, 9) << QList<int> { 0, 3, 1, 1, 3, 4, 2, 1, 0 };
}

void TestMainWindow1Frame::panelSizes()
{
    QFETCH(QSize, window);
    QFETCH(QList<int>, expected);
    const PanelSizes s = ::panelSizes(window.width(), window.height());
    QCOMPARE((QList<int> { s.dialWidth, s.dialHeight, s.controlHeight, s.temperatureWidth,
                 s.temperatureHeight, s.stateHeight, s.state2Height, s.enabledTimeWidth,
                 s.enabledTimeHeight }),
        expected);
    // The angle text: the middle of its dial box, a fifth of its height tall.
    QCOMPARE(angleLabelGeometry(99, 33), QRect(25, 13, 49, 6));
    // Half the width is 183 / 2 = 91, with the left edge at (183 - 91) / 2 = 46; a fifth of the
    // height is 260 / 5 = 52, with the top edge at (260 - 52) / 2 = 104.
    QCOMPARE(angleLabelGeometry(183, 260), QRect(46, 104, 91, 52));
}

void TestMainWindow1Frame::layoutFollowsTheWindowSize()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    // Roomy enough for every share; smaller windows are the next test's.
    monitor.resize(1800, 1100);
    monitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    // The real size is read back rather than taken from the resize call, because the window system
    // may grant a different one, for example on a small screen.
    const int w = monitor.width();
    const int h = monitor.height();
    Ui::MainWindow1 *ui = monitor.ui;
    QCOMPARE(ui->groupBox_9->width(), w / 6);
    QCOMPARE(ui->groupBox_10->height(), h / 3);
    QCOMPARE(ui->groupBox_5->height(), h / 5);
    QCOMPARE(ui->groupBox_2->size(), QSize(w / 4, h / 3));
    QCOMPARE(ui->groupBox->height(), h / 2);
    QCOMPARE(ui->groupBox_7->height(), h / 2);
    QCOMPARE(ui->groupBox_11->height(), h / 4);
    QCOMPARE(ui->groupBox_12->height(), h / 4);
    QCOMPARE(ui->groupBox_3->size(), QSize(w / 4, h / 10));

    monitor.resize(1900, 1200);
    // The new layout may arrive only after further events, so this check retries while events are
    // processed.
    QTRY_COMPARE(ui->groupBox_9->width(), monitor.width() / 6);
    QCOMPARE(ui->groupBox->height(), monitor.height() / 2);

    // At its natural size and below every panel keeps what it needs, and
    // nothing sticks out of the window.
    for (const QSize size : { monitor.minimumSizeHint(), QSize(600, 400) }) {
        monitor.resize(size);
        // Layout changes are posted as events; without this the boxes could still have the sizes
        // of the previous step.
        QCoreApplication::processEvents();
        for (QGroupBox *box : monitor.findChildren<QGroupBox *>()) {
            if (!box->isVisibleTo(&monitor))
                continue;
            QVERIFY2(box->height() >= box->minimumSizeHint().height(), qPrintable(box->objectName()));
            QVERIFY2(box->width() >= box->minimumSizeHint().width(), qPrintable(box->objectName()));
        }
    }
}

void TestMainWindow1Frame::fitPanelSizes_data()
{
    // The extra width and height are the room beyond the floors that can be shared out. With 1000
    // the full width growth of 341 fits, so the shares come back unchanged.
    QTest::addColumn<int>("extraWidth");
    QTest::addColumn<int>("extraHeight");
    QTest::addColumn<QList<int>>("expected"); // as panelSizes_data
    // Shares of 1100 x 780 over floors of 100 (widths) and 50 (heights).
    QTest::newRow("room for every share")
        << 1000 << 1000 << QList<int> { 183, 260, 156, 275, 260, 390, 195, 275, 78 };
    QTest::newRow("no room: the floors")
        << 0 << 0 << QList<int> { 100, 50, 50, 100, 50, 50, 50, 100, 50 };
    // A negative surplus must count as none; scaling the growth by it would push panels below
    // their floors.
    QTest::newRow("smaller than natural: the floors")
        << -50 << -50 << QList<int> { 100, 50, 50, 100, 50, 50, 50, 100, 50 };
    // Width growth 83 + 83 + 175 = 341 scaled into 100; the first column's
    // height growth 210 + 106 = 316 into 158 (half), the other columns theirs.
    QTest::newRow("part of the room")
        << 100 << 158 << QList<int> { 124, 155, 103, 151, 189, 208, 129, 151, 68 };
}

void TestMainWindow1Frame::fitPanelSizes()
{
    QFETCH(int, extraWidth);
    QFETCH(int, extraHeight);
    QFETCH(QList<int>, expected);
    PanelSizes floors;
    floors.dialWidth = floors.temperatureWidth = floors.enabledTimeWidth = 100;
    floors.dialHeight = floors.controlHeight = floors.temperatureHeight = floors.stateHeight
        = floors.state2Height = floors.enabledTimeHeight = 50;
    // In the last row temperature and enabled time grow 210 + 28 = 238 into 158, so they get 50 +
    // 139 = 189 and 50 + 18 = 68. The state box grows 340 alone and takes all 158, giving 208. Two
    // state 2 boxes grow 145 each, 290 in all, so each gains 79 and ends at 129.
    const PanelSizes s
        = ::fitPanelSizes(::panelSizes(1100, 780), floors, extraWidth, extraHeight);
    QCOMPARE((QList<int> { s.dialWidth, s.dialHeight, s.controlHeight, s.temperatureWidth,
                 s.temperatureHeight, s.stateHeight, s.state2Height, s.enabledTimeWidth,
                 s.enabledTimeHeight }),
        expected);
}

void TestMainWindow1Frame::lampsTellOnFromOffAndNameTheirSignal()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    // One row per 16-bit word, pairing its lamp map with its label map. The maps are held by
    // pointer so that a lamp map's address can later identify the status word.
    const struct {
        const QMap<int, QPushButton *> *lamps;
        const QMap<int, QLabel *> *labels;
        bool fault;
    } words[4] = { { &monitor.statusWordLamps, &monitor.statusWordLabels, false },
        { &monitor.faultWord1Lamps, &monitor.faultWord1Labels, true },
        { &monitor.faultWord2Lamps, &monitor.faultWord2Labels, true },
        { &monitor.stateWord2Lamps, &monitor.stateWord2Labels, false } };
    int named = 0;
    for (const auto &w : words) {
        for (int bit = 0; bit < 16; ++bit) {
            QPushButton *lamp = w.lamps->value(bit);
            QLabel *label = w.labels->value(bit);
            // Hidden lamps are skipped, which is why the count at the end matters: without it, a
            // window that hid every lamp would pass.
            if (lamp->isHidden())
                continue;
            const QString name = label->text();
            QVERIFY2(lamp->toolTip().startsWith(name + QStringLiteral(": ")), qPrintable(name));
            QVERIFY2(lamp->toolTip().contains(QStringLiteral("bit %1").arg(bit)), qPrintable(name));
            QCOMPARE(label->toolTip(), lamp->toolTip());
            // The centre of the lit disc is saturated (red for faults, green
            // for states, bit 10 of the status word red); the greyed one dark.
            const QImage on = lamp->icon().pixmap(16, 16, QIcon::Normal).toImage();
            // A lamp is lit by enabling its button, so the icon's Normal picture is the lit one
            // and the Disabled picture the dark one. Both can be fetched without changing the
            // button.
            const QImage off = lamp->icon().pixmap(16, 16, QIcon::Disabled).toImage();
            const QColor lit = on.pixelColor(8, 9);
            const QColor dark = off.pixelColor(8, 9);
            const bool red = w.fault || (w.lamps == &monitor.statusWordLamps && bit == 10);
            // Saturation and value run from 0 to 255. The dark lamp must stay below 110 and the
            // lit one be more than 100 brighter, so the two differ in brightness and not just in
            // hue.
            QVERIFY2(lit.hsvSaturation() > 150, qPrintable(name));
            QCOMPARE(red ? lit.red() > lit.green() : lit.green() > lit.red(), true);
            QVERIFY2(dark.value() < 110 && lit.value() - dark.value() > 100, qPrintable(name));
            ++named;
        }
    }
    // The sum is 38 visible lamps over the four words; one hidden or shown by mistake changes it.
    QCOMPARE(named, 16 + 16 + 4 + 2);
}

void TestMainWindow1Frame::closeOnlyHides()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    monitor.show();
    QPointer<MainWindow> hub = monitor.paraTableWindow;
    // close() returns false because the window refuses the close event and hides itself instead.
    QVERIFY(!monitor.close());
    QVERIFY(monitor.isHidden());
    // A deleteLater would take effect only when its event is delivered, so that is done here. The
    // QPointer turns null if the hub is destroyed, which lets the next check detect it without
    // touching freed memory.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(hub);
    monitor.show();
    QVERIFY(monitor.isVisible());
}

void TestMainWindow1Frame::informationPanelClosesItself()
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    auto *info = new InformationDialog(&owner);
    QVERIFY(!info->isWindow()); // a panel inside its owner
    QCOMPARE(info->size(), QSize(266, 110));
    QCOMPARE(info->labels.value(0), info->findChild<QLabel *>("label"));
    QVERIFY(info->isHidden());

    info->labels.value(0)->setText(QStringLiteral("保存EEPROM成功！"));
    info->showBriefly();
    QVERIFY(info->isVisible());
    QVERIFY(info->closeTimer->isActive());
    QCOMPARE(info->closeTimer->interval(), 1000);
    // A second call within the second does not extend it.
    const int timerId = info->closeTimer->timerId();
    info->showBriefly();
    QCOMPARE(info->closeTimer->timerId(), timerId);
    QTRY_VERIFY_WITH_TIMEOUT(info->isHidden(), 5000);
    QVERIFY(!info->closeTimer->isActive());

    // Reused; "OK" closes at once.
    info->showBriefly();
    QVERIFY(info->isVisible());
    // No events are processed between the click and the check, so click() must hide the panel
    // before it returns.
    info->findChild<QPushButton *>("pushButton")->click();
    QVERIFY(info->isHidden());
}

QTEST_MAIN(TestMainWindow1Frame)
#include "tst_mainwindow1frame.moc"
