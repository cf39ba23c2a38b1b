/*
 * Drives the serial settings dialog through its own widgets and checks what ends up in the
 * dialog's record, in the hub and in the recorded message boxes. A fresh monitor is built before a
 * test function or data row runs; its hub brings the dialog, and both are torn down afterwards.
 * The extra ports, the station address text and the remembered port live outside those windows, so
 * a test that changes them has to leave them reset. Ports added while the dialog exists reach its
 * combo with a click on Refresh. A simulated drive answers where a link must come up.
 */
#include "app/hubwindowset.h"
#include "seam/settings.h"
#include "link/portlist.h"
#include "linkwindows/settingdialog.h"
#include "link/stationaddress.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/drivesimfixture.h"
#include "support/recordingseam.h"

#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>
#include <QPointer>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// The serial settings dialog: its choices and defaults, what "Connect",
// "Close" and "Refresh" do, and the busy refusals.
class TestSettingDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lineParameterChoices_data();
    void lineParameterChoices();
    void formAtConstruction();
    void stationFaReachesTheFrames();
    void closeKeepsTheRecord();
    void refreshListsExtraPortsFirstPortCurrent();
    void portOfferedFirst_data();
    void portOfferedFirst();
    void answeringPortIsRemembered();
    void emptyPortListSaysHowToAddOne();
    void busyRefusals_data();
    void busyRefusals();
    void titleBarCloseClosesTheLinkWindow();
    void enterConnectsWithTheChosenPort();
    void dialogGoesWithItsHub();

private:
    // Searches the dialog's children by object name and gives null when there is none. The callers
    // use the result at once, so a widget renamed in the form has to be renamed here too.
    QComboBox *combo(const char *name) const
    {
        return m_dialog->findChild<QComboBox *>(QString::fromLatin1(name));
    }
    QPushButton *button(const char *name) const
    {
        return m_dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Declared before m_monitor: members are destroyed in reverse order, so the windows go before
    // the recorder even without cleanup().
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    // Both plain pointers are borrowed from the windows under m_monitor. They dangle once
    // cleanup() has reset it, until init() sets them again.
    MainWindow *m_hub = nullptr;
    settingDialog *m_dialog = nullptr;
};

// QtTest calls this before each test function and each of its data rows, so no combo choice,
// record or open port carries over from the one before.
void TestSettingDialog::init()
{
    // Has to come before the windows are built, because the dialog fills its port list and its
    // record while it is constructed.
    serialports::clearExtraPorts();
    // Differs from the "08" the dialog starts with, so a test can tell an untouched text from an
    // applied one.
    stationAddressText = QStringLiteral("01");
    // In place before the windows, so that it can record a box raised at any point of their life.
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    // No automatic table read at the first healthy poll.
    m_monitor->tableReadRequest = 10;
    m_hub = m_monitor->paraTableWindow;
    m_dialog = m_hub->serialSettingsDialog;
}

// Also runs after a failed check, which leaves the test function early. The resets here therefore
// cover a test that stopped before its own.
void TestSettingDialog::cleanup()
{
    // The windows are destroyed while the recorder still exists.
    m_monitor.reset();
    m_seam.reset();
    serialports::clearExtraPorts();
    // An empty optional ends the override and brings the machine's own ports back; an empty list
    // would instead mean a machine with no ports.
    serialports::setSystemPortsForTests(std::nullopt);
}

// "texts" and "data" belong together by position: the third baud rate text, "38400", goes with the
// third number, 38400. "current" is the choice before anyone touches the box.
void TestSettingDialog::lineParameterChoices_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("data");
    QTest::addColumn<QString>("current");
    QTest::newRow("baud rate") << "baudRateBox"
                               << QStringList { "9600", "19200", "38400", "57600", "115200",
                                      "128000", "230400", "256000", "460800" }
                               << QList<int> { 9600, 19200, 38400, 57600, 115200, 128000, 230400,
                                      256000, 460800 }
                               << "57600";
    // The enum values go in as int, because itemData() is read back with toInt() and compared as
    // plain numbers.
    QTest::newRow("data bits") << "dataBitsBox" << QStringList { "8", "7" }
                               << QList<int> { QSerialPort::Data8, QSerialPort::Data7 } << "8";
    QTest::newRow("parity") << "parityBox" << QStringList { "None", "Even", "Odd" }
                            << QList<int> { QSerialPort::NoParity, QSerialPort::EvenParity,
                                   QSerialPort::OddParity }
                            << "None";
    QTest::newRow("stop bits") << "stopBitsBox" << QStringList { "1", "1.5", "2" }
                               << QList<int> { QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                      QSerialPort::TwoStop }
                               << "1";
    QTest::newRow("flow control") << "flowControlBox"
                                  << QStringList { "None", "RTS/CTS", "XON/XOFF" }
                                  << QList<int> { QSerialPort::NoFlowControl,
                                         QSerialPort::HardwareControl,
                                         QSerialPort::SoftwareControl }
                                  << "None";
}

void TestSettingDialog::lineParameterChoices()
{
    QFETCH(QString, box);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, data);
    QFETCH(QString, current);

    QComboBox *c = m_dialog->findChild<QComboBox *>(box);
    QVERIFY(c);
    QStringList shownTexts;
    QList<int> shownData;
    // Collected in index order and compared as whole lists, so a swapped, missing or extra item
    // fails as well as a wrong one.
    for (int i = 0; i < c->count(); ++i) {
        shownTexts << c->itemText(i);
        shownData << c->itemData(i).toInt();
    }
    QCOMPARE(shownTexts, texts);
    QCOMPARE(shownData, data);
    QCOMPARE(c->currentText(), current);
}

// Reads the dialog just as init() leaves it, neither shown nor clicked.
void TestSettingDialog::formAtConstruction()
{
    // The station combo: 01 to FA, "08" chosen; the form's own items are gone.
    QComboBox *station = combo("comboBox");
    QCOMPARE(m_dialog->stationAddressBox, station);
    // Item i shows i + 1 as two hex digits: item 14 is 15 = 0F, item 15 is 16 = 10, and item 249
    // is 250 = FA. The pair 14 and 15 covers the step into the second digit.
    QCOMPARE(station->count(), 250);
    QCOMPARE(station->itemText(0), QStringLiteral("01"));
    QCOMPARE(station->itemText(14), QStringLiteral("0F"));
    QCOMPARE(station->itemText(15), QStringLiteral("10"));
    QCOMPARE(station->itemText(249), QStringLiteral("FA"));
    QCOMPARE(station->currentText(), QStringLiteral("08"));
    // Text typed into the box must not become a new item, or the list of rates would grow with
    // use.
    QCOMPARE(combo("baudRateBox")->insertPolicy(), QComboBox::NoInsert);

    // The record holds the defaults and the first port; nothing is applied.
    const SettingsRecord r = m_dialog->currentSettings();
    // Holds without any port as well: itemText(0) of an empty combo is an empty string, and the
    // record's port name then has to be empty too.
    QCOMPARE(r.portName, combo("serialPortInfoListBox")->itemText(0));
    QCOMPARE(r.baudRate, 57600);
    QCOMPARE(r.baudRateText, QStringLiteral("57600"));
    QCOMPARE(r.dataBits, 8);
    QCOMPARE(r.parity, 0);
    QCOMPARE(r.parityText, QStringLiteral("None"));
    QCOMPARE(r.stopBits, 1);
    QCOMPARE(r.flowControl, 0);
    QCOMPARE(r.flowControlText, QStringLiteral("None"));
    // The hub already starts at 8, the same as the combo, so the untouched "01" from init() is
    // what shows that construction applied nothing.
    QCOMPARE(int(m_hub->serialStationAddress), 8);
    QCOMPARE(stationAddressText, QStringLiteral("01"));

    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Set parameters for connecting to the drive"));
    QCOMPARE(m_dialog->size(), QSize(518, 240));
    QCOMPARE(button("applyButton")->text(), QStringLiteral("Connect"));
    QCOMPARE(button("Cancel")->text(), QStringLiteral("Close"));
    QCOMPARE(button("pushButton_2")->text(), QStringLiteral("Refresh"));
    const QList<std::pair<const char *, const char *>> labels { { "label_7", "Select COM port" },
        { "label", "Drive address" }, { "label_2", "Baud rate" }, { "label_3", "data bit" },
        { "label_4", "parity bit" }, { "label_5", "stop bit" }, { "label_6", "flow control" } };
    for (const auto &[name, text] : labels)
        QCOMPARE(m_dialog->findChild<QLabel *>(name)->text(), QString::fromUtf8(text));
    // isHidden() is asked instead of isVisible(), because the dialog itself is not shown and
    // isVisible() would be false for all its children. isHidden() is true only for those hidden on
    // their own account.
    for (const char *name : { "descriptionLabel", "manufacturerLabel", "serialNumberLabel",
             "locationLabel", "vidLabel", "pidLabel" })
        QVERIFY2(m_dialog->findChild<QLabel *>(name)->isHidden(), name);
    QVERIFY(button("pushButton")->isHidden());
    QCOMPARE(button("pushButton")->text(), QStringLiteral("应用"));
}

// Follows the chosen station from the combo through Connect and the hub into the first byte of the
// frames the drive receives.
void TestSettingDialog::stationFaReachesTheFrames()
{
    drivesim::DriveOptions options;
    // 250 is FA in hex, the last entry of the station combo.
    options.station = 250;
    DriveSimFixture sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    // The simulator's port name is taken after start(), then listed, and Refresh brings it into
    // the combo, where it can be chosen by its text.
    serialports::addExtraPorts({ sim.portName() });
    button("pushButton_2")->click();

    m_dialog->show();
    combo("serialPortInfoListBox")->setCurrentText(sim.portName());
    combo("comboBox")->setCurrentText(QStringLiteral("FA"));
    combo("baudRateBox")->setCurrentText(QStringLiteral("115200"));
    // Any value but 1 will do here: the later check for 1 then proves that Connect set it.
    m_hub->linkType = 2;
    button("applyButton")->click();

    QVERIFY(m_dialog->isHidden());
    QCOMPARE(stationAddressText, QStringLiteral("FA"));
    QCOMPARE(int(m_hub->serialStationAddress), 250);
    QCOMPARE(m_hub->linkType, 1);
    QCOMPARE(m_dialog->currentSettings().portName, sim.portName());
    QCOMPARE(m_dialog->currentSettings().baudRate, 115200);
    QVERIFY(m_hub->serialPort->isOpen());
    QCOMPARE(m_hub->serialPort->baudRate(), 115200);
    QVERIFY(m_hub->pollTimer->isActive());
    QCOMPARE(m_hub->pollTimer->interval(), 100);
    QCOMPARE(m_seam->messageCount(), 0);

    // The poll reaches the drive at station 250 and it answers.
    QTRY_VERIFY_WITH_TIMEOUT(m_hub->linkOk, 5000);
    // Polling ends before the requests are copied, so that the hub starts no new ones while they
    // are checked.
    m_hub->pollTimer->stop();
    const QList<QByteArray> frames = sim.requests();
    QVERIFY(!frames.isEmpty());
    // The byte goes through an unsigned type because char may be signed, and FA would then read as
    // -6 instead of 250.
    for (const QByteArray &frame : frames)
        QCOMPARE(int(std::uint8_t(frame.at(0))), 250);
}

// Connect takes the combos over into the record even when the port fails to open; Close leaves
// record and station address as the last Connect set them.
void TestSettingDialog::closeKeepsTheRecord()
{
    // Neither path exists, so opening fails in the same way on any machine and no device is
    // touched.
    serialports::addExtraPorts(
        { QStringLiteral("/nonexistent/ttyA"), QStringLiteral("/nonexistent/ttyB") });
    button("pushButton_2")->click();
    combo("serialPortInfoListBox")->setCurrentText(QStringLiteral("/nonexistent/ttyA"));
    combo("comboBox")->setCurrentText(QStringLiteral("05"));
    button("applyButton")->click();
    // The failed opening gives one box. The same count after Close shows that Close tries no
    // connection.
    QCOMPARE(m_seam->ofKind(RecordingSeam::Kind::Critical).size(), 1);
    const SettingsRecord applied = m_dialog->currentSettings();
    QCOMPARE(applied.portName, QStringLiteral("/nonexistent/ttyA"));

    m_dialog->show();
    // These choices all differ from the applied ones, so a value taken over by Close would show in
    // the checks below.
    combo("serialPortInfoListBox")->setCurrentText(QStringLiteral("/nonexistent/ttyB"));
    combo("comboBox")->setCurrentText(QStringLiteral("11"));
    combo("baudRateBox")->setCurrentText(QStringLiteral("9600"));
    combo("parityBox")->setCurrentText(QStringLiteral("Even"));
    button("Cancel")->click();
    QVERIFY(m_dialog->isHidden());
    const SettingsRecord kept = m_dialog->currentSettings();
    QCOMPARE(kept.portName, QStringLiteral("/nonexistent/ttyA"));
    QCOMPARE(kept.baudRate, 57600);
    QCOMPARE(kept.parity, 0);
    QCOMPARE(stationAddressText, QStringLiteral("05"));
    QCOMPARE(int(m_hub->serialStationAddress), 5);
    QCOMPARE(m_seam->ofKind(RecordingSeam::Kind::Critical).size(), 1);

    // The next "Connect" reads the combos as they are then.
    button("applyButton")->click();
    const SettingsRecord next = m_dialog->currentSettings();
    QCOMPARE(next.portName, QStringLiteral("/nonexistent/ttyB"));
    QCOMPARE(next.baudRate, 9600);
    QCOMPARE(next.parity, int(QSerialPort::EvenParity));
    QCOMPARE(next.parityText, QStringLiteral("Even"));
    // The combo text is hex: "11" means 17, not eleven.
    QCOMPARE(int(m_hub->serialStationAddress), 0x11);
    const auto boxes = m_seam->ofKind(RecordingSeam::Kind::Critical);
    // The second failed opening adds a second box, whose text ends with the port's path and the
    // system's reason.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.last().title, QStringLiteral("error"));
    QCOMPARE(boxes.last().text,
        QStringLiteral("当前打开端口失败,请重试！\n/nonexistent/ttyB: No such file or directory"));
}

void TestSettingDialog::refreshListsExtraPortsFirstPortCurrent()
{
    QComboBox *ports = combo("serialPortInfoListBox");
    // The number of system ports depends on the machine, so the checks count from it. With two of
    // them, the added port lands at index 2 and the count becomes 3.
    const int systemPorts = ports->count();
    serialports::addExtraPorts({ QStringLiteral("/dev/pts/9999") });
    // Adding a port changes only the stored list; the combo stays as it was until Refresh.
    QCOMPARE(ports->count(), systemPorts);
    // Moves the choice away from the new port first, so that the change of the current item is the
    // work of Refresh. With no system port there is nothing to select.
    if (systemPorts > 0)
        ports->setCurrentIndex(systemPorts - 1);
    button("pushButton_2")->click();
    QCOMPARE(ports->count(), systemPorts + 1);
    QCOMPARE(ports->itemText(systemPorts), QStringLiteral("/dev/pts/9999"));
    // The port of the command line is offered first, as at the start.
    QCOMPARE(ports->currentText(), QStringLiteral("/dev/pts/9999"));
    QCOMPARE(m_dialog->noPortHint->isHidden(), true);
    QVERIFY(button("applyButton")->isEnabled());
}

// "offered" is an index into the list in portOfferedFirst(): 0 ttyS0, 1 ttyUSB0, 2 ttyUSB1, 3
// /dev/pts/4.
void TestSettingDialog::portOfferedFirst_data()
{
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QString>("lastConnected");
    QTest::addColumn<int>("offered");
    const QStringList none;
    QTest::newRow("nothing known: the first") << none << "" << 0;
    QTest::newRow("the port that answered last") << none << "ttyUSB1" << 2;
    QTest::newRow("last one gone: the first") << none << "ttyUSB7" << 0;
    // The remembered ttyUSB1 alone would give 2; the result 3 shows that the command line wins.
    QTest::newRow("command line over the last one")
        << QStringList { "/dev/pts/4" } << "ttyUSB1" << 3;
    // "/gone" is not in the list and is passed over, so the second name decides.
    QTest::newRow("the first given that is listed")
        << QStringList { "/gone", "/dev/pts/4" } << "" << 3;
}

// Which port the list offers: the command line's, else the one over which
// the drive last answered, else the first.
void TestSettingDialog::portOfferedFirst()
{
    QFETCH(QStringList, commandLine);
    QFETCH(QString, lastConnected);
    QFETCH(int, offered);
    // preferredIndex() takes no command line argument; it goes by the ports stored here, so this
    // call has to come first.
    serialports::addExtraPorts(commandLine);
    const QStringList listed { "ttyS0", "ttyUSB0", "ttyUSB1", "/dev/pts/4" };
    QCOMPARE(serialports::preferredIndex(listed, lastConnected), offered);
    // With nothing listed there is no index to give, whatever the command line and the remembered
    // port say.
    QCOMPARE(serialports::preferredIndex({}, lastConnected), -1);
}

// The port is remembered once the drive answered over it, never for a port
// that only opened; a new start offers the command line's port first.
void TestSettingDialog::answeringPortIsRemembered()
{
    // The setting is stored outside the windows, and the check that it is absent needs a start
    // without it.
    settings::remove(settings::LastSerialPort);
    int master = -1, slave = -1;
    char silent[128] = {};
    // A pseudo terminal gives a path that opens like a port, while nothing on the master side ever
    // writes an answer.
    QCOMPARE(openpty(&master, &slave, silent, nullptr, nullptr), 0);
    drivesim::DriveOptions options;
    options.station = 8; // the dialog's first station
    DriveSimFixture sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    // The silent port is named first, so Refresh offers it without a choice being made.
    serialports::addExtraPorts({ QString::fromLatin1(silent), sim.portName() });
    button("pushButton_2")->click();
    QCOMPARE(combo("serialPortInfoListBox")->currentText(), QString::fromLatin1(silent));

    // Opened, but no drive answers there: more frames than one read's tries
    // went out, so at least one poll ended unanswered.
    button("applyButton")->click();
    QVERIFY(m_hub->serialPort->isOpen());
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // Gathers the bytes over repeated tries. The master was made non-blocking because a read on an
    // empty terminal would otherwise halt the event loop that the poll timer needs; now it returns
    // -1 and the next try goes on.
    QByteArray sent;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            char chunk[256];
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n > 0)
                sent.append(chunk, int(n));
            return sent.size() > 4 * 8;
        }(),
        20000);
    // Has to stand before the change to the simulator's port, since the answer there stores the
    // setting.
    QVERIFY(!settings::contains(settings::LastSerialPort));

    combo("serialPortInfoListBox")->setCurrentText(sim.portName());
    button("applyButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_hub->linkOk, 5000);
    // Waited for separately, so the test does not rely on the setting being written at the very
    // moment linkOk turns true.
    QTRY_COMPARE_WITH_TIMEOUT(settings::read(settings::LastSerialPort), sim.portName(), 5000);
    m_hub->pollTimer->stop();
    ::close(master);
    ::close(slave);

    // The next start, with another port on its command line.
    serialports::clearExtraPorts();
    // The simulator's port is both listed and remembered here, so /dev/pts/9997 can only win by
    // its place on the command line.
    serialports::addExtraPorts({ QStringLiteral("/dev/pts/9997"), sim.portName() });
    // A second monitor beside m_monitor. Its dialog is neither shown nor clicked: the offered port
    // is in the record after construction.
    MainWindow1 next(nullptr, QString());
    QCOMPARE(next.paraTableWindow->serialSettingsDialog->currentSettings().portName,
        QStringLiteral("/dev/pts/9997"));
    // Leaves no remembered port behind that could change what a later test is offered.
    settings::remove(settings::LastSerialPort);
}

void TestSettingDialog::emptyPortListSaysHowToAddOne()
{
    // A machine without any serial port.
    serialports::setSystemPortsForTests(QStringList());
    // The override alone does not touch the combo; Refresh reads the ports again and sets the hint
    // and the Connect button to match.
    button("pushButton_2")->click();
    QCOMPARE(combo("serialPortInfoListBox")->count(), 0);
    QVERIFY(!m_dialog->noPortHint->isHidden());
    QCOMPARE(m_dialog->noPortHint->text(), settingDialog::noPortText());
    QVERIFY(m_dialog->noPortHint->text().contains("--serial-port PATH"));
    QVERIFY(!button("applyButton")->isEnabled());
    // A port plugged in and Refresh: the hint goes, Connect comes back.
    serialports::addExtraPorts({ QStringLiteral("/dev/pts/9999") });
    button("pushButton_2")->click();
    // Can be undone before the checks, because hint and button keep the state of the last Refresh.
    serialports::setSystemPortsForTests(std::nullopt);
    QVERIFY(m_dialog->noPortHint->isHidden());
    QVERIFY(button("applyButton")->isEnabled());
}

// "busy" is the index into the flags array of busyRefusals(), so both must keep the same order.
void TestSettingDialog::busyRefusals_data()
{
    QTest::addColumn<int>("busy");
    QTest::addColumn<QString>("text");
    QTest::newRow("reading the table") << 0 << "当前正在读取参数表,请稍后重试！";
    QTest::newRow("downloading the table") << 1 << "当前正在下载参数表,请稍后重试！";
    QTest::newRow("reading scope data") << 2 << "当前正在读取示波器测试数据,请测试完成后重试！";
}

void TestSettingDialog::busyRefusals()
{
    QFETCH(int, busy);
    QFETCH(QString, text);
    // Points at the hub's own flags, so that a row can raise exactly one of them by its index.
    bool *flags[] = { &m_hub->readingTable, &m_hub->downloadingTable, &m_hub->readingScopeData };
    *flags[busy] = true;
    // This 2 and the station FA below differ from what Connect would set or what the hub holds, so
    // a refusal that still applied something would be seen.
    m_hub->linkType = 2;
    m_dialog->show();
    combo("comboBox")->setCurrentText(QStringLiteral("FA"));
    button("applyButton")->click();

    QCOMPARE(m_seam->messageCount(), 1);
    QCOMPARE(m_seam->last()->kind, RecordingSeam::Kind::Warning);
    QCOMPARE(m_seam->last()->title, QStringLiteral("警告"));
    QCOMPARE(m_seam->last()->text, text);
    // Nothing applied, the dialog stays.
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->applyCount, 0);
    QCOMPARE(m_hub->linkType, 2);
    QCOMPARE(int(m_hub->serialStationAddress), 8);
    QCOMPARE(stationAddressText, QStringLiteral("01"));
    QVERIFY(!m_hub->serialPort->isOpen());
    QVERIFY(!m_hub->pollTimer->isActive());
}

void TestSettingDialog::enterConnectsWithTheChosenPort()
{
    // Two ports, with the second one chosen: if Return set off Refresh instead of Connect, the
    // combo would be back at /dev/pts/9998.
    serialports::addExtraPorts({ QStringLiteral("/dev/pts/9998"), QStringLiteral("/dev/pts/9999") });
    button("pushButton_2")->click(); // Refresh: the extra ports are listed
    QComboBox *ports = combo("serialPortInfoListBox");
    ports->setCurrentText(QStringLiteral("/dev/pts/9999"));
    // A QDialog hands Return to its default button, so this property is what the key press below
    // depends on.
    QVERIFY(button("applyButton")->isDefault());
    m_dialog->show();
    m_dialog->activateWindow();
    QTest::keyClick(m_dialog, Qt::Key_Return);
    // Connect ran with the port chosen (opening it fails: there is none).
    QCOMPARE(m_dialog->applyCount, 1);
    QCOMPARE(m_dialog->settings.portName, QStringLiteral("/dev/pts/9999"));
    QCOMPARE(ports->currentText(), QStringLiteral("/dev/pts/9999"));
}

void TestSettingDialog::dialogGoesWithItsHub()
{
    auto *hub = createHubWithWindows(nullptr, nullptr);
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // delete, where a plain pointer could not.
    QPointer<settingDialog> dialog = hub->serialSettingsDialog.get();
    QVERIFY(dialog);
    delete hub;
    QVERIFY(dialog.isNull());
}

void TestSettingDialog::titleBarCloseClosesTheLinkWindow()
{
    // The link window it belongs to is closed through the monitor and the
    // shell (tests/monitor/tst_hubforwarding); here, without a shell, the
    // dialog only hides.
    m_dialog->show();
    // close() sends the dialog the same close event as the button in the title bar.
    m_dialog->close();
    QVERIFY(m_dialog->isHidden());
    // Shown again, so that the second way of closing also starts from a visible dialog.
    m_dialog->show();
    button("Cancel")->click();
    QVERIFY(m_dialog->isHidden());
}

// Creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(TestSettingDialog)
#include "tst_settingdialog.moc"
