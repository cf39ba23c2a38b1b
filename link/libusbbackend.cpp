// The USB backend of the program, on the system's libusb 0.1.
#include "link/usbdevice.h"

#include <usb.h>

#include <cerrno>
#include <string>
#include <unistd.h>

namespace {

usb_dev_handle *native(UsbHandle *handle)
{
    return reinterpret_cast<usb_dev_handle *>(handle);
}

struct usb_device *matchingDevice(std::uint16_t vendor, std::uint16_t product, int index)
{
    int seen = 0;
    for (struct usb_bus *bus = usb_get_busses(); bus; bus = bus->next)
        for (struct usb_device *dev = bus->devices; dev; dev = dev->next)
            if (dev->descriptor.idVendor == vendor && dev->descriptor.idProduct == product &&
                seen++ == index)
                return dev;
    return nullptr;
}

// libusb 0.1 opens a device node it may only read without complaint (the
// claim fails later with a bare -1), and does not say why an open failed:
// look at the node ourselves so that a missing permission can be named.
bool nodeNotPermitted(const struct usb_bus *bus, const struct usb_device *dev)
{
    for (const char *root : {"/dev/bus/usb", "/proc/bus/usb"}) {
        const std::string path = std::string(root) + '/' + bus->dirname + '/' + dev->filename;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        return ::access(path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
    }
    return false;
}

// On Linux a device that went away answers -ENODEV where the drive's own
// platform library reports the I/O error -5; the link counts -5 to notice
// a lost device and reconnect, so both mean the same here.
int transferResult(int result)
{
    return result == -ENODEV ? -EIO : result;
}

class LibusbBackend final : public UsbBackend
{
public:
    void setDebug(int level) override { usb_set_debug(level); }
    void init() override { usb_init(); }
    int findBusses() override { return usb_find_busses(); }
    int findDevices() override { return usb_find_devices(); }

    int countDevices(std::uint16_t vendor, std::uint16_t product) override
    {
        int n = 0;
        for (struct usb_bus *bus = usb_get_busses(); bus; bus = bus->next)
            for (struct usb_device *dev = bus->devices; dev; dev = dev->next)
                n += dev->descriptor.idVendor == vendor && dev->descriptor.idProduct == product;
        return n;
    }

    UsbHandle *open(std::uint16_t vendor, std::uint16_t product, int index, int *error) override
    {
        auto fail = [error](int code) -> UsbHandle * {
            if (error)
                *error = code;
            return nullptr;
        };
        struct usb_device *dev = matchingDevice(vendor, product, index);
        if (!dev)
            return fail(-ENODEV);
        if (dev->bus && nodeNotPermitted(dev->bus, dev))
            return fail(-EACCES);
        errno = 0;
        usb_dev_handle *handle = usb_open(dev);
        if (!handle)
            return fail(errno ? -errno : -EIO);
        if (error)
            *error = 0;
        return reinterpret_cast<UsbHandle *>(handle);
    }

    int setConfiguration(UsbHandle *handle, int configuration) override
    {
        return usb_set_configuration(native(handle), configuration);
    }
    int claimInterface(UsbHandle *handle, int interface) override
    {
        return usb_claim_interface(native(handle), interface);
    }
    int releaseInterface(UsbHandle *handle, int interface) override
    {
        return usb_release_interface(native(handle), interface);
    }
    int close(UsbHandle *handle) override { return usb_close(native(handle)); }

    int bulkWrite(UsbHandle *handle, int endpoint, const char *bytes, int size,
                  int timeoutMs) override
    {
        return transferResult(usb_bulk_write(native(handle), endpoint, bytes, size, timeoutMs));
    }
    int bulkRead(UsbHandle *handle, int endpoint, char *bytes, int size, int timeoutMs) override
    {
        return transferResult(usb_bulk_read(native(handle), endpoint, bytes, size, timeoutMs));
    }
};

} // namespace

UsbBackend *libusbBackend()
{
    static LibusbBackend backend;
    return &backend;
}
