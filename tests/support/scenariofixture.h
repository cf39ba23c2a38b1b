#pragma once

#include "support/drivesimfixture.h"
#include "support/fakeusbdevice.h"
#include "support/recordingseam.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class MainMainWindow;
class MainWindow;
class MainWindow1;

// The link a scenario chooses at start.
enum class ScenarioLink { Serial, Usb };
// The drive family chosen at start: its parameter workbook, and the drive
// serving that workbook's values.
enum class ScenarioFamily { Standard, EtherCat };

// The whole program as the engineer starts it, against a simulated drive
// with live values that serves the shipped table's values: the real shell,
// its start-up tick answered through the dialog seam (drive family, link
// choice, serial settings), the link opened by the shell's own link-choice
// tick and the poll left running, as in the field.
//
// Under the fault load the drive loses one request in three, corrupts the
// CRC of one reply in five and, on the serial line, answers every request
// late (see faultLoadDelayMs).
class Scenario
{
public:
    Scenario(ScenarioLink link, bool faultLoad, ScenarioFamily family = ScenarioFamily::Standard);
    ~Scenario();
    Scenario(const Scenario &) = delete;
    Scenario &operator=(const Scenario &) = delete;

    // The tightest reply wait of the program at 115200 baud is the first
    // third of T1 (10 ms, single writes and the request job): replies come
    // late by less than half of it, leaving a margin for a loaded machine.
    static constexpr int faultLoadDelayMs = 4;

    // Starts the drive and the shell and chooses the link; false, with
    // errorString(), when the link did not open.
    bool start();
    QString errorString() const { return m_error; }

    ScenarioLink link() const { return m_link; }
    bool faultLoad() const { return m_faultLoad; }
    drivesim::DriveOptions driveOptions() const;

    // Waits for a table read to begin and then to end; true when it ended
    // complete ("Finished reading"). A read already running counts.
    bool waitForTableRead(int timeoutMs = 240000);
    // start(), then the green status and the automatic table read, as every
    // story begins; false (with a warning saying which step) otherwise.
    bool startConnectedAndRead();
    // The status label of the table window.
    QString statusText() const;
    bool waitForStatus(const QString &text, int timeoutMs = 20000);
    // The first row of the table whose value is not the drive's register
    // value, or an empty text. The monitor registers the drive keeps
    // changing (0x1300-0x135F) are left out.
    QString firstMismatch();
    // The same, leaving out cells marked unknown as well (a write that got
    // no answer): they hold no value until the register is read back.
    QString firstKnownMismatch();
    // The addresses of the cells marked unknown, in table order.
    QStringList unknownCells() const;
    // Stops the poll and waits until no exchange runs, so that the test
    // decides every exchange from here on.
    void stopPolling();
    // Runs poll ticks until block 0 (speed, current, position ...) was
    // decoded; false when that took more than three poll cycles.
    bool pollBlock0();
    // The notices of the run, without those the USB poll shows for a reply
    // it lost (under the fault load they are the program's due word for
    // every lost poll).
    QList<RecordingSeam::Entry> notices() const;
    // Their texts joined by " | ", so a failed comparison shows what the
    // user was told.
    QString noticeTexts() const;
    // What the hub's jobs are doing (running timers, busy flags, queue
    // lengths, the link's failure count and exchange), for a failed wait to
    // say where the program stands.
    QString jobState() const;

    // Serial only: the drive is stopped (its pty closes) / a new drive is
    // started on the same link path, with the same options and values.
    void stopDrive();
    bool restartDrive();
    // Applies the serial settings dialog again with the link path chosen, as
    // the user does after plugging the cable back in.
    void reapplySerialSettings();

    QString linkPath() const;

    std::unique_ptr<RecordingSeam> seam;
    DriveSimFixture &sim() { return *m_sim; }
    FakeUsbDevice *usb() { return m_usb.get(); }
    MainMainWindow *shell() const { return m_shell.get(); }
    MainWindow1 *monitor() const;
    MainWindow *hub() const;

private:
    bool startDrive();
    QString mismatch(bool skipUnknown);

    ScenarioLink m_link;
    bool m_faultLoad;
    ScenarioFamily m_family;
    QTemporaryDir m_dir;
    std::unique_ptr<DriveSimFixture> m_sim;
    // The fake bus outlives the shell, whose hub holds a handle on it.
    std::unique_ptr<FakeUsbDevice> m_usb;
    std::unique_ptr<MainMainWindow> m_shell;
    QString m_error;
};
