// The monitor's "Op Mode" button and DI/DO action: the operation-mode and
// DI/DO dialogs opened loaded from the parameter table, and nothing sent
// while the link is down.
#include "app/shellfixture.h"

#include "drivefunctions/drivefunctionplaceholders.h"
#include "monitor/hubrules.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "support/recordingseam.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace
{

// Goes through the parameter table's own model and row, so the address has to exist in the hub.
// Tests that drop an address write its text first.
void setValue(MainWindow *hub, const QString &address, const QString &text)
{
    paramcells::setRowValueText(hub->modelOf(address), hub->rowOf(address), text);
}

// Both refusal tests compare this text exactly, so a change of wording in the notice has to be
// made here as well.
const QString refused = QStringLiteral("The current communication is abnormal!");

// The mode and direction the operation-mode dialog shows: the checked radio
// (-1 none) and 1 CW, 0 CCW, -1 neither box.
QPair<int, int> shownMode(const operationModeDialog *dialog)
{
    int mode = -1;
    // The first button's name has no suffix and the others count from 2: i = 0 is radioButton, i =
    // 1 is radioButton_2, i = 7 is radioButton_8. findChild returns null for an unknown name and
    // the result is used directly, so these names must match the dialog's form.
    for (int i = 0; i < 8; ++i) {
        const QString name = i == 0 ? QStringLiteral("radioButton")
                                    : QStringLiteral("radioButton_%1").arg(i + 1);
        if (dialog->findChild<QRadioButton *>(name)->isChecked())
            mode = i;
    }
    const bool cw = dialog->findChild<QCheckBox *>(QStringLiteral("checkBox_2"))->isChecked();
    const bool ccw = dialog->findChild<QCheckBox *>(QStringLiteral("checkBox_3"))->isChecked();
    // CW is tested first, so with both boxes checked the result would be 1.
    return qMakePair(mode, cw ? 1 : ccw ? 0 : -1);
}

} // namespace

// Runs each test on a new recording seam and monitor window, with no shell around them. The tests
// that need a sub-window call cleanup() themselves and build a StartedShell instead; from then on
// they use the shell's own monitor, hub and seam, not the members here.
class TestMonitorDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void modeBitsOfTheWord_data();
    void modeBitsOfTheWord();
    void operationModeFromTheTable_data();
    void operationModeFromTheTable();
    void operationModeInDescriptionMode();
    void operationModeWithout100A();
    void operationModeRefusedShowsNothing();
    void diDoLoadedAndRetitled();
    void diDoTwiceKeepsTheTitleTimer();
    void diDoRefusedShowsTheDialogAsItIs();

private:
    // Declared before the monitor, so that implicit destruction, which runs in reverse order, also
    // ends the monitor before the seam.
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    // Borrowed from m_monitor, not owned. It is left dangling after cleanup() until the next
    // init() sets it again.
    MainWindow *m_hub = nullptr;
};

void TestMonitorDialogs::init()
{
    // The seam is in place before the window is built, so messages raised while it is being
    // constructed are recorded too.
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    m_hub = m_monitor->paraTableWindow;
    // A count of 0 stands for a working link. The tests treat 10 and the shell's starting value of
    // 1000 as a link that is down.
    m_hub->linkFailureCount = 0;
}

void TestMonitorDialogs::cleanup()
{
    // Resetting an empty unique_ptr does nothing, so a test may call this early and Qt Test may
    // call it again afterwards.
    m_monitor.reset();
    m_seam.reset();
}

void TestMonitorDialogs::modeBitsOfTheWord_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    // The low three bits give the mode and bit 4 the direction: 0x0012 is 0x10 + 2, hence mode 2
    // and direction 1.
    QTest::newRow("0x0012") << 0x0012u << 2 << 1;
    QTest::newRow("0x0007") << 0x0007u << 7 << 0;
    // Every bit but bit 4 is set. The mode still comes out as 7 and the direction as 0, so the
    // upper bits must be masked away.
    QTest::newRow("0xFFEF") << 0xFFEFu << 7 << 0;
    // Bit 3 lies outside the mode: 0x18 & 7 is 0, while bit 4 still gives direction 1.
    QTest::newRow("0x0018") << 0x0018u << 0 << 1;
}

void TestMonitorDialogs::modeBitsOfTheWord()
{
    QFETCH(uint, word);
    const hubrules::OperationMode mode = hubrules::operationModeOfWord(word);
    QTEST(mode.mode, "mode");
    QTEST(mode.direction, "direction");
}

void TestMonitorDialogs::operationModeFromTheTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    // The table text is hexadecimal. Read as decimal, 12 would be 0x0C and give mode 4 and
    // direction 0 instead of 2 and 1.
    QTest::newRow("0012") << "0012" << 2 << 1;
    QTest::newRow("0007") << "0007" << 7 << 0;
    QTest::newRow("0011") << "0011" << 1 << 1;
}

void TestMonitorDialogs::operationModeFromTheTable()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(int, direction);
    setValue(m_hub, "100A", text);
    // Pressed on the form: the by-name connection of the button.
    bool shownWhenSent = true;
    QSignalSpy spy(m_monitor.get(), &MainWindow1::emitSignal2);
    // The slot runs inside the emission, so it catches the dialog's visibility at the moment of
    // loading. The flag starts as true, which makes the later check fail if the signal never
    // arrives.
    connect(m_monitor.get(), &MainWindow1::emitSignal2, this,
        [&] { shownWhenSent = m_monitor->operationModeDialog->isVisible(); });
    m_monitor->findChild<QPushButton *>(QStringLiteral("pushButton_37"))->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first(), (QVariantList { mode, direction, 0 }));
    QCOMPARE(shownMode(m_monitor->operationModeDialog), qMakePair(mode, direction));
    // Loaded first, then shown.
    QVERIFY(!shownWhenSent);
    QVERIFY(m_monitor->operationModeDialog->isVisible());
    QCOMPARE(m_seam->messageCount(), 0);
}

void TestMonitorDialogs::operationModeInDescriptionMode()
{
    m_hub->descriptionMode = true;
    // In this mode the cells hold descriptions, and the number in front of the colon counts. The
    // mode comes from the row's value and the direction from the separate item 3, giving 2 and 1.
    setValue(m_hub, "100A", QStringLiteral("2: Current loop"));
    m_hub->valueItem("100A", 3)->setText(QStringLiteral("1: CW"));
    m_monitor->on_pushButton_37_clicked();
    QCOMPARE(shownMode(m_monitor->operationModeDialog), qMakePair(2, 1));

    // Text without a number and empty text both read as 0. The dialog still shows 2 and 1 from the
    // first press, so the second load has to overwrite both.
    setValue(m_hub, "100A", QStringLiteral("no number"));
    m_hub->valueItem("100A", 3)->setText(QString());
    m_monitor->on_pushButton_37_clicked();
    QCOMPARE(shownMode(m_monitor->operationModeDialog), qMakePair(0, 0));
}

void TestMonitorDialogs::operationModeWithout100A()
{
    setValue(m_hub, "100A", QStringLiteral("0012"));
    // Taken before the removal. The final size check then shows that looking up the missing
    // address did not insert an empty entry, as operator[] on a non-const Qt map would.
    const int parameters = m_hub->addrToRow.size();
    m_hub->addrToRow.remove(QStringLiteral("100A"));
    m_hub->addrToModel.remove(QStringLiteral("100A"));
    QSignalSpy spy(m_monitor.get(), &MainWindow1::emitSignal2);
    // Covers both ways of reading the table. Each press still emits and loads mode 0 and direction
    // 0, even though the row's text remains 0012.
    for (bool description : { false, true }) {
        m_hub->descriptionMode = description;
        m_monitor->on_pushButton_37_clicked();
    }
    QCOMPARE(spy.size(), 2);
    QCOMPARE(shownMode(m_monitor->operationModeDialog), qMakePair(0, 0));
    QCOMPARE(m_hub->addrToRow.size(), parameters - 1);
}

void TestMonitorDialogs::operationModeRefusedShowsNothing()
{
    m_hub->linkFailureCount = 10;
    setValue(m_hub, "100A", QStringLiteral("0012"));
    QSignalSpy spy(m_monitor.get(), &MainWindow1::emitSignal2);
    m_monitor->on_pushButton_37_clicked();
    QCOMPARE(spy.size(), 0);
    // No radio button or box is checked before the first load, so -1 and -1 prove that the refused
    // press left the dialog untouched.
    QCOMPARE(shownMode(m_monitor->operationModeDialog), qMakePair(-1, -1));
    QVERIFY(m_monitor->operationModeDialog->isHidden());
    QCOMPARE(m_seam->messageCount(), 1);
    QCOMPARE(m_seam->last()->kind, RecordingSeam::Kind::Notice);
    QCOMPARE(m_seam->last()->text, refused);
    // Nothing was queued for the drive either.
    QVERIFY(!m_hub->requestTimer->isActive());
}

void TestMonitorDialogs::diDoLoadedAndRetitled()
{
    // With the shell, so that the dialog's sub-window is shown.
    cleanup();
    StartedShell s;
    // The wait for the title at the end runs the event loop, where this timer could otherwise fire
    // in the middle of the test.
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    MainWindow *hub = monitor->paraTableWindow;
    hub->linkFailureCount = 0;
    DixDoxConfigDialog *dialog = monitor->dixDoxConfigDialog;

    QString functions;
    for (int i = 0; i < 16; ++i) {
        const QString address = QString::number(0x1230 + i, 16).toUpper();
        // Four upper-case digits per channel: i = 0 gives 0001, i = 1 gives 0012 and i = 15 gives
        // 0100. Sixteen of them make the 64 characters checked below.
        const QString value
            = QStringLiteral("%1").arg(i * 17 + 1, 4, 16, QLatin1Char('0')).toUpper();
        setValue(hub, address, value);
        functions += value;
    }
    setValue(hub, "100B", "0001");
    setValue(hub, "100C", "8000");
    QCOMPARE(functions.size(), 64);

    QVERIFY(s->subWindow(DiDoConfigIndex)->isHidden());
    QSignalSpy loaded(monitor, &MainWindow1::emitSignal_to_dixDoxConfig);
    monitor->diDoAction->trigger();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first(), (QVariantList { functions, QStringLiteral("00018000") }));
    // Channel i holds function i * 17 + 1 (bits 0-6) and its level (bit 8).
    for (int i = 0; i < 16; ++i) {
        const QString address = QString::number(0x1230 + i, 16).toUpper();
        const int word = i * 17 + 1;
        // Function numbers above 32 leave the box without a selection. Channel 1 holds 18 and
        // selects 18, channel 2 holds 35 and selects nothing, channel 8 holds 137 and selects 9
        // because bit 7 is masked off. Channel 15 holds 256, which is function 0 and the one word
        // with level 1.
        QCOMPARE(dialog->functionCombos.value(address)->currentIndex(),
            (word & 0x7F) <= 32 ? (word & 0x7F) : -1);
        QCOMPARE(dialog->levelCombos.value(address)->currentIndex(), (word >> 8) & 1);
    }
    QVERIFY(dialog->findChild<QCheckBox *>("checkBox")->isChecked());
    QVERIFY(dialog->findChild<QCheckBox *>("checkBox_29")->isChecked());
    QVERIFY(s->subWindow(DiDoConfigIndex)->isVisible());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(),
        QStringLiteral("DI/DO configuration") + QString(50, ' ') + "Refresh success");
    QVERIFY(dialog->titleTimer->isActive());
    QCOMPARE(s.seam->messageCount(), 0);

    // The title timer gives the plain title back.
    QTRY_COMPARE(dialog->windowTitle(), QStringLiteral("DI/DO configuration"));
    QVERIFY(!dialog->titleTimer->isActive());
}

void TestMonitorDialogs::diDoTwiceKeepsTheTitleTimer()
{
    DixDoxConfigDialog *dialog = m_monitor->dixDoxConfigDialog;
    QSignalSpy loaded(m_monitor.get(), &MainWindow1::emitSignal_to_dixDoxConfig);
    m_monitor->on_pushButton_36_clicked();
    const int id = dialog->titleTimer->timerId();
    // The plain title is put back by hand, so the check below passes only if the second press
    // writes the refresh text again.
    dialog->setWindowTitle(QStringLiteral("DI/DO configuration"));
    m_monitor->on_pushButton_36_clicked();
    // Starting a running QTimer again would kill it and register a new one, so an unchanged id
    // shows that the first countdown goes on.
    QCOMPARE(dialog->titleTimer->timerId(), id);
    QVERIFY(dialog->windowTitle().endsWith(QStringLiteral("Refresh success")));
    QCOMPARE(loaded.size(), 2);
}

void TestMonitorDialogs::diDoRefusedShowsTheDialogAsItIs()
{
    cleanup();
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    MainWindow *hub = monitor->paraTableWindow;
    DixDoxConfigDialog *dialog = monitor->dixDoxConfigDialog;
    // Drops whatever was recorded while the shell started, so the notice counted below belongs to
    // the press.
    s.seam->clear();
    QCOMPARE(hub->linkFailureCount, 1000);

    QSignalSpy loaded(monitor, &MainWindow1::emitSignal_to_dixDoxConfig);
    monitor->on_pushButton_36_clicked();
    QCOMPARE(loaded.size(), 0);
    // Unlike the operation-mode dialog, this one is shown even when refused, with nothing loaded,
    // its plain title and no title timer running.
    QVERIFY(s->subWindow(DiDoConfigIndex)->isVisible());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("DI/DO configuration"));
    QVERIFY(!dialog->titleTimer->isActive());
    const QList<RecordingSeam::Entry> notices = s.seam->ofKind(RecordingSeam::Kind::Notice);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().title, QStringLiteral("error"));
    QCOMPARE(notices.first().text, refused);
    // No DI/DO write was started.
    QVERIFY(!hub->diDoTimer->isActive());
}

QTEST_MAIN(TestMonitorDialogs)
#include "tst_monitordialogs.moc"
