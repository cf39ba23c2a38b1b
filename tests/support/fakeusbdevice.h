#pragma once

#include "link/usbdevice.h"

#include <QByteArray>
#include <QList>
#include <QQueue>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace drivesim {
class SimulatedDrive;
}

// A USB bus with drives on it, for tests: a UsbBackend that speaks the
// drive's USB dialect over the register model of the simulated drive (the
// same drive the serial tests reach on a pty, so both links meet one peer).
// Requests are served by SimulatedDrive::serveFrame, with that drive's own
// faults; a function-3 reply gets the start register after its byte count
// (2n + 7 bytes). On top, the bus has faults of its own: devices that cannot
// be opened, configured or claimed, unplugged devices, and exchanges that
// time out, fail with the I/O error, or bring a short, long, wrong-echo or
// late reply.
//
//     drivesim::SimulatedDrive drive;
//     FakeUsbDevice usb(&drive);
//     hub->usbBackend = &usb;    // the fake must outlive the hub
//
// The backend calls may come from a worker thread (the link's USB transfers
// run on one): each takes the fake's lock. A test sets the public fields
// before it starts an exchange and reads them after the outcome arrived.
class FakeUsbDevice : public UsbBackend
{
public:
    struct Device
    {
        drivesim::SimulatedDrive *drive = nullptr;
        std::uint16_t vendor = 0x1898;
        std::uint16_t product = 0x1000;
        // Unplugged: not listed, and transfers on its open handles give -5.
        bool present = true;
        // < 0: open fails with this error (-13: the user lacks permission).
        int openError = 0;
        int configurationError = 0;
        int claimError = 0;
    };

    // What one exchange (a bulk write and the read after it) meets.
    enum class Fault {
        None,
        Timeout,   // the request is lost: not served, the read times out (-110)
        IoError,   // write and read fail with -5, nothing is served
        Short,     // the reply lacks its last faultBytes bytes
        Long,      // faultBytes zero bytes follow the reply
        WrongEcho, // the echoed register (bytes 2-3 of a write echo, 3-4 of a read) is one higher
        Late,      // this read times out; the reply comes with the next read
    };

    // With a drive, the bus holds one matching device serving it.
    explicit FakeUsbDevice(drivesim::SimulatedDrive *drive = nullptr);
    ~FakeUsbDevice() override;

    int addDevice(drivesim::SimulatedDrive *drive);
    Device &device(int index) { return m_devices[std::size_t(index)]; }
    int deviceCount() const { return int(m_devices.size()); }

    // Queued faults hit the next exchanges in turn; then `fault` hits every one.
    QList<Fault> nextFaults;
    Fault fault = Fault::None;
    int faultBytes = 1;
    // A drive that takes its time: every bulk read waits this long first.
    int readDelayMs = 0;

    // open/configure/claim/release/close calls with the device index, in
    // order ("claim 1"); stale, a call on a handle already closed.
    QStringList calls;
    QList<QByteArray> writes;
    int lastReadTimeout = 0;
    int openHandles() const;
    // Handles holding interface 0 of a device.
    int claims(int device) const;
    int staleHandleUses = 0;

    void setDebug(int level) override { debugLevel = level; }
    void init() override { ++inits; }
    int findBusses() override { return 1; }
    int findDevices() override { return ++scans, 0; }
    int countDevices(std::uint16_t vendor, std::uint16_t product) override;
    UsbHandle *open(std::uint16_t vendor, std::uint16_t product, int index, int *error) override;
    int setConfiguration(UsbHandle *handle, int configuration) override;
    int claimInterface(UsbHandle *handle, int interface) override;
    int releaseInterface(UsbHandle *handle, int interface) override;
    int close(UsbHandle *handle) override;
    int bulkWrite(UsbHandle *handle, int endpoint, const char *bytes, int size,
                  int timeoutMs) override;
    int bulkRead(UsbHandle *handle, int endpoint, char *bytes, int size, int timeoutMs) override;

    int debugLevel = 0;
    int inits = 0;
    int scans = 0;

    // The USB form of a drive's RTU reply to `request`.
    static QByteArray toUsbReply(const QByteArray &request, const QByteArray &rtuReply);

private:
    struct Handle
    {
        int device = 0;
        bool open = true;
        bool claimed = false;
        QQueue<QByteArray> inbox;
        // What the read after a failed exchange gives instead of the inbox:
        // 0 the inbox, else this error.
        int nextReadError = 0;
    };
    Handle *live(UsbHandle *handle, const char *call);

    mutable std::recursive_mutex m_mutex;
    std::vector<Device> m_devices;
    std::vector<std::unique_ptr<Handle>> m_handles; // kept after close to spot stale use
};
