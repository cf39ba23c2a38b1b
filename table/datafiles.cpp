/*
 * Finds data files by trying the working directory first and the executable's directory second.
 * The base list is rebuilt on every call, so a changed working directory counts from the next
 * lookup. All lookups share that list and thus its order, and a message about a missing file names
 * the same folders that were searched.
 */
#include "table/datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace datafiles
{

namespace
{

    QString g_programDirectory;

    QStringList baseDirectories()
    {
        QStringList bases { QDir::currentPath() };
        // The test override comes first. With neither an override nor an application object the
        // path stays empty, and only the working directory is searched.
        const QString program = !g_programDirectory.isEmpty()
            ? g_programDirectory
            : QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        // Canonical paths resolve symbolic links, so one directory reached by two names is listed
        // once.
        if (!program.isEmpty()
            && QFileInfo(program).canonicalFilePath() != QFileInfo(bases.first()).canonicalFilePath())
            bases << QDir::cleanPath(program);
        return bases;
    }

} // namespace

QStringList folders()
{
    QStringList out;
    for (const QString &base : baseDirectories())
        out << base + QStringLiteral("/file");
    return out;
}

QString folder()
{
    const QStringList all = folders();
    for (const QString &f : all)
        if (QFileInfo(f).isDir())
            return f;
    // first() is valid even when no folder exists, since the working directory is always in the
    // list.
    return all.first();
}

QString locate(const QString &name)
{
    // The choice is made per file: one table may come from the working directory and the next from
    // beside the executable, whereas folder() settles on one folder.
    for (const QString &f : folders()) {
        const QString path = f + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QString locateBeside(const QString &name)
{
    for (const QString &base : baseDirectories()) {
        const QString path = base + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QString missingText(const QString &name)
{
    QStringList places;
    for (const QString &f : folders())
        places << QDir::toNativeSeparators(f);
    return QStringLiteral("The data file \"%1\" was not found. Looked in:\n%2")
        .arg(name, places.join(QLatin1Char('\n')));
}

void setProgramDirectoryForTests(const QString &directory)
{
    g_programDirectory = directory;
}

} // namespace datafiles
