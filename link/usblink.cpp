/*
 * Runs one write-then-read with the drive, checks replies by length and echoed fields, and picks
 * the device to open. transfer() does not judge what it read: its read count and buffer go to the
 * checks afterwards.
 */
#include "link/usblink.h"

#include "link/serialtransport.h"

#include <cerrno>
#include <cstring>

namespace usblink {

bool writeEchoOk(const std::uint8_t *reply, int got, std::uint8_t function, std::uint16_t reg)
{
    // The length is tested first, so a negative got never reaches the bytes; register 0x0102 must
    // come back as 01, 02.
    return got == 8 && reply[1] == function && ((reply[2] << 8) | reply[3]) == reg;
}

bool readReplyOk(const ReadReply &reply, int got, std::uint16_t start, int count)
{
    return count >= 1 && count <= modbus::MaxReadRegisters && got == 2 * count + 7 &&
           echoedRegister(reply) == start;
}

Transfer transfer(UsbBackend &backend, UsbHandle *handle, const QByteArray &frame,
                  std::uint8_t *buffer, int readTimeoutMs)
{
    std::memset(buffer, 0, ReadSize);
    Transfer result;
    if (!handle)
        return result;
    // Only marks the link busy; it does not test whether another exchange already holds it.
    ExchangeGuard::Scope exchange;
    result.written =
        backend.bulkWrite(handle, EndpointOut, frame.constData(), frame.size(), TransferTimeoutMs);
    result.read = backend.bulkRead(handle, EndpointIn, reinterpret_cast<char *>(buffer), ReadSize,
                                   readTimeoutMs);
    return result;
}

UsbHandle *openMatchingDevice(UsbBackend &backend, int &index, int *openError)
{
    if (openError)
        *openError = 0;
    const int count = backend.countDevices(VendorId, ProductId);
    if (index >= count || index < 0)
        index = 0;
    // Null with *openError still 0 means no device matched, as opposed to one that failed to open.
    if (count == 0)
        return nullptr;
    return backend.open(VendorId, ProductId, index, openError);
}

bool isPermissionError(int error)
{
    return error == -EACCES || error == -EPERM;
}

} // namespace usblink
