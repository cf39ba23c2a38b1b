/*
 * Replaces one hex digit of a 16-bit word and gives the result in the notation of its table row.
 */
#include "wizard/hexword.h"

#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "table/valueconversions.h"

#include <QStandardItemModel>

namespace hexword
{

quint16 withDigit(quint16 word, int position, int digit)
{
    // A position outside 0 to 3 is clamped, so 5 acts on the top digit.
    const int shift = 4 * qBound(0, position, 3);
    // Position 1 and digit 0xA turn 0x1234 into 0x1204, then into 0x12A4.
    return quint16((word & ~(0xF << shift)) | ((digit & 0xF) << shift));
}

std::optional<QString> lowDigitText(const MainWindow &hub, const QString &address, int digit)
{
    QStandardItemModel *model = hub.modelOf(address);
    const int row = hub.rowOf(address);
    const std::optional<quint32> value = paramcells::rowRegisterValue(model, row);
    // A wider value is refused rather than cut to 16 bits.
    if (!value || *value > 0xFFFF)
        return std::nullopt;
    const quint16 word = withDigit(quint16(*value), 0, digit);
    const QStandardItem *mark = model->item(row, paramcells::RadixColumn);
    if (mark && mark->text() == valueconv::decimalMark())
        return QString::number(word);
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace hexword
