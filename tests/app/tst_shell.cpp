/*
 * Starts real shells with scripted answers, drives them through their own calls, actions and
 * buttons, and compares windows, places, sizes and texts with fixed values. Most tests create a
 * StartedShell, take the frames from subWindows() and then check both the QMdiSubWindow and the
 * widget inside it. A frame's place in creation order is its index, and the tables and checks use
 * these numbers directly, so a tool window inserted in the middle shifts them. Questions and
 * notices go to a RecordingSeam while one is installed; once it is gone, notices reach the shell's
 * own notice window.
 */
#include "shellfixture.h"

#include "alarms/alarmmainwindow.h"
#include "app/exitdialog.h"
#include "app/helpmainwindow.h"
#include "app/popinforform.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/tongxinmainwindow.h"
#include "hub/linkguards.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "hub/mainwindow.h"
#include "scope/plot.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"
#include "ui_wizardmainwindow.h"
#include "wizard/wizardmainwindow.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardtestdialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// The shell as the program starts it: family question, the seventeen tool
// windows, their placement and switching, notices and the exit question.
class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void startupWaitsForFamily_data();
    void startupWaitsForFamily();
    void frameAfterStart();
    void fitsTheScreen_data();
    void fitsTheScreen();
    void tableWindowShowsFifteenRows();
    void monitorFillsTheArea_data();
    void monitorFillsTheArea();
    void subWindowTable_data();
    void subWindowTable();
    void windowsBuiltWhenFirstOpened_data();
    void windowsBuiltWhenFirstOpened();
    void alarmWindowStandsAfterTheStart();
    void showPlacesHiddenWindowsOnly();
    void showRestoresMinimisedAndIgnoresStrangers();
    void indexHelpersIgnoreBadIndexes();
    void noticeOfEachKind_data();
    void noticeOfEachKind();
    void noticeGrowsWithItsText();
    void noticeKeepsItsPlaceAndState();
    void noticeModeZeroStaysHidden();
    void programNoticesReachTheNoticeWindow();
    void titleBarCloseHidesEveryWindow();
    void exitQuestionShownOnceAndCancelKeepsRunning();
};

// The frames with every tool window built in them.
static QList<QMdiSubWindow *> subWindows(MainMainWindow *shell)
{
    // A frame can stand empty until its window is first asked for. Building them all first lets
    // the callers use widget() on each frame.
    shell->buildAllToolWindows();
    // Creation order stays the same when windows are raised or activated, unlike stacking or
    // activation order, so entry i is tool window i.
    return shell->mdiArea->subWindowList(QMdiArea::CreationOrder);
}

// Gives the indexes of the visible frames in ascending order. It goes through subWindows() and
// therefore builds whatever is not built yet, which makes it unfit for tests of when a window is
// built.
static QList<int> visibleSubWindows(MainMainWindow *shell)
{
    QList<int> visible;
    const auto subs = subWindows(shell);
    for (int i = 0; i < subs.size(); ++i)
        if (subs[i]->isVisible())
            visible << i;
    return visible;
}

// Compares rendered 16 x 16 pixels, as QIcon has no comparison of its own. A path that loads
// nothing gives a null image and the answer false, so a missing picture cannot pass as equal to an
// empty icon.
static bool sameIcon(const QIcon &icon, const QString &path)
{
    const QImage expected = QIcon(path).pixmap(16, 16).toImage();
    return !expected.isNull() && icon.pixmap(16, 16).toImage() == expected;
}

void TestShell::startupWaitsForFamily_data()
{
    // The entry to pick in the question's list; -1 leaves the question without a choice, which
    // must end like the first entry, with load type 0.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("loadType");
    QTest::addColumn<QString>("workbook");
    QTest::newRow("closed") << -1 << 0 << "QM37H25_English.xlsx";
    QTest::newRow("Standard Bus Type") << 0 << 0 << "QM37H25_English.xlsx";
    QTest::newRow("EtherCAT Bus Type") << 2 << 2 << "QM37H25_EtherCAT_English.xlsx";
    // Type 3 shares its workbook with type 0, so only the load type tells these two apart.
    QTest::newRow("Internal drive servo") << 3 << 3 << "QM37H25_English.xlsx";
}

// Creates the shell directly instead of through StartedShell, because the question has to be
// raised by the shell's own timer and examined while it is open. The queued callback plays the
// user; afterwards the table is compared with one built for the chosen type from the beginning.
void TestShell::startupWaitsForFamily()
{
    QFETCH(int, answer);
    QFETCH(int, loadType);
    QFETCH(QString, workbook);

    // Declared before the shell, so it is destroyed after it and outlives everything the shell may
    // still ask.
    RecordingSeam seam;
    // Starts as true so that the check below fails if the callback never runs.
    bool anythingVisible = true;
    QStringList items;
    // Called when the shell puts up its first dialog. It captures the locals by reference, which
    // is sound as they live until the end of the test.
    seam.dialogAnswers.enqueue([&](QDialog *dialog) {
        anythingVisible = false;
        // Looks at all top-level widgets of the process, so a window left open by an earlier test
        // would be noticed here too.
        for (QWidget *w : QApplication::topLevelWidgets())
            anythingVisible = anythingVisible || w->isVisible();
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The choice is made with the list and the button, as a user makes it; for -1 neither is
        // touched.
        if (answer >= 0) {
            combo->setCurrentIndex(answer);
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        }
        // The result is the same in every row, so the load type expected below cannot come from
        // the returned code, only from what the button did.
        return int(QDialog::Rejected);
    });
    MainMainWindow shell(nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    QVERIFY(shell.isHidden());
    // The constructor leaves the monitor unbuilt. It appears once the event loop runs and the
    // timer ticks.
    QVERIFY(!shell.mainWindow1);

    // The start-up tick, not a direct call.
    QTRY_VERIFY_WITH_TIMEOUT(shell.isVisible(), 10000);
    QVERIFY(!anythingVisible);
    QCOMPARE(items,
        (QStringList { "Standard Bus Type", "Standard Traditional Type", "EtherCAT Bus Type",
            "Internal drive servo" }));
    const QList<RecordingSeam::Entry> asked = seam.ofKind(RecordingSeam::Kind::Dialog);
    // Guards the calls of first() below, which need a list that is not empty.
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.first().dialogClass, QStringLiteral("InitLoadParaDialog"));
    QCOMPARE(asked.first().title, QStringLiteral("Load Type Parameters"));
    QVERIFY(!shell.startupTimer->isActive());

    QCOMPARE(shell.initLoadParaDialog->loadType, loadType);
    QCOMPARE(shell.mainWindow1->startupLoadType(), loadType);
    MainWindow *hub = shell.mainWindow1->paraTableWindow;
    QVERIFY(hub->tableWorkbookPath.endsWith("/file/" + workbook));

    // Built while the question waited, with the first family's workbook
    // read ahead: the same table as a hub that loads the chosen one at once.
    MainWindow1 alone(nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"), loadType);
    // The reference: its type is known when it is built, so no table had to be exchanged in it.
    const MainWindow *direct = alone.paraTableWindow;
    QCOMPARE(hub->groupCount, direct->groupCount);
    QCOMPARE(hub->addrToRow, direct->addrToRow);
    QCOMPARE(hub->groupModels.size(), direct->groupModels.size());
    // The sizes were found equal just before, so going through the reference's keys covers the
    // hub's groups as well.
    for (int g : direct->groupModels.keys()) {
        const QStandardItemModel *a = hub->groupModels.value(g);
        const QStandardItemModel *b = direct->groupModels.value(g);
        QCOMPARE(a->rowCount(), b->rowCount());
        // Texts and fonts are compared cell by cell in columns 0 to 4, because equal row counts
        // would also hold for two workbooks that differ only in their contents.
        for (int r = 0; r < b->rowCount(); ++r)
            for (int c = 0; c < 5; ++c) {
                QCOMPARE(a->item(r, c)->text(), b->item(r, c)->text());
                QCOMPARE(a->item(r, c)->font(), b->item(r, c)->font());
            }
    }
    QCOMPARE(hub->readOnlyModel->rowCount(), direct->readOnlyModel->rowCount());
    QCOMPARE(shell.mainWindow1->setValueBoxes[1]->value(), alone.setValueBoxes[1]->value());
    // The table the question's first family would have had is not left over.
    QCOMPARE(hub->table().findChildren<QStandardItemModel *>().size(),
        direct->table().findChildren<QStandardItemModel *>().size());
}

void TestShell::frameAfterStart()
{
    StartedShell s(0, true);
    MainMainWindow *shell = s.shell.get();
    QVERIFY(shell->isVisible());
    QCOMPARE(shell->windowTitle(), QStringLiteral("Servo driver debugging software v2.3.6"));
    // This place and size are what the shell takes when the screen has room; fitsTheScreen covers
    // the smaller ones.
    QCOMPARE(shell->pos(), QPoint(100, 10));
    QCOMPARE(shell->size(), QSize(1100, 780));
    QCOMPARE(shell->minimumSize(), QSize(500, 400));
    QVERIFY(sameIcon(shell->windowIcon(), "://images1/123.png"));
    QCOMPARE(shell->centralWidget(), shell->mdiArea);
    QCOMPARE(shell->statusBar(), shell->shellStatusBar);
    QVERIFY(shell->shellStatusBar->findChild<QLabel *>());
    QCOMPARE(shell->aboutText,
        QStringLiteral("Version number of upper computer software: v2.3.6 "
                       "\nUpdate date: January 8, 2026"));

    // USB until the link choice says otherwise; the link-choice tick runs.
    QCOMPARE(shell->mainWindow1->paraTableWindow->linkType, 2);
    // The timer is left running by the fixture, so a test that spins the event loop for long has
    // to reckon with its tick.
    QVERIFY(shell->linkChoiceTimer->isActive());
    QCOMPARE(shell->linkChoiceTimer->interval(), 100);

    for (QMeter *meter : shell->mainWindow1->meters) {
        QVERIFY(meter);
        QVERIFY(meter->timer->isActive());
    }

    // The monitor's window map holds the first eight tool windows.
    const auto subs = subWindows(shell);
    QCOMPARE(shell->mainWindow1->windowMap.keys(), (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(shell->mainWindow1->windowMap.value(i), subs[i]->widget());

    // The frame cannot be made smaller than its minimum.
    shell->resize(200, 100);
    // Both sides are below the minimum, so 200 x 100 is raised to 500 x 400.
    QCOMPARE(shell->size(), QSize(500, 400));
}

void TestShell::fitsTheScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected"); // the shell's place (pos()) and size
    // Where 1100 x 780 at (100, 10) fits, it is kept (a frame allowance of
    // 30 above and 4 around is kept free).
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QRect(100, 10, 1100, 780);
    // The height is cut to 768 - 30 - 4 = 734. That uses up the whole screen, so the offset of 10
    // is given up and the top moves to 0. The width needs 100 + 1100 + 8 = 1208 of 1366 and stays.
    QTest::newRow("1366 x 768: shorter, from the top")
        << QRect(0, 0, 1366, 768) << QRect(100, 0, 1100, 734);
    // Too small both ways: 910 - 2 * 4 = 902 wide and 512 - 34 = 478 high, with both offsets given
    // up.
    QTest::newRow("910 x 512 (1366 x 768 at 150 %)")
        << QRect(0, 0, 910, 512) << QRect(0, 0, 902, 478);
    // The usable area need not begin at 0: the left edge goes to 1300 and the width to 620 - 8 =
    // 612. The height has room, so 10 and 780 are kept.
    QTest::newRow("a panel at the left")
        << QRect(1300, 0, 620, 1080) << QRect(1300, 10, 612, 780);
}

void TestShell::fitsTheScreen()
{
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    // The area is handed to the fixture, so the result does not depend on the screen of the
    // machine that runs the test.
    StartedShell s(0, false, area);
    // pos() counts the window frame and size() does not. geometry() would give the place without
    // the frame and differ wherever the window system draws one.
    QCOMPARE(QRect(s->pos(), s->size()), expected);
}

void TestShell::tableWindowShowsFifteenRows()
{
    StartedShell s;
    MainWindow *hub = s->mainWindow1->paraTableWindow;
    s->showSubWindow(1, hub);
    // The table gets its final height only when the window has been laid out and exposed, so
    // measuring earlier would give a meaningless number.
    QVERIFY(QTest::qWaitForWindowExposed(s.shell.get()));
    QTableView *table = hub->findChild<QTableView *>(QStringLiteral("m_tableView"));
    QVERIFY(table);
    QVERIFY(table->isVisible());
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    // The viewport is the part that shows rows, without the header and scroll bars. With rows of
    // 24 px, for example, it must be at least 360 px high.
    QVERIFY2(table->viewport()->height() >= 15 * rowHeight,
        qPrintable(QStringLiteral("%1 px for rows of %2").arg(table->viewport()->height()).arg(rowHeight)));
    // The rows are as tall as their text needs.
    QVERIFY(rowHeight >= QFontMetrics(table->model()->index(0, 1).data(Qt::FontRole).value<QFont>()).height());
}

void TestShell::monitorFillsTheArea_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080);
    QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768);
}

void TestShell::monitorFillsTheArea()
{
    QFETCH(QRect, area);
    StartedShell s(0, false, area);
    QVERIFY(QTest::qWaitForWindowExposed(s.shell.get()));
    QMdiSubWindow *monitor = s->subWindow(MonitorIndex);
    // The viewport is the visible part of the area. With the monitor at x 5, taking 10 off the
    // width leaves 5 free on each side: a viewport 1000 wide gives a monitor of 990.
    const QSize room = s->mdiArea->viewport()->size();
    // At its place (5, 4), as wide and tall as the area leaves, all of it
    // seen without scrolling.
    QTRY_COMPARE(monitor->width(), room.width() - 10);
    QCOMPARE(monitor->pos(), QPoint(5, 4));
    QVERIFY2(QRect(QPoint(0, 0), room).contains(monitor->geometry()),
        qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                       .arg(monitor->width())
                       .arg(monitor->height())
                       .arg(room.width())
                       .arg(room.height())));
    // Together with the containment check this pins the height: starting at y 4 it can be at most
    // the room less 4, and here at least the room less 8.
    QVERIFY(monitor->height() >= room.height() - 8);
}

void TestShell::windowsBuiltWhenFirstOpened_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("oscilloscope") << int(OscilloscopeIndex) << "OSC_MAIN";
    QTest::newRow("wizard") << int(WizardIndex) << "WizardMainWindow";
    QTest::newRow("EtherCAT mapping") << int(EcatMappingIndex) << "ECAT_PAO_MAPMainWindow";
}

// A tool window that nothing has asked for yet is not built: its frame waits
// in its place. Its entry builds it into that frame and shows it.
void TestShell::windowsBuiltWhenFirstOpened()
{
    QFETCH(int, index);
    QFETCH(QString, windowClass);
    StartedShell s(2);
    MainMainWindow *shell = s.shell.get();
    // Taken from the area directly, because subWindows() would build every window and leave
    // nothing to test.
    const QList<QMdiSubWindow *> frames = shell->mdiArea->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(frames.size(), 17);
    QMdiSubWindow *frame = frames.at(index);
    // A frame without a widget is what marks a tool window as not built yet.
    QVERIFY(!frame->widget());
    QVERIFY(!frame->isVisible());

    // The windows are opened through the shell's actions, so the building is tested along the
    // user's path. A new row needs a case here, or its frame stays empty and the next check fails.
    switch (index) {
    case OscilloscopeIndex:
        shell->oscilloscopeAction->trigger();
        break;
    case WizardIndex:
        shell->guideAction->trigger();
        break;
    case EcatMappingIndex:
        shell->ecat402MapAction->trigger();
        break;
    }
    QVERIFY(frame->widget());
    QCOMPARE(QString::fromLatin1(frame->widget()->metaObject()->className()), windowClass);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->widget()->isVisible());
    // The frames keep their order; nothing else was built on the way.
    QCOMPARE(shell->mdiArea->subWindowList(QMdiArea::CreationOrder), frames);
    // Asks a window that no row opens. Its state is read with isBuilt(), so that the check does
    // not build it itself.
    QVERIFY(!shell->mainWindow1->paraTableWindow->canopenMappingWindow.isBuilt());
}

// The alarm window records the fault history from the first poll on, so it
// is built once the frame is on screen, before the link is chosen.
void TestShell::alarmWindowStandsAfterTheStart()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    // Must be asked before the event loop runs again, since the build goes on from there and would
    // be over.
    QVERIFY(shell->startupBuildRunning());
    QTRY_VERIFY(!shell->startupBuildRunning());
    QVERIFY(shell->alarmWindow.isBuilt());
    QCOMPARE(shell->subWindow(AlarmIndex)->widget(), shell->alarmWindow.peek());
    // Building it must not bring it to the screen; it only has to exist.
    QVERIFY(!shell->subWindow(AlarmIndex)->isVisible());
}

void TestShell::subWindowTable_data()
{
    // Sizing: "adjust" (the window's own size hint), "resize" or "fixed".
    // Frame: "default" (minimise and maximise), "dialog+min" or "dialog".
    QTest::addColumn<int>("index");
    // The class found inside the frame, which ties each index to its window.
    QTest::addColumn<QString>("windowClass");
    // Any word but "fixed" also demands that the frame can be resized. "none" promises nothing
    // more than that.
    QTest::addColumn<QString>("sizing");
    // Compared for "fixed" and "resize" only; the other rows leave it empty because their size is
    // not settled here.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("frame");
    QTest::newRow("0 monitor") << 0 << "MainWindow1"
                               << "adjust" << QSize() << "default";
    QTest::newRow("1 parameters") << 1 << "MainWindow"
                                  << "resize" << QSize(870, 640) << "default";
    QTest::newRow("2 alarms") << 2 << "AlarmMainWindow"
                              << "adjust" << QSize() << "default";
    QTest::newRow("3 scope") << 3 << "OSC_MAIN"
                             << "resize" << QSize(820, 640) << "default";
    QTest::newRow("4 link") << 4 << "TongxinMainWindow"
                            << "fixed" << QSize(241, 331) << "dialog+min";
    QTest::newRow("5 help") << 5 << "HelpMainWindow"
                            << "fixed" << QSize(627, 352) << "dialog+min";
    QTest::newRow("6 DI/DO") << 6 << "DixDoxConfigDialog"
                             << "adjust" << QSize() << "default";
    QTest::newRow("7 read-only") << 7 << "ReadOnlyParaTableMainWindow"
                                 << "resize" << QSize(675, 760) << "default";
    QTest::newRow("8 wizard") << 8 << "WizardMainWindow"
                              << "fixed" << QSize(1020, 670) << "dialog+min";
    QTest::newRow("9 link form") << 9 << "ComConfigForm"
                                 << "resize" << QSize(430, 240) << "dialog+min";
    QTest::newRow("10 spectrum") << 10 << "OSC_FFTWMainWindow"
                                 << "resize" << QSize(800, 600) << "default";
    QTest::newRow("11 notice") << 11 << "PoPInforForm"
                               << "fixed" << QSize(380, 100) << "dialog";
    QTest::newRow("12 CANopen") << 12 << "CanopenMappingMainWindow"
                                << "resize" << QSize(1160, 480) << "dialog+min";
    QTest::newRow("13 discharge") << 13 << "DischargeForm"
                                  << "fixed" << QSize(510, 235) << "dialog";
    QTest::newRow("14 tool") << 14 << "IntelligenttoolMainWindow"
                             << "none" << QSize() << "default";
    QTest::newRow("15 version") << 15 << "VersionNumberWriteMainWindow"
                                << "none" << QSize() << "default";
    QTest::newRow("16 EtherCAT") << 16 << "ECAT_PAO_MAPMainWindow"
                                 << "none" << QSize() << "default";
}

void TestShell::subWindowTable()
{
    QFETCH(int, index);
    QFETCH(QString, windowClass);
    QFETCH(QString, sizing);
    QFETCH(QSize, size);
    QFETCH(QString, frame);

    StartedShell s;
    MainMainWindow *shell = s.shell.get();

    const auto subs = subWindows(shell);
    // Checked before subs is indexed with the row's number.
    QCOMPARE(subs.size(), 17);
    QMdiSubWindow *sub = subs[index];
    QCOMPARE(QString::fromLatin1(sub->widget()->metaObject()->className()), windowClass);
    QCOMPARE(shell->subWindow(index), sub);
    QVERIFY(!sub->isWindow());
    // After the start the monitor alone is on screen, and building the other sixteen must not have
    // shown them.
    QCOMPARE(sub->isVisible(), index == 0);
    if (index == 0) {
        QCOMPARE(sub->pos(), QPoint(5, 4));
        QCOMPARE(visibleSubWindows(shell), QList<int> { 0 });
    }
    if (index == 8)
        QCOMPARE(sub->pos(), QPoint(0, 0));

    // Qt has no flag for a fixed size; it shows as equal minimum and maximum.
    const bool fixed = sub->minimumSize() == sub->maximumSize();
    QCOMPARE(fixed, sizing == "fixed");
    if (sizing == "fixed" || sizing == "resize")
        QCOMPARE(sub->size(), size);

    // The frame word maps to two buttons: "default" has both, "dialog+min" only minimise, "dialog"
    // neither.
    const Qt::WindowFlags flags = sub->windowFlags();
    QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), frame != "dialog");
    QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), frame == "default");
    // Windows live for the whole run: nothing is deleted by a close.
    QVERIFY(!sub->testAttribute(Qt::WA_DeleteOnClose));
    // Closing a frame closes the widget in it as well, so the attribute has to be off on both;
    // either one would leave a dangling pointer in the shell.
    QVERIFY(!sub->widget()->testAttribute(Qt::WA_DeleteOnClose));
}

void TestShell::showPlacesHiddenWindowsOnly()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    const auto subs = subWindows(shell);

    shell->showSubWindow(1, shell->tongxinWindow);
    QVERIFY(subs[4]->isVisible() && shell->tongxinWindow->isVisible());
    // The place follows from the shell's size: 1100 / 2 - 150 = 400 and 780 / 2 - 210 = 180. The
    // second size at the end of this test agrees with it.
    QCOMPARE(subs[4]->pos(), QPoint(400, 180));
    shell->showSubWindow(1, hub->linkChoiceForm);
    QCOMPARE(subs[9]->pos(), QPoint(275, 130));
    shell->showSubWindow(1, shell->alarmWindow);
    // The alarm window takes the same corner place as the monitor.
    QCOMPARE(subs[2]->pos(), QPoint(5, 4));

    // The wizard is never moved; it is asked to show its start page.
    hub->wizardWindow->ui->groupBox_config->hide();
    // Puts the wizard off its start page first, as the checks below would otherwise hold without
    // showSubWindow() doing anything.
    hub->wizardWindow->ui->tabWidget->show();
    shell->showSubWindow(1, hub->wizardWindow);
    QCOMPARE(subs[8]->pos(), QPoint(0, 0));
    QVERIFY(hub->wizardWindow->ui->groupBox_config->isVisible());
    QVERIFY(hub->wizardWindow->ui->tabWidget->isHidden());

    // A visible window keeps its place.
    subs[4]->move(10, 20);
    shell->showSubWindow(1, shell->tongxinWindow);
    QCOMPARE(subs[4]->pos(), QPoint(10, 20));

    // Hidden again, it is placed anew, from the shell's current size.
    shell->showSubWindow(0, shell->tongxinWindow);
    // Mode 0 has to hide the window along with its frame. Being hidden is what makes the next show
    // place it again.
    QVERIFY(subs[4]->isHidden() && shell->tongxinWindow->isHidden());
    shell->resize(900, 600);
    shell->showSubWindow(1, shell->tongxinWindow);
    // From the new size: 900 / 2 - 150 = 300 and 600 / 2 - 210 = 90. The move to (10, 20) is
    // forgotten.
    QCOMPARE(subs[4]->pos(), QPoint(300, 90));
}

void TestShell::showRestoresMinimisedAndIgnoresStrangers()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    const auto subs = subWindows(shell);

    shell->showSubWindow(1, shell->oscWindow);
    subs[3]->showMinimized();
    QVERIFY(subs[3]->isMinimized());
    // A minimised frame still counts as visible, so showing it needs a restore and not just a
    // show.
    shell->showSubWindow(1, shell->oscWindow);
    QVERIFY(!subs[3]->isMinimized());
    QVERIFY(subs[3]->isVisible() && shell->oscWindow->isVisible());

    const QList<int> before = visibleSubWindows(shell);
    // A widget that no frame holds. Neither mode may show it, hide it or disturb the frames, and a
    // null pointer must be borne as well.
    QWidget stranger;
    shell->showSubWindow(1, &stranger);
    shell->showSubWindow(0, &stranger);
    shell->showSubWindow(1, nullptr);
    QVERIFY(!stranger.isVisible());
    // Modes other than 0 and 1 do nothing.
    shell->showSubWindow(2, shell->oscWindow);
    shell->showSubWindow(-1, shell->helpWindow);
    QCOMPARE(visibleSubWindows(shell), before);
    // A stranger comes back as itself and not as null, so a caller cannot take a non-null result
    // as proof that a frame was found.
    QCOMPARE(shell->findSubWindow(&stranger), &stranger);
    QCOMPARE(shell->findSubWindow(shell->helpWindow), subs[5]);
}

void TestShell::indexHelpersIgnoreBadIndexes()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    const auto subs = subWindows(shell);

    // The index comes last, after x and y; the icon setter also takes it last.
    shell->moveSubWindow(7, 8, 2);
    QCOMPARE(shell->subWindowGeometry(2), subs[2]->geometry());
    QCOMPARE(subs[2]->pos(), QPoint(7, 8));
    shell->setSubWindowIcon(QStringLiteral("://images2/警告1.png"), 2);
    QVERIFY(sameIcon(subs[2]->windowIcon(), "://images2/警告1.png"));

    // Recorded after the valid move, so that any difference found below comes from the bad
    // indexes.
    QList<QRect> geometries;
    for (QMdiSubWindow *sub : subs)
        geometries << sub->geometry();
    // One below the first index, the first one past the last (17 frames run from 0 to 16) and one
    // far outside.
    for (int bad : { -1, 17, 1000 }) {
        QCOMPARE(shell->subWindowGeometry(bad), QRect());
        QCOMPARE(shell->subWindow(bad), static_cast<QMdiSubWindow *>(nullptr));
        shell->moveSubWindow(1, 1, bad);
        shell->setSubWindowIcon(QStringLiteral("://images2/警告1.png"), bad);
    }
    for (int i = 0; i < subs.size(); ++i)
        QCOMPARE(subs[i]->geometry(), geometries[i]);

    // The scope forwarders reach the oscilloscope.
    OSC_MAIN *osc = shell->oscWindow;
    // Channels count from 1 in the forwarders and from 0 in the scope's own lists, so combo 2 and
    // curve 2 belong to channel 3.
    osc->channelSignalCombos[2]->setCurrentIndex(4);
    for (int i = 0; i < 5; ++i)
        shell->mainWindow1->scopeSamples.channel(3)->append(i, 10 * i);
    shell->scopeDrawChannel(3);
    // The five points appended above, (0, 0) to (4, 40), have arrived in the curve.
    QCOMPARE(int(osc->m_plot->curve(2)->dataSize()), 5);
    QVERIFY(shell->scopeChannelSelected(3));
    // Channel 2 was given no signal, so the answer depends on the channel and is not simply true.
    QVERIFY(!shell->scopeChannelSelected(2));
    // Handing data to a curve does not yet ask for a repaint. Only scopeReplot() starts the timer,
    // so several channels can be drawn before one repaint.
    QVERIFY(!osc->m_replotTimer->isActive());
    shell->scopeReplot();
    QVERIFY(osc->m_replotTimer->isActive());
}

void TestShell::noticeOfEachKind_data()
{
    // The number showNoticeForm() takes as its second argument; it selects the icon.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::newRow("error") << 0 << "://images2/错误1.png";
    QTest::newRow("warning") << 1 << "://images2/警告1.png";
    QTest::newRow("information") << 2 << "://images2/提示1.png";
}

void TestShell::noticeOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, icon);
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    QMdiSubWindow *sub = shell->subWindow(NoticeIndex);
    QVERIFY(sub->isHidden());

    shell->showNoticeForm(1, kind, QStringLiteral("warning"),
        QStringLiteral("Currently reading parameter table, \nplease try again later!"));
    QVERIFY(sub->isVisible() && shell->popInforForm->isVisible());
    QCOMPARE(sub->windowTitle(), QStringLiteral("warning"));
    QVERIFY(sameIcon(sub->windowIcon(), icon));
    // Placed from the shell's size: 1100 / 2 - 150 = 400 across and 780 / 4 = 195 down.
    QCOMPARE(sub->pos(), QPoint(400, 195));
    QCOMPARE(shell->popInforForm->findChild<QLabel *>("label")->text(),
        QStringLiteral("Currently reading parameter table, \nplease try again later!"));
    QVERIFY(shell->popInforForm->timer->isActive());
    // Its own button closes it, frame or no frame.
    auto *ok = shell->popInforForm->findChild<QPushButton *>("okButton");
    QVERIFY(ok && ok->isVisible());
    // The form has a fixed size, so a button outside its rectangle could not be reached at all.
    QVERIFY(shell->popInforForm->rect().contains(ok->geometry()));
    ok->click();
    QVERIFY(sub->isHidden());
    // The timer runs only while the notice is open. It has to stop on every way of closing it,
    // here the form's own button.
    QVERIFY(!shell->popInforForm->timer->isActive());
    // The click has closed the notice, so it is opened once more with the row's kind before an
    // unknown one is tried.
    shell->showNoticeForm(1, kind, QStringLiteral("warning"), QStringLiteral("again"));

    // An unknown kind keeps the icon.
    shell->showNoticeForm(1, 7, QStringLiteral("other"), QStringLiteral("text"));
    QVERIFY(sameIcon(sub->windowIcon(), icon));
    QCOMPARE(sub->windowTitle(), QStringLiteral("other"));
}

void TestShell::noticeGrowsWithItsText()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    QMdiSubWindow *sub = shell->subWindow(NoticeIndex);
    PoPInforForm *form = shell->popInforForm;
    auto *label = form->findChild<QLabel *>("label");

    shell->showNoticeForm(1, 0, QStringLiteral("error"), QStringLiteral("short"));
    // Kept as the measure for the longer text, which has to exceed it in both directions.
    const QSize shortSize = sub->size();
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QVERIFY(form->rect().contains(label->geometry()));

    // 120 characters without a break force the width up, and the two line breaks force the height
    // up.
    shell->showNoticeForm(1, 0, QStringLiteral("error"),
        QString(120, QLatin1Char('x')) + QStringLiteral("\nsecond line\nthird line"));
    // The size is still fixed after growing, so each notice sets it anew and the limits of the
    // previous one must not hold it back.
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QVERIFY(sub->width() > shortSize.width());
    QVERIFY(sub->height() > shortSize.height());
    // A label narrower than its size hint would cut the text off, even with the label itself
    // inside the form.
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(form->rect().contains(label->geometry()));
}

void TestShell::noticeKeepsItsPlaceAndState()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    QMdiSubWindow *sub = shell->subWindow(NoticeIndex);
    shell->showNoticeForm(1, 1, QStringLiteral("warning"), QStringLiteral("moved away"));

    sub->move(0, 0);
    // The window is put back from the event loop and not within move(), hence the wait.
    QTRY_COMPARE(sub->pos(), QPoint(400, 195));

    sub->showMinimized();
    // Minimising is undone in the same way, so an open notice cannot be tucked away unread.
    QTRY_VERIFY(!sub->isMinimized());
    QVERIFY(sub->isVisible());

    // It follows the shell's size.
    shell->resize(900, 600);
    // 900 / 2 - 150 = 300 and 600 / 4 = 150, reached without another call of showNoticeForm().
    QTRY_COMPARE(sub->pos(), QPoint(300, 150));
}

void TestShell::noticeModeZeroStaysHidden()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    QMdiSubWindow *sub = shell->subWindow(NoticeIndex);
    // Opened first, so that mode 0 has a visible window and a running timer to end.
    shell->showNoticeForm(1, 0, QStringLiteral("error"), QStringLiteral("shown"));
    QVERIFY(sub->isVisible());

    shell->showNoticeForm(0, 2, QStringLiteral("Tips"), QStringLiteral("hidden"));
    QVERIFY(sub->isHidden());
    QVERIFY(!shell->popInforForm->timer->isActive());
    // Title, text and icon are still taken.
    QCOMPARE(sub->windowTitle(), QStringLiteral("Tips"));
    QVERIFY(sameIcon(sub->windowIcon(), "://images2/提示1.png"));
    // Being hidden right after the call proves little, as a late tick could bring the window back.
    // The wait gives it time to do so.
    QTest::qWait(350);
    QVERIFY(sub->isHidden());

    // Closed by its title-bar button it stays closed too.
    shell->showNoticeForm(1, 0, QStringLiteral("error"), QStringLiteral("again"));
    QVERIFY(sub->isVisible());
    // This way out does not pass through showNoticeForm(), so the timer has to be stopped by the
    // close itself.
    sub->close();
    QVERIFY(sub->isHidden());
    QVERIFY(!shell->popInforForm->timer->isActive());
    QTest::qWait(350);
    QVERIFY(sub->isHidden());
}

void TestShell::programNoticesReachTheNoticeWindow()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    QMdiSubWindow *sub = shell->subWindow(NoticeIndex);
    MainWindow *hub = shell->mainWindow1->paraTableWindow;

    // With a recording seam the notice is recorded and the window stays shut.
    QCOMPARE(linkguards::checkLink(*hub), -1);
    // The started shell has no working link, so the guard answers -1 and raises one notice. The
    // recorder takes that notice in place of the window.
    QCOMPARE(s.seam->ofKind(RecordingSeam::Kind::Notice).size(), 1);
    QVERIFY(sub->isHidden());

    // The program's own seam routes notices to the notice window.
    s.seam.reset();
    // The same guard gives the same answer with the recorder destroyed; only the way the notice
    // takes has changed.
    QCOMPARE(linkguards::checkLink(*hub), -1);
    QVERIFY(sub->isVisible());
    QCOMPARE(sub->windowTitle(), QStringLiteral("error"));
    QVERIFY(sameIcon(sub->windowIcon(), "://images2/错误1.png"));
    QCOMPARE(shell->popInforForm->findChild<QLabel *>("label")->text(),
        QStringLiteral("The current communication is abnormal!"));

    // A direct call through the dialogs layer shows that the route serves every notice and not
    // just those of the link guard. The enumerator must arrive as the matching icon.
    dialogs::notice(NoticeKind::Information, QStringLiteral("Tips"), QStringLiteral("saved"));
    QCOMPARE(sub->windowTitle(), QStringLiteral("Tips"));
    QVERIFY(sameIcon(sub->windowIcon(), "://images2/提示1.png"));
    // Closes the notice again, which also stops its timer before the shell is destroyed.
    shell->showNoticeForm(0, 2, QString(), QString());
}

void TestShell::titleBarCloseHidesEveryWindow()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    const auto subs = subWindows(shell);
    for (int i = 0; i < subs.size(); ++i) {
        // All windows run in one loop without data rows, so the failure message has to name the
        // index.
        const QByteArray which = "sub-window " + QByteArray::number(i);
        // A QPointer turns null when its object is deleted. Plain pointers would dangle and the
        // check after the close could not tell.
        QPointer<QMdiSubWindow> sub = subs[i];
        QPointer<QWidget> window = sub->widget();
        shell->showSubWindow(1, window);
        QVERIFY2(sub->isVisible() && window->isVisible(), which);

        sub->close(); // what the title-bar button does
        // deleteLater() takes effect only when its event is delivered. Forcing delivery here
        // brings any deletion set off by the close forward to before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(sub && window, which);
        QVERIFY2(sub->isHidden(), which);
        // The window must also still sit in its frame, or the next show would bring up an empty
        // one.
        QCOMPARE(sub->widget(), window.data());

        shell->showSubWindow(1, window);
        QVERIFY2(sub->isVisible() && window->isVisible(), which);
    }
    // Closing and showing all of them has neither removed a frame nor added one.
    QCOMPARE(subWindows(shell).size(), 17);
}

void TestShell::exitQuestionShownOnceAndCancelKeepsRunning()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    // The dialog belongs to the shell and exists, hidden, before anyone asks to leave.
    ExitDialog *exit = shell->exitDialog;
    QCOMPARE(exit->windowTitle(), QStringLiteral("Tips"));
    QCOMPARE(exit->findChild<QLabel *>("label_2")->text(),
        QStringLiteral("Before exiting, please check whether \nthe corresponding data is "
                       "recorded or saved in EEPROM."));
    QVERIFY(exit->findChild<QLabel *>("label")->isHidden());
    auto *ok = exit->findChild<QPushButton *>("pushButton");
    auto *cancel = exit->findChild<QPushButton *>("pushButton_2");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(exit->isHidden());

    // close() returns false because the shell refuses the event and shows the question instead. It
    // does not wait for an answer, so a second close can arrive while the question is open.
    QVERIFY(!shell->close());
    QVERIFY(!shell->close());
    QVERIFY(shell->isVisible());
    QVERIFY(exit->isVisible());
    // The second close reused the open dialog; a new one for each attempt would count 2 here.
    QCOMPARE(shell->findChildren<ExitDialog *>().size(), 1);
    // The flag stays false as long as OK has not been pressed; showing the question must not set
    // it.
    QVERIFY(!exit->exitConfirmed);

    cancel->click();
    QVERIFY(exit->isHidden());
    QVERIFY(shell->isVisible());
    QVERIFY(!exit->exitConfirmed);

    // Asked again; its own close button keeps the program as well.
    QVERIFY(!shell->close());
    QVERIFY(exit->isVisible());
    // The dialog's close button counts as Cancel: nothing is confirmed, and shell and monitor stay
    // on screen.
    exit->close();
    QVERIFY(!exit->exitConfirmed);
    QVERIFY(shell->isVisible());
    QVERIFY(shell->mainWindow1->isVisible());
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
