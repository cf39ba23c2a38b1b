#pragma once

// The commissioning engineer's stories, run against the whole program: each
// test function is one story, from the start of the program (family, link,
// automatic table read) to what the drive holds and what the windows show.
// Every tst_*.cpp of this folder runs all of them on one link, with or
// without the fault load (see SCENARIO_MAIN); a new story is one more slot
// here.

#include "app/downloadtipsdialog.h"
#include "app/exitdialog.h"
#include "app/versioninfordialog.h"
#include "app/informationdialog.h"
#include "app/mainmainwindow.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "table/cellmarks.h"
#include "paramtable/downloadhelpers.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "table/valueconversions.h"
#include "support/scenariofixture.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardtestdialog.h"
#include "wizard/wizardmainwindow.h"

// ui_mainwindow1.h: included by each tst_*.cpp, where the form compiler
// looks for it.

#include <QAbstractSpinBox>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

class Stories : public QObject
{
    Q_OBJECT
public:
    Stories(ScenarioLink link, bool faultLoad) : m_link(link), m_faultLoad(faultLoad) { }

private slots:
    void startShowsTheDrive();
    void editedValueReachesTheDriveAndStays();
    void speedFollowsTheSetPoint();
    void unplugDuringTableRead();
    void unplugDuringWrites();
    void restartedDriveAfterSettingsReapplied();
    void quitThroughTheExitQuestion();
    void savedTableDownloadsBack();
    void unplugDuringDownload();
    void switchWindowsFromTheBars();

private:
    // A started program whose automatic table read has completed.
    bool startProgram(Scenario &s);
    QString linkError() const
    {
        return m_link == ScenarioLink::Usb ? QStringLiteral("USB Communication error  ")
                                           : QStringLiteral("Communication timeout!  ");
    }
    // The drive stops answering: silent on the serial line, unplugged from
    // the USB bus.
    void unplug(Scenario &s, bool unplugged)
    {
        if (m_link == ScenarioLink::Usb)
            s.usb()->device(0).present = !unplugged;
        else
            s.sim().setSilent(unplugged);
    }

    ScenarioLink m_link;
    bool m_faultLoad;
};

// The stories fall in two parts, each run by an executable of its own so
// that none runs long: the main road, and the cable pulled and plugged back.
// A new story is one more slot of Stories and one more name here.
enum class StoryPart { Road, Unplug, Download };

inline QStringList storiesOf(StoryPart part)
{
    if (part == StoryPart::Road)
        return { "startShowsTheDrive", "editedValueReachesTheDriveAndStays",
            "speedFollowsTheSetPoint", "quitThroughTheExitQuestion" };
    if (part == StoryPart::Download)
        return { "savedTableDownloadsBack", "unplugDuringDownload", "switchWindowsFromTheBars" };
    return { "unplugDuringTableRead", "unplugDuringWrites",
        "restartedDriveAfterSettingsReapplied" };
}

// Runs one part of the stories on one link, with or without the fault load;
// names given on the command line choose among them as usual.
#define SCENARIO_MAIN(link, faultLoad, part)                                                       \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        Stories stories(link, faultLoad);                                                          \
        QStringList arguments = app.arguments();                                                   \
        if (arguments.size() == 1)                                                                 \
            arguments << storiesOf(part);                                                          \
        return QTest::qExec(&stories, arguments);                                                  \
    }

namespace storyhelp
{

inline qint32 pair(DriveSimFixture &sim, quint16 reg)
{
    return qint32(quint32(sim.reg(reg)) | (quint32(sim.reg(quint16(reg + 1))) << 16));
}

inline QTableView *tableOf(MainWindow *hub)
{
    return hub->findChild<QTableView *>(QStringLiteral("m_tableView"));
}

// The request job has sent everything asked of it.
inline bool requestsDrained(MainWindow *hub)
{
    return hub->requestQueue->isEmpty() && !hub->requestTimer->isActive();
}

// Writable 16-bit rows shown in decimal, in table order.
inline QStringList writableDecimalRows(MainWindow *hub, int count)
{
    QStringList out;
    for (QStandardItemModel *model : hub->groupModels) {
        for (int row = 0; row < model->rowCount() && out.size() < count; ++row) {
            const QString address = model->item(row, 0)->text();
            const quint16 reg = quint16(address.toUInt(nullptr, 16));
            // Not the command registers the drive acts on.
            if (reg < 0x1080 || reg >= 0x1200)
                continue;
            if (model->item(row, valueconv::TypeColumn)->text() == QLatin1String("Uint16")
                && model->item(row, valueconv::AccessColumn)->text() == QStringLiteral("读写")
                && hub->addrToFormat.value(address) == QLatin1String("D"))
                out << address;
        }
    }
    return out;
}

} // namespace storyhelp

inline bool Stories::startProgram(Scenario &s)
{
    return s.startConnectedAndRead();
}

// Start: family, link, green status, the whole table read, live values on
// the monitor.
inline void Stories::startShowsTheDrive()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    MainWindow1 *monitor = s.monitor();
    QVERIFY(s.shell()->isVisible());
    QCOMPARE(hub->linkType, m_link == ScenarioLink::Usb ? 2 : 1);
    QVERIFY(hub->findChild<QLabel *>(QStringLiteral("label_5"))
                ->styleSheet()
                .contains(QStringLiteral("rgb(0,255,0)")));
    QCOMPARE(s.noticeTexts(), QString());
    QCOMPARE(s.firstMismatch(), QString());

    // The monitor shows what the drive measures: block 0 was the last
    // exchange, so the drive still holds what it sent.
    s.stopPolling();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(s.pollBlock0());
        DriveSimFixture &sim = s.sim();
        QCOMPARE(monitor->meters[0]->signedValue, sim.reg(0x1310) / 100.0);
        QCOMPARE(monitor->meters[1]->signedValue, qint16(sim.reg(0x1305)) / 10.0);
        QCOMPARE(monitor->meters[2]->signedValue, double(storyhelp::pair(sim, 0x1306)));
        QCOMPARE(monitor->meters[3]->signedValue, double(storyhelp::pair(sim, 0x1308)));
        QCOMPARE(monitor->ui->lineEdit_2->text(), QString::number(qint16(sim.reg(0x130D))));
        QCOMPARE(monitor->ui->lineEdit->text(), QString::number(qint16(sim.reg(0x130F))));
        QCOMPARE(
            hub->valueText(QStringLiteral("1306")), QString::number(storyhelp::pair(sim, 0x1306)));
    }
    QVERIFY(monitor->meters[0]->signedValue > 0); // the bus is charged
    QCOMPARE(monitor->windowTitle(),
        QStringLiteral("monitor    ------->> Successfully connected to the drive"));
    QCOMPARE(s.noticeTexts(), QString());
}

// Edit a value in the table with its editor, Enter: the drive has it; save
// to EEPROM; read the table again: the value is still there.
inline void Stories::editedValueReachesTheDriveAndStays()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    s.shell()->showSubWindow(1, hub);
    QVERIFY(QTest::qWaitForWindowExposed(hub));

    // Group 3 of the shipped table holds 1080 (Uint16, decimal).
    const QTreeView *tree = hub->findChild<QTreeView *>(QStringLiteral("m_treeView"));
    hub->on_m_treeView_clicked(tree->model()->index(3, 0));
    const int row = hub->rowOf(QStringLiteral("1080"));
    QVERIFY(row >= 0);
    const quint16 typed = s.sim().reg(0x1080) == 1234 ? 1235 : 1234;
    QTableView *view = storyhelp::tableOf(hub);
    const QModelIndex index = view->model()->index(row, 2);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QWidget *editor = view->indexWidget(index);
    QVERIFY(editor);
    if (auto *box = qobject_cast<QAbstractSpinBox *>(editor))
        box->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    QTest::keyClicks(editor, QString::number(typed));
    QTest::keyClick(editor, Qt::Key_Enter);

    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
    QCOMPARE(s.noticeTexts(), QString());
    QCOMPARE(s.sim().reg(0x1080), typed);
    QCOMPARE(hub->valueText(QStringLiteral("1080")), QString::number(typed));

    // The table's EEPROM action, answered YES.
    s.seam->choiceAnswers << 0;
    hub->eepromAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(storyhelp::requestsDrained(hub), 30000);
    QCOMPARE(s.noticeTexts(), QStringLiteral("Save EEPROM data?"));
    QVERIFY(s.sim().eepromSaves() >= 1);
    QCOMPARE(hub->informationDialog->labels.value(0)->text(), QStringLiteral("保存EEPROM成功！"));

    // Meanwhile the drive's keypad changed another parameter: the read shows
    // both.
    const QStringList rows = storyhelp::writableDecimalRows(hub, 3);
    QCOMPARE(rows.size(), 3);
    const QString other = rows.last();
    const quint16 otherReg = quint16(other.toUInt(nullptr, 16));
    const quint16 otherValue = quint16(s.sim().reg(otherReg) + 7);
    s.sim().setReg(otherReg, otherValue);
    hub->readAction->trigger();
    QVERIFY(s.waitForTableRead());
    QCOMPARE(hub->valueText(QStringLiteral("1080")), QString::number(typed));
    QCOMPARE(hub->valueText(other), QString::number(otherValue));
    QCOMPARE(s.sim().reg(0x1080), typed);
    QCOMPARE(s.firstMismatch(), QString());
    QCOMPARE(s.noticeTexts(), QStringLiteral("Save EEPROM data?"));
}

// OpenEnable, a speed set-point typed into the monitor's speed box with
// Enter: the speed gauge follows the drive's speed; CloseEnable: it coasts
// down.
inline void Stories::speedFollowsTheSetPoint()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    MainWindow1 *monitor = s.monitor();
    DriveSimFixture &sim = s.sim();

    monitor->ui->pushButton_3->click(); // OpenEnable
    QTRY_VERIFY_WITH_TIMEOUT(storyhelp::requestsDrained(hub), 20000);
    QCOMPARE(sim.reg(0x1000), quint16(10));

    QSpinBox *speed = monitor->setValueBoxes[1];
    QVERIFY(speed);
    speed->clear();
    QTest::keyClicks(speed, QStringLiteral("1500"));
    QTest::keyClick(speed, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(storyhelp::requestsDrained(hub), 20000);
    QCOMPARE(storyhelp::pair(sim, 0x1002), 1500);
    QCOMPARE(s.noticeTexts(), QString());

    // Each gauge value is the drive's speed at that poll, rising to 1500.
    s.stopPolling();
    double last = -1;
    int polls = 0;
    while (last < 1450 && polls++ < 80) {
        QVERIFY(s.pollBlock0());
        const double shown = monitor->meters[2]->signedValue;
        QCOMPARE(shown, double(storyhelp::pair(sim, 0x1306)));
        QVERIFY2(shown >= last, qPrintable(QStringLiteral("%1 after %2").arg(shown).arg(last)));
        last = shown;
    }
    QVERIFY2(last >= 1450, qPrintable(QString::number(last)));
    QVERIFY(last <= 1500);

    monitor->ui->pushButton_4->click(); // CloseEnable
    QTRY_VERIFY_WITH_TIMEOUT(storyhelp::requestsDrained(hub), 20000);
    QCOMPARE(sim.reg(0x1000), quint16(1));
    polls = 0;
    while (last > 0 && polls++ < 80) {
        QVERIFY(s.pollBlock0());
        const double shown = monitor->meters[2]->signedValue;
        QCOMPARE(shown, double(storyhelp::pair(sim, 0x1306)));
        QVERIFY(shown <= last);
        last = shown;
    }
    QCOMPARE(last, 0.0);
    QCOMPARE(s.noticeTexts(), QString());
}

// The cable is pulled in the middle of a table read: the read ends without
// a success, the status turns red; plugged back in, the status turns green
// and the whole table is read again.
inline void Stories::unplugDuringTableRead()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    InitReadTableWindow *progress = s.monitor()->initReadTableWindow;

    hub->readAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(hub->progressCount > 20, 20000);
    unplug(s, true);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingTable, 30000);
    QCOMPARE(progress->buttons.value(0)->text(), QStringLiteral("Read interrupted"));
    QVERIFY(progress->windowTitle() != QStringLiteral("Update Parameter Table OK!"));
    QCOMPARE(s.notices().value(0).text, linkError());
    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error")));
    // The status turned red with the count that refuses actions; the poll
    // takes the link for down one failed tick later.
    QTRY_VERIFY_WITH_TIMEOUT(!hub->linkOk, 10000);
    // While it is down every drive action is refused.
    QTRY_VERIFY_WITH_TIMEOUT(s.monitor()->tableReadRequest == 2, 20000);
    QVERIFY(hub->linkFailureCount > 9);
    for (const RecordingSeam::Entry &e : s.notices())
        QVERIFY2(!e.text.contains(QStringLiteral("OK")) && !e.text.contains(QStringLiteral("成功")),
            qPrintable(e.text));

    s.seam->clear();
    unplug(s, false);
    QVERIFY(s.waitForStatus(QStringLiteral("Normal communication")));
    QVERIFY(s.waitForTableRead());
    QCOMPARE(s.firstMismatch(), QString());
    QCOMPARE(s.noticeTexts(), QString());
}

// The cable is pulled while queued writes go out: every write the program
// reported as done is in the drive, every other one is back to its old text
// in the table, and the user is told once.
inline void Stories::unplugDuringWrites()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    const QStringList rows = storyhelp::writableDecimalRows(hub, 4);
    QCOMPARE(rows.size(), 4);
    QMap<QString, quint16> before;
    for (const QString &address : rows)
        before[address] = s.sim().reg(quint16(address.toUInt(nullptr, 16)));
    QMap<int, bool> finished;
    QList<bool> drained;
    QObject context;
    QObject::connect(
        hub->writeQueue, &SingleWriteQueue::writeFinished, &context, [&](int id, bool ok) {
            finished.insert(id, ok);
            if (finished.size() == 1)
                unplug(s, true); // right after the first acknowledgement
        });
    QObject::connect(hub->writeQueue, &SingleWriteQueue::drained, &context,
        [&](bool allOk) { drained << allOk; });

    for (const QString &address : rows)
        hub->wizardWindow->writeParaByAddress(address, QString::number(before[address] + 100));
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 30000);
    QCOMPARE(finished.size(), 4);
    // The first write went out at once, alone; the sequence behind it ends
    // without success.
    QVERIFY(!drained.isEmpty());
    QCOMPARE(drained.last(), false);
    const QList<int> order = finished.keys();
    QCOMPARE(finished.value(order.value(0)), true);
    int done = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString &address = rows[i];
        const quint16 reg = quint16(address.toUInt(nullptr, 16));
        const bool ok = finished.value(order[i]);
        done += ok;
        const quint16 expected = ok ? quint16(before[address] + 100) : before[address];
        QCOMPARE(s.sim().reg(reg), expected);
        // The write on the line when the cable went may have landed for all
        // the program knows: its cell has no value until it is read back.
        if (!ok && cellmarks::isValueUnknown(hub->valueItem(address)))
            continue;
        QCOMPARE(hub->valueText(address), QString::number(expected));
    }
    QVERIFY(done < 4);
    const QList<RecordingSeam::Entry> told = s.notices();
    int linkErrors = 0;
    for (const RecordingSeam::Entry &e : told)
        linkErrors += e.text == linkError();
    QCOMPARE(linkErrors, 1);

    // Back in: green, and the table read again holds the drive's values.
    QTRY_VERIFY_WITH_TIMEOUT(s.monitor()->tableReadRequest == 2, 20000);
    unplug(s, false);
    QVERIFY(s.waitForStatus(QStringLiteral("Normal communication")));
    QVERIFY(s.waitForTableRead());
    QCOMPARE(s.firstMismatch(), QString());
}

// The drive is switched off in the middle of a table read and a new one
// comes up on the same port name; the user applies the serial settings
// again (the port is opened once) and the table is read again.
inline void Stories::restartedDriveAfterSettingsReapplied()
{
    if (m_link != ScenarioLink::Serial)
        QSKIP("the port and its settings are the serial line's");
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();

    hub->readAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(hub->progressCount > 20, 20000);
    s.stopDrive();
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingTable, 30000);
    QCOMPARE(s.monitor()->initReadTableWindow->buttons.value(0)->text(),
        QStringLiteral("Read interrupted"));
    QCOMPARE(s.notices().value(0).text, linkError());
    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error")));
    QTRY_VERIFY_WITH_TIMEOUT(s.monitor()->tableReadRequest == 2, 20000);

    QVERIFY2(s.restartDrive(), qPrintable(s.errorString()));
    s.sim().setReg(0x1080, 4321); // the new drive's own value
    s.seam->clear();
    s.reapplySerialSettings();
    QVERIFY(s.waitForStatus(QStringLiteral("Normal communication")));
    QVERIFY(s.waitForTableRead());
    QCOMPARE(hub->valueText(QStringLiteral("1080")), QStringLiteral("4321"));
    QCOMPARE(s.firstMismatch(), QString());
    QCOMPARE(s.noticeTexts(), QString());
}

// Quit: the exit question first; Cancel keeps the program, OK closes it.
inline void Stories::quitThroughTheExitQuestion()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainMainWindow *shell = s.shell();
    ExitDialog *exit = shell->exitDialog;

    shell->close();
    QVERIFY(exit->isVisible());
    QVERIFY(shell->isVisible());
    QTest::mouseClick(
        exit->findChild<QPushButton *>(QStringLiteral("pushButton_2")), Qt::LeftButton);
    QVERIFY(!exit->isVisible());
    QVERIFY(shell->isVisible());

    shell->close();
    QVERIFY(exit->isVisible());
    QTest::mouseClick(exit->findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
    QVERIFY(exit->exitConfirmed);
    QVERIFY(!shell->isVisible());
    QVERIFY(!s.monitor()->isVisible());
    QVERIFY(!s.hub()->isVisible());
    QCOMPARE(s.noticeTexts(), QString());
}

namespace storyhelp
{

// The shell's tool-bar action with this text, or the entry of a menu given
// as "menu title/entry text".
inline QAction *shellAction(MainMainWindow *shell, const QString &path)
{
    const int slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        for (QAction *a : shell->findChildren<QAction *>())
            if (a->text() == path)
                return a;
        return nullptr;
    }
    for (QAction *menuAction : shell->menuBar()->actions())
        if (QMenu *menu = menuAction->menu(); menu && menu->title() == path.left(slash))
            for (QAction *a : menu->actions())
                if (a->text() == path.mid(slash + 1))
                    return a;
    return nullptr;
}

} // namespace storyhelp

// Save the table to a workbook, let the drive's values drift, download the
// workbook: the drive holds the saved values again, and the program says so
// (then asks about the EEPROM).
inline void Stories::savedTableDownloadsBack()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    const QStringList rows = storyhelp::writableDecimalRows(hub, 5);
    QCOMPARE(rows.size(), 5);
    QMap<QString, quint16> saved;
    for (const QString &address : rows)
        saved[address] = quint16(hub->valueText(address).toUInt());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("commissioned.xlsx"));
    s.seam->fileAnswers.enqueue(path);
    hub->saveAction->trigger();
    QCOMPARE(s.seam->last()->text, QStringLiteral("Table data saved successfully!"));
    for (const QString &address : rows)
        s.sim().setReg(quint16(address.toUInt(nullptr, 16)), quint16(saved[address] + 7));

    s.seam->clear();
    s.seam->choiceAnswers.enqueue(1); // the EEPROM question after it: NO
    QVERIFY(downloadtest::startDownload(hub, *s.seam, path, 0));
    QTRY_VERIFY_WITH_TIMEOUT(!hub->downloadingTable && !hub->transferTimer->isActive(), 180000);
    QCOMPARE(downloadtest::successBoxes(*s.seam), 1);
    QCOMPARE(downloadtest::eepromQuestions(*s.seam), 1);
    for (const QString &address : rows)
        QCOMPARE(s.sim().reg(quint16(address.toUInt(nullptr, 16))), saved[address]);
    for (const RecordingSeam::Entry &e : s.notices()) {
        if (e.kind == RecordingSeam::Kind::OpenFile || e.kind == RecordingSeam::Kind::Dialog)
            continue; // the file question and the options dialog
        QVERIFY2(e.text == downloadtest::SuccessText || e.text == QStringLiteral("Save EEPROM data?"),
            qPrintable(e.text));
    }
}

// The cable is pulled in the middle of a download: it stops with the link
// error and says how many rows reached the drive, never success; plugged
// back in, the status turns green and the table is read again.
inline void Stories::unplugDuringDownload()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.xlsx"));
    s.seam->fileAnswers.enqueue(path);
    hub->saveAction->trigger();

    s.seam->clear();
    QVERIFY(downloadtest::startDownload(hub, *s.seam, path, 0));
    QTRY_VERIFY_WITH_TIMEOUT(hub->downloadRowIndex > 20, 30000);
    unplug(s, true);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->downloadingTable && !hub->transferTimer->isActive(), 30000);
    QCOMPARE(downloadtest::successBoxes(*s.seam), 0);
    QCOMPARE(downloadtest::eepromQuestions(*s.seam), 0);
    const QString told = s.noticeTexts();
    QVERIFY2(told.contains(linkError()), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("The download was stopped: ")), qPrintable(told));

    s.seam->clear();
    QTRY_VERIFY_WITH_TIMEOUT(s.monitor()->tableReadRequest == 2, 20000);
    unplug(s, false);
    QVERIFY(s.waitForStatus(QStringLiteral("Normal communication")));
    QVERIFY(s.waitForTableRead());
    QCOMPARE(s.firstMismatch(), QString());
}

// The tool windows come up from the tool bar and the menus, each in its
// sub-window, while the link stays healthy.
inline void Stories::switchWindowsFromTheBars()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainMainWindow *shell = s.shell();
    const QList<QMdiSubWindow *> subs = shell->mdiArea->subWindowList(QMdiArea::CreationOrder);
    const struct {
        const char *entry;
        int index;
    } entries[] = {
        { "&Parameter", ParameterTableIndex },
        { "&Alarm", AlarmIndex },
        { "&Oscilloscope", OscilloscopeIndex },
        { "&Monitor", MonitorIndex },
    };
    for (const auto &e : entries) {
        QAction *action = storyhelp::shellAction(shell, QString::fromUtf8(e.entry));
        QVERIFY2(action && action->isVisible(), e.entry);
        action->trigger();
        QVERIFY2(subs[e.index]->isVisible(), e.entry);
    }
    QAction *version
        = storyhelp::shellAction(shell, QStringLiteral("Help(H)/Drive version information"));
    QVERIFY(version);
    version->trigger();
    QVERIFY(s.hub()->versionInfoDialog->isVisible());
    // The table's own "Read" from its tool bar, with the windows switched.
    s.hub()->readAction->trigger();
    QVERIFY(s.waitForTableRead());
    QCOMPARE(s.firstMismatch(), QString());
    QVERIFY(s.waitForStatus(QStringLiteral("Normal communication")));
    QCOMPARE(s.noticeTexts(), QString());
}
