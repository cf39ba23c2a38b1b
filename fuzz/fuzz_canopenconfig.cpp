// The CANopen configuration workbook as the mapping window reads it.
#include "fieldbus/canopenconfig.h"
#include "fuzz_workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = writeFuzzInput(data, size, ".xlsx");
    if (path.isEmpty())
        return 0;
    CanopenConfig config;
    QString error;
    (void)canopen::readConfigWorkbook(path, &config, &error);
    return 0;
}
