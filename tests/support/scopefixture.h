#pragma once

#include "app/shellfixture.h"
#include "support/drivesimfixture.h"
#include "support/fakeusbdevice.h"
#include "support/hubfixture.h"

class MainWindow;
class MainWindow1;
class OSC_MAIN;

// The real shell (with its oscilloscope, monitor and hub, the shipped table
// loaded) whose hub is linked to a simulated drive: over the serial line on
// the drive's pty, or over the fake USB bus serving the same drive. The poll
// and the shell's link-choice tick are stopped, so a test decides every
// exchange; no table is read from the drive.
class ScopeRig
{
public:
    explicit ScopeRig(HubLink link, const drivesim::DriveOptions &options = {});
    ~ScopeRig();

    // False (with errorString()) when the drive or the link did not start.
    bool start();
    QString errorString() const { return m_error; }

    HubLink link() const { return m_link; }
    MainMainWindow *shell() const { return m_shell.shell.get(); }
    MainWindow1 *monitor() const;
    MainWindow *hub() const;
    OSC_MAIN *osc() const;
    RecordingSeam &seam() { return *m_shell.seam; }

    DriveSimFixture sim;
    // Declared before the shell, whose hub holds a handle on it.
    FakeUsbDevice usb;

    // Function-6 writes the drive received since the last clearRequests, as
    // "REG=VALUE" in hex.
    QStringList writesSeen() const;

private:
    HubLink m_link;
    StartedShell m_shell;
    QString m_error;
};
