#pragma once

#include "link/pendingwrite.h"

#include <QString>

// Turns the value text of one parameter-table row into the register write
// that carries it, by the row's data type and radix mark ("D" decimal, "H"
// hexadecimal). A text that is not a number of the row's type, or lies
// outside its range, is refused with a reason; an empty text writes 0.
struct RowWritePlan
{
    bool ok = false;
    QString error;          // why the text was refused
    PendingWrite write;
    QString cellText;       // the text the value cell shows afterwards
    QString rowWriteText;   // address followed, for 16-bit rows, by the four value digits
};

bool isWideType(const QString &type);

RowWritePlan planRowWrite(const QString &address, const QString &type, const QString &radixMark,
                          const QString &valueText);
