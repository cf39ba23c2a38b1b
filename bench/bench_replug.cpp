// Unplug-and-return cycles of the serial link (or, --usb, of the USB link on
// a fake bus, the device taken off the bus and put back): the simulated drive runs as a
// separate process on a stable --link path, is ended (the adapter pulled:
// the port errors, the link is declared lost, the reconnect tick tries the
// path once a second) and started again (the port comes back, the poll turns
// the status green, the whole table is read again as after every outage).
// After each cycle the process's resident size and the heap in use are
// printed, so that growth of the program itself shows apart from the drive's
// (which lives in the other process). Printed only.
//
//     build/bench_replug [cycles, default 20] [--no-table-read]
//                        [--drive-in-process | --usb]
//
// Each cycle with the table read takes about ten seconds (three of them
// unplugged).

#include "summary.h"

#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/drivesimfixture.h"
#include "support/fakeusbdevice.h"
#include "support/recordingseam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// Bytes the allocator has handed out and not been given back.
long heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

bool healthy(MainWindow *hub)
{
    const bool open = hub->linkType == 2 ? hub->usbHandle != nullptr : hub->serialPort->isOpen();
    return open && hub->linkFailureCount == 0 && hub->linkOk && !hub->readingTable;
}

// Least-squares slope of y over its index.
double slope(const std::vector<double> &y)
{
    const int n = int(y.size());
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sx += i;
        sy += y[i];
        sxx += double(i) * i;
        sxy += i * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// The simulated drive on the link path: its own process (the figures are
// the program's alone), or a thread of this one, made anew for each return,
// as the unplug stories of the tests run it (the figures then hold the
// drive's too).
class Drive
{
public:
    Drive(const QString &link, bool inProcess) : m_link(link), m_inProcess(inProcess) { }

    bool start()
    {
        if (m_usb) {
            // Plugged back in: the same drive on the bus again.
            m_usb->device(0).present = true;
            return true;
        }
        if (m_inProcess) {
            drivesim::DriveOptions options;
            options.linkPath = m_link.toStdString();
            m_thread = std::make_unique<DriveSimFixture>(options);
            if (m_thread->start())
                return true;
            m_error = m_thread->errorString();
            return false;
        }
        m_process = std::make_unique<DriveSimProcess>();
        if (m_process->start({ QStringLiteral("--link"), m_link }))
            return true;
        m_error = m_process->errorString();
        return false;
    }
    bool stop()
    {
        if (m_usb) {
            m_usb->device(0).present = false;
            return true;
        }
        const bool ended = !m_process || m_process->terminate();
        m_process.reset();
        m_thread.reset();
        return ended;
    }
    QString errorString() const { return m_error; }
    // The USB link instead: the drive on a fake bus of this process, pulled
    // off it and put back (it outlives the hub).
    FakeUsbDevice *useUsb()
    {
        m_usbDrive = std::make_unique<drivesim::SimulatedDrive>();
        m_usb = std::make_unique<FakeUsbDevice>(m_usbDrive.get());
        return m_usb.get();
    }

private:
    std::unique_ptr<drivesim::SimulatedDrive> m_usbDrive;
    std::unique_ptr<FakeUsbDevice> m_usb;
    QString m_link;
    bool m_inProcess;
    QString m_error;
    std::unique_ptr<DriveSimProcess> m_process;
    std::unique_ptr<DriveSimFixture> m_thread;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int cycles = 20;
    bool tableRead = true;
    bool inProcess = false;
    bool usb = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--no-table-read"))
            tableRead = false;
        else if (a == QLatin1String("--drive-in-process"))
            inProcess = true;
        else if (a == QLatin1String("--usb"))
            usb = true;
        else if (a.toInt() > 0)
            cycles = a.toInt();
    }
    // Without the read the outage may be short: the reconnect tick's second.
    const int downMs = tableRead ? 3000 : 0;

    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyDrive"));
    Drive drive(link, inProcess);
    FakeUsbDevice *bus = usb ? drive.useUsb() : nullptr;
    if (!drive.start()) {
        std::printf("drive: %s\n", qPrintable(drive.errorString()));
        return 1;
    }

    RecordingSeam seam; // the link-lost notices are recorded, never shown
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    if (!tableRead)
        hub->housekeepingTimer->stop();
    if (bus) {
        // As the shell opens the USB link: the 115200 profile, then the
        // device.
        hub->usbBackend = bus;
        hub->setSerialTimeouts(115200);
        hub->connectUsb();
        hub->linkType = 2;
    } else {
        hub->serialSettingsDialog->settings.portName = link;
        hub->serialSettingsDialog->settings.baudRate = 115200;
        hub->serialSettingsDialog->settings.baudRateText = QStringLiteral("115200");
        hub->serialStationAddress = 1;
        hub->on_openSerial_clicked();
    }
    if (!waitFor([&] { return healthy(hub); }, 120000)) {
        std::printf("the link did not come up\n");
        return 1;
    }
    // The first return pays for what is made once (caches, fonts, the
    // reconnect path's first use): the figures start after it.
    std::vector<double> rss, heap;
    std::printf("unplug-and-return cycles of the %s link (%s; the drive %s)\n",
        usb ? "USB" : "serial", tableRead ? "a full table read after each return" : "no table read",
        usb ? "on a fake bus of this process"
            : inProcess ? "on a thread of this process" : "in its own process");
    std::printf("  %5s %10s %12s\n", "cycle", "RSS kB", "heap kB");
    for (int cycle = 0; cycle <= cycles; ++cycle) {
        seam.clear();
        if (!drive.stop()) {
            std::printf("the drive did not end\n");
            return 1;
        }
        if (!waitFor([&] { return hub->linkFailureCount >= 1000; }, 20000)) {
            std::printf("cycle %d: the loss was not seen\n", cycle);
            return 1;
        }
        // Unplugged for as long as a hand takes: long enough for the
        // housekeeping tick to ask for the table read after the return.
        waitFor([] { return false; }, downMs);
        if (!drive.start()) {
            std::printf("drive: %s\n", qPrintable(drive.errorString()));
            return 1;
        }
        bool readSeen = false;
        if (!waitFor(
                [&] {
                    readSeen = readSeen || hub->readingTable;
                    return healthy(hub) && (!tableRead || readSeen);
                },
                120000)) {
            std::printf("cycle %d: the link did not come back%s\n", cycle,
                tableRead && !readSeen ? " (no table read)" : "");
            return 1;
        }
        // Let what was deleted later go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (cycle == 0)
            continue;
        rss.push_back(double(residentKb()));
        heap.push_back(double(heapInUseKb()));
        std::printf("  %5d %10ld %12ld\n", cycle, long(rss.back()), long(heap.back()));
        std::fflush(stdout);
    }
    const double rssSlope = slope(rss);
    const double heapSlope = slope(heap);
    std::printf("  growth per cycle: RSS %.1f kB, heap %.1f kB\n", rssSlope, heapSlope);
    summaryLine("growth per unplug-and-return cycle, heap in use",
        qPrintable(QStringLiteral("%1 kB").arg(heapSlope, 0, 'f', 1)),
        qPrintable(QStringLiteral("RSS %1 kB").arg(rssSlope, 0, 'f', 1)));
    hub->pollTimer->stop();
    return 0;
}
