#include "table/tablenotes.h"

namespace tablenotes
{

namespace
{
    const QString Mark = QStringLiteral("$$$");
}

NoteParts splitNote(const QString &cell)
{
    const int mark = cell.indexOf(Mark);
    if (mark < 0)
        return { cell, QString() };
    QString rest = cell.mid(mark + Mark.size());
    const int next = rest.indexOf(Mark);
    if (next >= 0)
        rest.truncate(next);
    // The first character after the mark is the line feed that joinNote
    // puts there.
    return { cell.left(mark), rest.mid(1) };
}

QString joinNote(const QString &factory, const QString &custom)
{
    return factory + QStringLiteral("\n$$$\n") + custom;
}

} // namespace tablenotes
