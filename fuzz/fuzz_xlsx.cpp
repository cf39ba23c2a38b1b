/*
 * Feeds each fuzzer input to readWorkbookInput as an .xlsx workbook.
 */
#include "fuzz_workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return readWorkbookInput(data, size, ".xlsx");
}
