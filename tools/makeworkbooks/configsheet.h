#pragma once

// The CANopen configuration workbook as the repository keeps it: a short text
// of three sections (see data/CANOPEN_402_Config1.txt) laid out by this tool
// on the cells the mapping window reads.

#include <QString>
#include <QStringList>
#include <QVector>

namespace configsheet
{

// Reads the text and returns the workbook grid: grid[r][c] is the text of
// cell (r + 1, c + 1). False with the reasons ("file:line: text") when a
// line is not in the form of its section, a mapping value is not exactly
// eight upper-case hex digits, an address is not four, or a section is
// missing or incomplete.
bool readConfigText(const QString &path, QVector<QStringList> *grid, QStringList *errors);

} // namespace configsheet
