// Any text a workbook's set-value description cell may hold, through the
// description parser and the address-keyed views built from it.
#include "table/valuedescriptions.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    // The first line stands for the group cell, the rest for the description.
    const int split = text.indexOf(QLatin1Char('\n'));
    const QString group = split < 0 ? QString() : text.left(split);
    const QString description = split < 0 ? text : text.mid(split + 1);
    ValueDescriptionSet set;
    set.add(parseValueDescription(QStringLiteral("100A"), group, 0, group, group, description));
    set.add(parseValueDescription(QStringLiteral("1000"), QStringLiteral("1"), 1, QString(),
        QString(), QStringLiteral("*") + description));
    return 0;
}
