#pragma once

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>

class QPixmap;
class QWidget;

// Lets the event loop run for the given time, so that windows paint and
// timers fire.
void settle(int ms);

// The folder the pictures go into: one PNG per window, named "NN-name.png".
// The tool windows keep their fixed place in the shell as number; every
// other window gets the next number in the order it is taken.
class PictureBook
{
public:
    PictureBook(const QDir &folder, int firstFreeNumber);

    // Paints the widget as it stands and saves it; a name already taken is
    // not taken again. Returns false only when the file could not be written.
    bool take(QWidget *widget, const QString &name, int number = 0);
    bool has(const QString &name) const { return names.contains(name); }
    // The whole screen as the user sees it: window frames, and whatever
    // runs off the screen missing.
    bool takeScreen(const QString &name);

    QStringList written;
    QStringList failed;

private:
    bool save(const QPixmap &picture, const QString &name, int number);

    QDir dir;
    int next;
    QSet<QString> names;
};
