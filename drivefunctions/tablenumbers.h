#pragma once

#include <QString>

#include <optional>

namespace tablenumbers {

// A table cell's text read as a decimal integer, of which the low 16 bits are
// taken as an unsigned number (65536 gives 0, -1 gives 65535); nothing when
// the text is not a decimal integer.
inline std::optional<int> low16OfDecimal(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<int>(static_cast<quint16>(n & 0xFFFF));
}

} // namespace tablenumbers
