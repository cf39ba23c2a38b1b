#pragma once

// Writes the input to a file with the given suffix and reads it the way the
// program reads a parameter workbook: every sheet, every cell of its used
// range (bounded, so a huge claimed range only costs time up to the cap).
#include "table/workbook.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>

// Writes the input to this process's own temporary file with the suffix and
// returns its path ("" when it cannot be written).
inline QString writeFuzzInput(const std::uint8_t *data, std::size_t size, const char *suffix)
{
    static const QString path = QDir::tempPath()
        + QStringLiteral("/servo-fuzz-%1%2").arg(getpid()).arg(QLatin1String(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    return path;
}

inline int readWorkbookInput(const std::uint8_t *data, std::size_t size, const char *suffix)
{
    const QString path = writeFuzzInput(data, size, suffix);
    if (path.isEmpty())
        return 0;
    WorkbookReader reader;
    if (!reader.open(path))
        return 0;
    for (int sheet = 0; sheet < reader.sheetCount() && sheet < 8; ++sheet) {
        if (!reader.selectSheet(sheet))
            continue;
        const int rows = qMin(reader.lastRow(), 300);
        const int columns = qMin(reader.lastColumn(), 30);
        for (int r = 0; r <= rows + 1; ++r)
            for (int c = 0; c <= columns + 1; ++c)
                (void)reader.cellText(r, c);
    }
    return 0;
}
