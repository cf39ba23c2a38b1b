#pragma once

#include "link/modbusframes.h"
#include "link/usbdevice.h"

#include <QByteArray>

#include <cstdint>

// The drive over USB: a vendor-specific device with one bulk OUT and one bulk
// IN endpoint. A request is the Modbus RTU frame of the serial line sent as
// one bulk write; the reply is one bulk read. The read reply carries the
// start register after the byte count (2n + 7 bytes for n registers); the
// write echoes are the 8 bytes of the serial line.
namespace usblink {

constexpr std::uint16_t VendorId = 0x1898;
constexpr std::uint16_t ProductId = 0x1000;
constexpr int Configuration = 1;
constexpr int Interface = 0;
constexpr int EndpointOut = 0x02;
constexpr int EndpointIn = 0x82;
constexpr int ReadSize = 64;
constexpr int TransferTimeoutMs = 80;
// The drive takes its time to answer the EEPROM-save command.
constexpr int EepromSaveTimeoutMs = 8000;
// The I/O error libusb gives for a device that went away.
constexpr int IoError = -5;
constexpr int NoDevice = -19;

// Results of the transfer functions other than a negative libusb error:
// 0 success, BadReply a reply that failed its checks, Refused nothing sent
// because another exchange was in progress (or the request cannot be built).
constexpr int Ok = 0;
constexpr int BadReply = 1;
constexpr int Refused = 2;

// The reply checks, pure: `got` is the byte count of the read (or its
// negative error). A write echo is exactly 8 bytes with the function code at
// byte 1 and the register at bytes 2-3; a read reply of n registers is
// exactly 2n + 7 bytes with the start register echoed at bytes 3-4. Station,
// echoed value or count and CRC are not examined.
bool writeEchoOk(const std::uint8_t *reply, int got, std::uint8_t function, std::uint16_t reg);
bool readReplyOk(const ReadReply &reply, int got, std::uint16_t start, int count);
inline std::uint16_t echoedRegister(const ReadReply &reply)
{
    return std::uint16_t((reply[3] << 8) | reply[4]);
}

// One bulk write of the frame and one bulk read of up to 64 bytes into
// `buffer` (cleared first, so a short read never leaves older bytes behind).
// Without a handle nothing is sent and both results are NoDevice.
struct Transfer
{
    int written = NoDevice;
    int read = NoDevice;
};
Transfer transfer(UsbBackend &backend, UsbHandle *handle, const QByteArray &frame,
                  std::uint8_t *buffer, int readTimeoutMs = TransferTimeoutMs);

// Opens the device at `index` among those matching vendor and product,
// first setting `index` to 0 when it is not below their count. Null when
// none matches or it cannot be opened (*openError then says why).
UsbHandle *openMatchingDevice(UsbBackend &backend, int &index, int *openError);

// True for the errors of a device node the user may not open.
bool isPermissionError(int error);

} // namespace usblink
