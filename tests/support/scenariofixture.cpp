/*
 * Runs the real shell against a simulated drive and lets a test wait on, steer and inspect it.
 * start() loads the drive, readies the serial port or the fake USB bus, queues the scripts that
 * answer the start-up dialogs, then builds the shell and waits for its link choice to end. The
 * waiting methods keep the event loop turning, so the program's own timers do the work while the
 * test looks on. The mismatch methods compare the table's cells with the registers of the drive.
 * Methods that reach into the hub need a start() that built the shell.
 */
#include "support/scenariofixture.h"

#include "app/mainmainwindow.h"
#include "link/drivelink.h"
#include "link/portlist.h"
#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "link/writequeue.h"
#include "table/cellmarks.h"
#include "jobs/didoqueue.h"
#include "table/jobqueue.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "table/parametercells.h"
#include "table/rowwrite.h"

#include "ui_mainwindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTimer>
#include <QtTest>

namespace
{

const QString FinishedText = QStringLiteral("Finished reading");

// Checks the condition about every 10 ms; qWait processes events in between, so timers and serial
// input go on. The condition is tested before the clock, so one that comes true during the last
// pause still counts, and one that already holds returns at once.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace

// Only the seam is made here, so a test can still queue answers or change the scenario's
// surroundings before start() builds the drive and the shell.
Scenario::Scenario(ScenarioLink link, bool faultLoad, ScenarioFamily family)
    : seam(std::make_unique<RecordingSeam>()), m_link(link), m_faultLoad(faultLoad),
      m_family(family)
{
}

Scenario::~Scenario()
{
    // hub() is null when start() failed before the shell was built, so the destructor also works
    // for a scenario that never ran.
    if (MainWindow *h = hub())
        h->pollTimer->stop();
    // The shell goes before the fake bus its hub holds a handle on, and before the extra ports are
    // cleared. The drive and the seam are members destroyed after this body, so both still exist
    // while the shell closes.
    m_shell.reset();
    m_usb.reset();
    serialports::clearExtraPorts();
}

QString Scenario::linkPath() const
{
    // The path stays the same for the life of the scenario, so a restarted drive is found under
    // the port name already chosen.
    return m_dir.filePath(QStringLiteral("ttyDrive"));
}

drivesim::DriveOptions Scenario::driveOptions() const
{
    drivesim::DriveOptions o;
    o.linkPath = linkPath().toStdString();
    o.live.enabled = true;
    // A fixed seed gives a restarted drive the same live settings as the first one.
    o.live.seed = 7;
    // Each request served moves the drive on by 15 ms, whatever the machine's
    // load, so the speed follows its set-point at the pace of the exchanges.
    o.live.stepMs = 15;
    if (m_faultLoad) {
        o.faults.dropEvery = 3;
        o.faults.badCrcEvery = 5;
        // The fake USB bus carries no line timing; the delay is the serial
        // line's.
        if (m_link == ScenarioLink::Serial)
            o.faults.delayMs = faultLoadDelayMs;
    }
    return o;
}

bool Scenario::startDrive()
{
    // Replaces the drive object, so a reference obtained earlier through sim() no longer holds
    // after a restart.
    m_sim = std::make_unique<DriveSimFixture>(driveOptions());
    std::string error;
    // The register values must belong to the workbook picked in the family dialog, or the
    // comparisons in mismatch() would be against another table.
    const char *registers = m_family == ScenarioFamily::EtherCat
        ? SERVO_BUILD_DIR "/file/QM37H25_EtherCAT_English.registers"
        : SERVO_BUILD_DIR "/file/QM37H25_English.registers";
    if (!m_sim->drive().loadRegisters(registers, &error)) {
        m_error = QString::fromStdString(error);
        return false;
    }
    if (m_link == ScenarioLink::Usb)
        return true; // the fake bus serves the drive without its pty
    if (!m_sim->start()) {
        m_error = m_sim->errorString();
        return false;
    }
    return true;
}

bool Scenario::start()
{
    // The serial link path lies in this folder, so it is checked before the drive is started.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!startDrive())
        return false;
    // The bus is built on the loaded drive. For the serial link the path is added as an extra
    // port, so that the refresh in the settings dialog can list it.
    if (m_link == ScenarioLink::Usb)
        m_usb = std::make_unique<FakeUsbDevice>(&m_sim->drive());
    else
        serialports::addExtraPorts({ linkPath() });

    // The drive family: the standard one first in the list, the EtherCAT
    // family third.
    const int familyIndex = m_family == ScenarioFamily::EtherCat ? 2 : 0;
    // The scripts are used up in the order queued here: family, link, then serial settings. They
    // must be in place before set_timer2() runs, since an unscripted dialog is just rejected.
    seam->dialogAnswers.enqueue([familyIndex](QDialog *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(familyIndex);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Accepted);
    });
    // The link: USB is checked from the start; the serial link goes on to
    // its settings, where the user picks the drive's port and station 01.
    const bool serial = m_link == ScenarioLink::Serial;
    seam->dialogAnswers.enqueue([serial](QDialog *dialog) {
        if (serial)
            dialog->findChild<QRadioButton *>(QStringLiteral("radioButton"))->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Rejected);
    });
    if (serial) {
        const QString port = linkPath();
        // The port is captured by value because the script runs after this block has ended.
        seam->dialogAnswers.enqueue([port](QDialog *dialog) {
            // The refresh comes before the choice: on a combo box that is not editable,
            // setCurrentText only picks an entry already in the list.
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click(); // Refresh
            dialog->findChild<QComboBox *>(QStringLiteral("serialPortInfoListBox"))
                ->setCurrentText(port);
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))
                ->setCurrentText(QStringLiteral("01"));
            dialog->findChild<QPushButton *>(QStringLiteral("applyButton"))->click();
            return int(QDialog::Rejected);
        });
    }

    m_shell = std::make_unique<MainMainWindow>(
        nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    // The start-up tick, at once; it builds the windows and starts the
    // link-choice tick, whose first run is 100 ms away.
    m_shell->set_timer2();
    // Both pointers are checked before use, as the lines below go through the hub without further
    // tests.
    if (!monitor() || !hub()) {
        m_error = QStringLiteral("the shell built no monitor");
        return false;
    }
    // Set before the wait below lets the link-choice tick run, so that the claim goes to the fake
    // bus.
    if (m_usb)
        hub()->usbBackend = m_usb.get();
    // A stopped timer says only that the choice is over, not that it worked; the open port or the
    // claimed handle is checked separately afterwards.
    if (!waitFor([this] { return !m_shell->linkChoiceTimer->isActive(); }, 10000)) {
        m_error = QStringLiteral("the link choice did not end");
        return false;
    }
    if (serial && !hub()->serialPort->isOpen()) {
        m_error = QStringLiteral("the serial port did not open");
        return false;
    }
    if (!serial && !hub()->usbHandle) {
        m_error = QStringLiteral("the USB device was not claimed");
        return false;
    }
    return true;
}

MainWindow1 *Scenario::monitor() const
{
    return m_shell ? m_shell->mainWindow1 : nullptr;
}

MainWindow *Scenario::hub() const
{
    // Null when either the shell or its monitor is missing, so callers can test this one pointer.
    return monitor() ? monitor()->paraTableWindow : nullptr;
}

bool Scenario::startConnectedAndRead()
{
    if (!start()) {
        qWarning() << errorString();
        return false;
    }
    // The three steps run in order and each failure prints its own warning, so the test log shows
    // how far the start got.
    if (!waitForStatus(QStringLiteral("Normal communication"))) {
        qWarning() << "status stays" << statusText();
        return false;
    }
    if (!waitForTableRead()) {
        qWarning() << "the automatic table read did not complete";
        return false;
    }
    return true;
}

// Waits in two stages, for readingTable to rise and then to fall. Each stage has the full timeout,
// so the default of 240 s allows up to 480 s in all.
bool Scenario::waitForTableRead(int timeoutMs)
{
    MainWindow *h = hub();
    InitReadTableWindow *progress = monitor()->initReadTableWindow;
    QPushButton *button = progress->buttons.value(0);
    // Begun: reading, or its button no longer says how the last one ended.
    if (!waitFor([&] { return h->readingTable; }, timeoutMs))
        return false;
    if (!waitFor([&] { return !h->readingTable; }, timeoutMs))
        return false;
    // The flag falling says only that the read ended. The button text and the window title must
    // both report success for it to count as complete.
    return button->text() == FinishedText
        && progress->windowTitle() == QStringLiteral("Update Parameter Table OK!");
}

QString Scenario::jobState() const
{
    MainWindow *h = hub();
    if (!h)
        return QStringLiteral("no hub");
    QStringList running;
    // Each timer is listed with the name printed for it; a null timer is passed over below.
    const QList<QPair<const char *, QTimer *>> timers = { { "poll", h->pollTimer },
        { "reconnect", h->reconnectTimer }, { "tableRead", h->tableReadTimer },
        { "transfer", h->transferTimer }, { "request", h->requestTimer },
        { "singleWrite", h->singleWriteTimer }, { "diDo", h->diDoTimer },
        { "command", h->commandTimer }, { "alarmMask", h->alarmMaskTimer },
        { "scopeSetup", h->scopeSetupTimer } };
    for (const auto &t : timers)
        if (t.second && t.second->isActive())
            running << QString::fromLatin1(t.first);
    // Each arg() fills the lowest-numbered placeholder left, so the calls must stay in the order
    // of the numbers. The flags print as 0 or 1.
    return QStringLiteral("timers running: %1; reading %2, downloading %3, scope %4; "
                          "queues: writes %5, requests %6, DI/DO %7, commands %8; "
                          "failures %9, link ok %10, exchange busy %11; status \"%12\"")
        .arg(running.join(' '))
        .arg(h->readingTable)
        .arg(h->downloadingTable)
        .arg(h->readingScopeData)
        .arg(h->writeQueue->size())
        .arg(h->requestQueue->size())
        .arg(h->diDoQueue->size())
        .arg(h->commandQueue->size())
        .arg(h->linkFailureCount)
        .arg(h->linkOk)
        .arg(h->link().exchangeBusy())
        .arg(statusText());
}

QString Scenario::statusText() const
{
    // Goes through the hub and the label without a null check, so the shell must have been built.
    return hub()->findChild<QLabel *>(QStringLiteral("label_5"))->text();
}

bool Scenario::waitForStatus(const QString &text, int timeoutMs)
{
    return waitFor([&] { return statusText() == text; }, timeoutMs);
}

QString Scenario::firstMismatch()
{
    return mismatch(false);
}

QString Scenario::firstKnownMismatch()
{
    return mismatch(true);
}

// Walks the groups in order and stops at the first row that differs. Column 0 holds the address,
// column 2 the value and column 4 the data type.
QString Scenario::mismatch(bool skipUnknown)
{
    MainWindow *h = hub();
    for (QStandardItemModel *model : h->groupModels) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString address = model->item(row, 0)->text();
            // The address text is read as hex: "1300" gives 0x1300, the first of the registers
            // left out below.
            const quint16 reg = quint16(address.toUInt(nullptr, 16));
            if (reg >= 0x1300 && reg < 0x1360)
                continue;
            if (skipUnknown && cellmarks::isValueUnknown(model->item(row, 2)))
                continue;
            const bool wide = isWideType(model->item(row, 4)->text());
            // A wide value takes two registers, low word first: 0x5678 at reg and 0x1234 at reg +
            // 1 give 0x12345678.
            const quint32 expected = wide
                ? (quint32(m_sim->reg(quint16(reg + 1))) << 16) | m_sim->reg(reg)
                : m_sim->reg(reg);
            // A row that yields no register value counts as a mismatch and is reported as "none".
            // The values in the message are in hex.
            const std::optional<quint32> shown = paramcells::rowRegisterValue(model, row);
            if (!shown || *shown != expected)
                return QStringLiteral("%1 shows %2 (register value %3), the drive holds %4")
                    .arg(address, model->item(row, 2)->text())
                    .arg(shown ? QString::number(*shown, 16) : QStringLiteral("none"))
                    .arg(expected, 0, 16);
        }
    }
    return {};
}

QStringList Scenario::unknownCells() const
{
    QStringList out;
    for (QStandardItemModel *model : hub()->groupModels)
        for (int row = 0; row < model->rowCount(); ++row)
            if (cellmarks::isValueUnknown(model->item(row, 2)))
                out << model->item(row, 0)->text();
    return out;
}

void Scenario::stopPolling()
{
    MainWindow *h = hub();
    // The timer stops first, so that no new poll tick can begin while the running exchange is
    // waited for, at most 5 s.
    h->pollTimer->stop();
    waitFor([] { return !MainWindow::exchangeInProgress(); }, 5000);
}

bool Scenario::pollBlock0()
{
    MainWindow *h = hub();
    // A tick counts as the decoding of block 0 when the index was 0 before it and is 1 after it.
    // Ticks on other blocks, or ones that leave the index at 0, use up part of the 18.
    for (int tick = 0; tick < 18; ++tick) {
        // A job's exchange still on the line (or its listening window after a
        // retried one) would make the poll tick leave the link alone.
        QElapsedTimer waited;
        waited.start();
        while (DriveLink::exchangeInProgress() && waited.elapsed() < 5000)
            QTest::qWait(1);
        const bool block0 = h->pollBlockIndex == 0;
        pollTick(h);
        if (block0 && h->pollBlockIndex == 1)
            return true;
    }
    return false;
}

QList<RecordingSeam::Entry> Scenario::notices() const
{
    QList<RecordingSeam::Entry> out;
    for (const RecordingSeam::Entry &e : seam->entries) {
        if (e.kind == RecordingSeam::Kind::Dialog)
            continue;
        // Left out only for USB under the fault load; in any other scenario the same text stays in
        // the list and can fail a test.
        if (m_link == ScenarioLink::Usb && m_faultLoad
            && e.text.startsWith(QStringLiteral("USB data not read correctly")))
            continue;
        out << e;
    }
    return out;
}

QString Scenario::noticeTexts() const
{
    QStringList out;
    for (const RecordingSeam::Entry &e : notices())
        out << e.text;
    return out.join(QStringLiteral(" | "));
}

void Scenario::stopDrive()
{
    m_sim->stop();
}

bool Scenario::restartDrive()
{
    // The old drive is destroyed before the new one is made, since both use the same link path.
    // The fake bus keeps a pointer to the drive it was built on, which is why this is for the
    // serial link only.
    m_sim.reset();
    return startDrive();
}

void Scenario::reapplySerialSettings()
{
    // Works on the hub's own dialog directly, not through the seam, so no script is needed. The
    // refresh again comes first, to have the port in the list before it is chosen.
    settingDialog *d = hub()->serialSettingsDialog;
    d->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click(); // Refresh
    d->findChild<QComboBox *>(QStringLiteral("serialPortInfoListBox"))->setCurrentText(linkPath());
    d->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentText(QStringLiteral("01"));
    d->findChild<QPushButton *>(QStringLiteral("applyButton"))->click();
}
