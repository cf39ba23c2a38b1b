#include "table/grouptree.h"

#include "table/workbook.h"

#include <QStandardItem>

namespace grouptree
{

namespace
{

    bool isAsciiDigit(QChar c)
    {
        return c.unicode() >= '0' && c.unicode() <= '9';
    }

    int leadingDigits(const QString &text)
    {
        int n = 0;
        while (n < text.size() && isAsciiDigit(text.at(n)))
            ++n;
        return n;
    }

} // namespace

bool hasTableHeaders(const WorkbookReader &sheet)
{
    return sheet.cellText(1, 1) == QLatin1String("Address")
        && sheet.cellText(1, 2) == QLatin1String("Name")
        && sheet.cellText(1, 11) == QLatin1String("Decimal place")
        && sheet.cellText(1, ClassificationColumn) == QLatin1String("Parameter classification");
}

GroupEntry parseClassification(const QString &code)
{
    GroupEntry e;
    e.code = code;
    e.digitCount = leadingDigits(code);
    e.loginOnly = code.size() > e.digitCount && code.at(e.digitCount) == QLatin1Char('*');
    e.name = code.mid(e.digitCount + (e.loginOnly ? 1 : 0));
    return e;
}

QVector<GroupEntry> readGroupEntries(const WorkbookReader &sheet, bool *cut)
{
    QVector<GroupEntry> entries;
    if (cut)
        *cut = false;
    for (int row = 2;; ++row) {
        const QString code = sheet.cellText(row, ClassificationColumn);
        if (code.isEmpty())
            break;
        if (entries.size() == MaxGroups) {
            if (cut)
                *cut = true;
            break;
        }
        GroupEntry e = parseClassification(code);
        for (int c = FirstChildColumn;; ++c) {
            const QString child = sheet.cellText(row, c);
            if (child.isEmpty())
                break;
            if (e.children.size() == MaxChildren) {
                if (cut)
                    *cut = true;
                break;
            }
            e.children << child;
        }
        entries << e;
    }
    return entries;
}

QString loginCode(const GroupEntry &entry)
{
    return entry.code.left(entry.digitCount + 1);
}

QVector<int> loginOnlyRows(const QString &loginOnlyCodes)
{
    QVector<int> rows;
    const QStringList codes = loginOnlyCodes.split(QLatin1Char('-'));
    for (const QString &code : codes) {
        if (code.isEmpty())
            break;
        if (!code.endsWith(QLatin1Char('*')))
            continue;
        const int number = code.left(leadingDigits(code)).toInt();
        if (number >= 1)
            rows << number - 1;
    }
    return rows;
}

QStandardItem *makeTreeItem(const QIcon &icon, const QString &text, bool withTips)
{
    auto *item = new QStandardItem(icon, text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    if (withTips) {
        item->setToolTip(text);
        item->setStatusTip(text);
    }
    return item;
}

} // namespace grouptree
