// The motor initial-configuration catalogue as the table's "&Initialize"
// reads it: any workbook, for the model the program knows.
#include "fuzz_workbook.h"
#include "wizard/initcatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = writeFuzzInput(data, size, ".xlsx");
    if (path.isEmpty())
        return 0;
    InitParameterSet set;
    set.modelName = QStringLiteral("QM37H25");
    (void)readInitCatalogue(path, &set);
    return 0;
}
