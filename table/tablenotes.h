#pragma once

#include <QString>

// A parameter row's note cell holds the maker's note and, after a "$$$"
// mark, the user's own note: "maker text\n$$$\nuser text".
namespace tablenotes
{

struct NoteParts {
    QString factory; // before the first "$$$" (the whole text without one)
    QString custom; // after it, up to a next "$$$", less its first character
};

NoteParts splitNote(const QString &cell);

// The cell text that stores `custom` after the maker's part. Whatever
// followed the first "$$$" is replaced.
QString joinNote(const QString &factory, const QString &custom);

} // namespace tablenotes
