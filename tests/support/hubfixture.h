#pragma once

#include "support/drivesimfixture.h"
#include "support/fakeusbdevice.h"

#include <memory>

class MainWindow;
class MainWindow1;

// The link a HubFixture opens: the serial port on the drive's pty, or the
// USB link on a fake bus whose one device serves the same drive.
enum class HubLink { Serial, Usb };

// The parameter-table hub (inside a monitor window) with its serial link
// opened on a simulated drive, for tests that exchange real frames. The poll
// is stopped after opening so that a test decides every exchange itself;
// startPolling() lets it run. With HubLink::Usb the hub is connected over
// the fake USB bus `usb` instead (the drive's pty is not started).
class HubFixture
{
public:
    // loadType chooses the family workbook as the family choice at start
    // does (2: the EtherCAT family).
    explicit HubFixture(const drivesim::DriveOptions &options = {}, int baudRate = 115200,
                        HubLink link = HubLink::Serial, int loadType = 0);
    ~HubFixture();

    // Starts the drive and opens the hub's port on it; false with
    // errorString() when either fails.
    bool start();
    QString errorString() const { return m_error; }

    DriveSimFixture sim;
    // Declared before the monitor so that it outlives the hub.
    FakeUsbDevice usb;
    HubLink link() const { return m_link; }
    MainWindow1 *monitor() const { return m_monitor.get(); }
    MainWindow *hub() const;

private:
    std::unique_ptr<MainWindow1> m_monitor;
    int m_baudRate;
    HubLink m_link;
    QString m_error;
};

// For tests that run once per link: the link of the current global data row
// "link" (an int holding a HubLink).
HubLink currentLink();

// Starts the fixture with the link counted healthy; false (with a warning
// naming the reason) when the drive or the link did not start.
bool startLink(HubFixture &f);

// One row in the hub's group 0 (made when missing), laid out as the
// workbook loader lays them: 0 address, 1 name, 2 value, 4 type, 9 radix
// mark; the address maps point at it.
void addRow(MainWindow *hub, const QString &address, const QString &type, const QString &mark,
    const QString &value);
