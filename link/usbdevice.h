#pragma once

#include <cstdint>

// An opened USB device, as the backend that opened it knows it. Never
// dereferenced outside that backend.
struct UsbHandle;

// The handful of libusb 0.1 calls the drive's USB link makes, behind an
// interface so that tests can stand a fake device in for the drive. Results
// are those of libusb 0.1: a byte count or 0 on success, a negative errno on
// failure (-5 the I/O error of a lost device, -110 a time-out, -13 or -1 a
// device node the user may not open).
class UsbBackend
{
public:
    virtual ~UsbBackend() = default;

    virtual void setDebug(int level) = 0;
    virtual void init() = 0;
    virtual int findBusses() = 0;
    virtual int findDevices() = 0;

    // Devices on every bus whose descriptor has this vendor and product, in
    // the order the library lists them.
    virtual int countDevices(std::uint16_t vendor, std::uint16_t product) = 0;
    // Opens the index-th of those devices. Null when there is no such device
    // or it cannot be opened; then *error (when given) is a negative errno,
    // -13 (EACCES) when the user lacks the permission to open it.
    virtual UsbHandle *open(std::uint16_t vendor, std::uint16_t product, int index,
                            int *error) = 0;

    virtual int setConfiguration(UsbHandle *handle, int configuration) = 0;
    virtual int claimInterface(UsbHandle *handle, int interface) = 0;
    virtual int releaseInterface(UsbHandle *handle, int interface) = 0;
    virtual int close(UsbHandle *handle) = 0;

    // Bytes written or read, or a negative errno.
    virtual int bulkWrite(UsbHandle *handle, int endpoint, const char *bytes, int size,
                          int timeoutMs) = 0;
    virtual int bulkRead(UsbHandle *handle, int endpoint, char *bytes, int size,
                         int timeoutMs) = 0;
};

// The program's backend on the system's libusb 0.1.
UsbBackend *libusbBackend();
