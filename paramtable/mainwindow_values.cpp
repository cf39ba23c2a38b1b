// The hub's doors to the value conversions; the logic lives in valueconv.
#include "paramtable/mainwindow.h"

#include "paramtable/valueconversions.h"

// Uses no state of the hub; the text alone is passed on.
QString MainWindow::upperHexText(const QString &text) const
{
    return valueconv::upperHexText(text);
}

QString MainWindow::formatHexPadded(const QString &text, int n) const
{
    return valueconv::formatHexPadded(text, n);
}

// Goes through m_table, while set_time2 calls valueconv::storeReadValue directly. A change made
// only here does not reach the table read.
QString MainWindow::storeReadValue(QStandardItemModel *model, int row,
                                   const QString &registerText) const
{
    return m_table.storeReadValue(model, row, registerText);
}

QString MainWindow::hexTextToDecimal(const QString &registerText, int q) const
{
    return valueconv::hexTextToDecimal(registerText, q);
}

QString MainWindow::decimalTextToHex(const QString &type, const QString &decimal, bool *ok) const
{
    return valueconv::decimalTextToHex(type, decimal, ok);
}

// Takes the model and row, where decimalTextToHex is given the type itself. The ok pointer is
// handed on unchanged.
QString MainWindow::rowDecimalToHex(QStandardItemModel *model, int row, const QString &decimal,
                                    bool *ok) const
{
    return m_table.rowDecimalToHex(model, row, decimal, ok);
}

QString MainWindow::signedDecimalToHex(const QString &decimal, int q, bool *ok) const
{
    return valueconv::signedDecimalToHex(decimal, q, ok);
}

// Not const, unlike the conversions above.
void MainWindow::rebuildReadOnlyModel()
{
    m_table.rebuildReadOnlyModel();
}
