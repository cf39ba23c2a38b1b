/*
 * Grabs windows or the primary screen as pixmaps and writes them as numbered PNG files. Both ways
 * of taking a picture register the name first and then go through one save routine, which picks
 * the number, writes the file and adds its path to the written or the failed list.
 */
#include "picturebook.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

PictureBook::PictureBook(const QDir &folder, int firstFreeNumber)
    : dir(folder), next(firstFreeNumber)
{
}

bool PictureBook::take(QWidget *widget, const QString &name, int number)
{
    if (!widget || names.contains(name))
        return true;
    // Registered before saving, so a picture that failed is not tried again: a second call with
    // its name returns true.
    names.insert(name);
    return save(widget->grab(), name, number);
}

bool PictureBook::takeScreen(const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || names.contains(name))
        return true;
    names.insert(name);
    return save(screen->grabWindow(0), name, 0);
}

bool PictureBook::save(const QPixmap &picture, const QString &name, int number)
{
    // A given number leaves the counter alone, 0 takes the next one; 7 with the name "hub" gives
    // "07-hub.png".
    const int n = number > 0 ? number : next++;
    const QString file
        = dir.filePath(QStringLiteral("%1-%2.png").arg(n, 2, 10, QLatin1Char('0')).arg(name));
    if (picture.isNull() || !picture.save(file, "PNG")) {
        std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(file));
        failed << file;
        return false;
    }
    std::printf("wrote %s (%d x %d)\n", qPrintable(file), picture.width(), picture.height());
    std::fflush(stdout);
    written << file;
    return true;
}
