/*
 * Plays a USB bus in memory: callers get pointers to Handle records cast to UsbHandle, and live()
 * turns them back and catches stale ones. An exchange is decided entirely in bulkWrite, which
 * picks the fault, lets the drive serve the frame and queues the converted reply in the handle's
 * inbox; bulkRead only hands out that reply or the error left for it. Errors are negative errno
 * values. One mutex guards devices, handles and logs, and it is recursive because claimInterface
 * calls claims() with the lock held.
 */
#include "support/fakeusbdevice.h"

#include "link/modbusframes.h"
#include "tools/drivesim/simulateddrive.h"

#include <cerrno>
#include <cstring>
#include <thread>

FakeUsbDevice::FakeUsbDevice(drivesim::SimulatedDrive *drive)
{
    if (drive)
        addDevice(drive);
}

FakeUsbDevice::~FakeUsbDevice() = default;

int FakeUsbDevice::addDevice(drivesim::SimulatedDrive *drive)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Device d;
    d.drive = drive;
    // Growing the vector may move its elements, so a reference taken from device() before this
    // call must not be used after it. Indexes stay valid, since devices are unplugged by flag and
    // not removed.
    m_devices.push_back(d);
    return int(m_devices.size()) - 1;
}

int FakeUsbDevice::openHandles() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int n = 0;
    for (const auto &h : m_handles)
        n += h->open;
    return n;
}

int FakeUsbDevice::claims(int device) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int n = 0;
    for (const auto &h : m_handles)
        n += h->open && h->claimed && h->device == device;
    return n;
}

int FakeUsbDevice::countDevices(std::uint16_t vendor, std::uint16_t product)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int n = 0;
    for (const Device &d : m_devices)
        n += d.present && d.vendor == vendor && d.product == product;
    return n;
}

UsbHandle *FakeUsbDevice::open(std::uint16_t vendor, std::uint16_t product, int index, int *error)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int seen = 0;
    for (int i = 0; i < int(m_devices.size()); ++i) {
        const Device &d = m_devices[std::size_t(i)];
        // `seen++` comes last in the chain, so only present devices with matching ids are counted.
        // With device 0 unplugged and 1 and 2 matching, index 1 passes over device 1 (seen 0) and
        // opens device 2 (seen 1).
        if (!d.present || d.vendor != vendor || d.product != product || seen++ != index)
            continue;
        calls << QStringLiteral("open %1").arg(i);
        if (d.openError < 0) {
            if (error)
                *error = d.openError;
            return nullptr;
        }
        auto handle = std::make_unique<Handle>();
        handle->device = i;
        // Each Handle has its own heap allocation, so the pointer given to the caller survives
        // growth of the vector.
        m_handles.push_back(std::move(handle));
        if (error)
            *error = 0;
        return reinterpret_cast<UsbHandle *>(m_handles.back().get());
    }
    if (error)
        *error = -ENODEV;
    return nullptr;
}

FakeUsbDevice::Handle *FakeUsbDevice::live(UsbHandle *handle, const char *call)
{
    // The caller must hold the lock. The pointer is compared but not dereferenced until it is
    // found, so a null or unknown one just ends in the count at the bottom, without an entry in
    // `calls`.
    for (const auto &h : m_handles) {
        if (reinterpret_cast<UsbHandle *>(h.get()) != handle)
            continue;
        if (!h->open) {
            ++staleHandleUses;
            calls << QStringLiteral("%1 stale").arg(QLatin1String(call));
            return nullptr;
        }
        return h.get();
    }
    ++staleHandleUses;
    return nullptr;
}

int FakeUsbDevice::setConfiguration(UsbHandle *handle, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Handle *h = live(handle, "configure");
    if (!h)
        return -EBADF;
    calls << QStringLiteral("configure %1").arg(h->device);
    return m_devices[std::size_t(h->device)].configurationError;
}

int FakeUsbDevice::claimInterface(UsbHandle *handle, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Handle *h = live(handle, "claim");
    if (!h)
        return -EBADF;
    calls << QStringLiteral("claim %1").arg(h->device);
    // The preset error comes before the check for a rival claim. A handle that already holds the
    // claim may claim again and gets 0.
    if (const int e = m_devices[std::size_t(h->device)].claimError)
        return e;
    // A claim held by another handle that was never closed blocks this one,
    // as the kernel does.
    if (claims(h->device) > 0 && !h->claimed)
        return -EBUSY;
    h->claimed = true;
    return 0;
}

int FakeUsbDevice::releaseInterface(UsbHandle *handle, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Handle *h = live(handle, "release");
    if (!h)
        return -EBADF;
    calls << QStringLiteral("release %1").arg(h->device);
    if (!h->claimed)
        return -ENOENT;
    h->claimed = false;
    return 0;
}

int FakeUsbDevice::close(UsbHandle *handle)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Handle *h = live(handle, "close");
    if (!h)
        return -EBADF;
    calls << QStringLiteral("close %1").arg(h->device);
    // Closing the device node gives up its claims.
    h->open = false;
    h->claimed = false;
    h->inbox.clear();
    return 0;
}

QByteArray FakeUsbDevice::toUsbReply(const QByteArray &request, const QByteArray &rtu)
{
    const auto byte = [](const QByteArray &a, int i) { return std::uint8_t(a.at(i)); };
    // Only a complete function-3 reply is converted; its size must be the byte count plus station,
    // function, count and two CRC bytes. For two registers that is 4 + 5 = 9 bytes, which become
    // 11 once the start register is put in.
    if (request.size() < 4 || rtu.size() < 5 || byte(rtu, 1) != modbus::ReadHolding ||
        rtu.size() != byte(rtu, 2) + 5)
        return rtu; // write echoes and exception replies are the same on both links
    const int body = rtu.size() - 2;
    const std::uint16_t crc = modbusCrc16(rtu, std::uint8_t(body));
    const bool crcValid = byte(rtu, body) == (crc & 0xFF) && byte(rtu, body + 1) == (crc >> 8);
    // Station, function and byte count come first, then the start register from bytes 2-3 of the
    // request, then the register data without the old CRC.
    QByteArray usb = rtu.left(3) + request.mid(2, 2) + rtu.mid(3, body - 3);
    std::uint16_t usbCrc = modbusCrc16(usb, std::uint8_t(usb.size()));
    // The insertion forces a new CRC, which would hide a corrupted one. Inverting its high byte
    // makes sure the new one is wrong too.
    if (!crcValid)
        usbCrc ^= 0xFF00; // keep the drive's bad-CRC fault
    usb.append(char(usbCrc & 0xFF));
    usb.append(char(usbCrc >> 8));
    return usb;
}

int FakeUsbDevice::bulkWrite(UsbHandle *handle, int endpoint, const char *bytes, int size, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Handle *h = live(handle, "write");
    if (!h)
        return -EBADF;
    if (endpoint != 0x02)
        return -EINVAL;
    const QByteArray frame(bytes, size);
    // Logged before the fault is chosen, so requests that get lost or fail still show up in
    // `writes`.
    writes << frame;
    // A queued fault is used up by each write that gets this far, even when the device is absent;
    // a stale handle or wrong endpoint returns earlier and uses none.
    const Fault f = nextFaults.isEmpty() ? fault : nextFaults.takeFirst();
    const Device &d = m_devices[std::size_t(h->device)];
    if (!d.present || f == Fault::IoError) {
        // Replies still waiting are dropped, and the error is kept for the following read so that
        // both halves of the exchange fail.
        h->inbox.clear();
        h->nextReadError = -EIO;
        return -EIO;
    }
    // The write itself succeeds. With nothing added to the inbox, the read times out unless an
    // earlier reply is still queued.
    if (f == Fault::Timeout || !d.drive)
        return size;

    const std::vector<std::uint8_t> served =
        d.drive->serveFrame(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    // A drive that gives no answer looks to the caller just like a lost request.
    if (served.empty())
        return size;
    QByteArray reply = toUsbReply(
        frame, QByteArray(reinterpret_cast<const char *>(served.data()), int(served.size())));
    switch (f) {
    case Fault::Short:
        reply.chop(faultBytes);
        break;
    case Fault::Long:
        reply.append(QByteArray(faultBytes, '\0'));
        break;
    case Fault::WrongEcho: {
        // A read reply echoes its start register at bytes 3-4, a write echo
        // its register at bytes 2-3.
        const int at = reply.at(1) == char(modbus::ReadHolding) ? 3 : 2;
        if (reply.size() > at + 1) {
            // Adding one to the joined word carries between the bytes: 0x13ff becomes 0x1400. The
            // CRC bytes are left as they were.
            const int reg = ((std::uint8_t(reply.at(at)) << 8) | std::uint8_t(reply.at(at + 1))) + 1;
            reply[at] = char(reg >> 8);
            reply[at + 1] = char(reg & 0xFF);
        }
        break;
    }
    case Fault::Late:
        // The error is used up by one read while the reply stays queued, so the first read gives
        // -ETIMEDOUT and the second gets the reply, even if another request was written in
        // between.
        h->nextReadError = -ETIMEDOUT;
        break;
    default:
        break;
    }
    h->inbox.enqueue(reply);
    return size;
}

int FakeUsbDevice::bulkRead(UsbHandle *handle, int endpoint, char *bytes, int size, int timeoutMs)
{
    // Waited outside the lock, so the test's thread is not held up.
    if (readDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(readDelayMs));
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Handle *h = live(handle, "read");
    if (!h)
        return -EBADF;
    if (endpoint != 0x82)
        return -EINVAL;
    lastReadTimeout = timeoutMs;
    const Device &d = m_devices[std::size_t(h->device)];
    if (!d.present)
        return -EIO;
    // This comes before the inbox, which it leaves untouched, and is cleared so that it hits a
    // single read.
    if (const int e = h->nextReadError) {
        // An I/O error fails the read as well; a late reply lets it time out.
        h->nextReadError = 0;
        return e;
    }
    if (h->inbox.isEmpty())
        return -ETIMEDOUT;
    // The reply leaves the queue before its size is checked, so one too big for the buffer is gone
    // after -EOVERFLOW and no part of it is copied.
    const QByteArray reply = h->inbox.dequeue();
    if (reply.size() > size)
        return -EOVERFLOW;
    std::memcpy(bytes, reply.constData(), std::size_t(reply.size()));
    return reply.size();
}
