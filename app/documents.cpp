/*
 * Opens files and folders in two layers: open(path) does the work and reports a result, and
 * open(parent, path) adds the warning for the user. Each layer has its own replaceable function,
 * kept in a function-local static.
 */
#include "app/documents.h"

#include "app/dialogseam.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace documents
{

namespace
{

    ViewerHook &viewerHook()
    {
        static ViewerHook hook;
        return hook;
    }

    Opener &installedOpener()
    {
        static Opener opener;
        return opener;
    }

} // namespace

OpenResult open(const QString &path)
{
    const QFileInfo info(path);
    // exists() accepts folders as well as files, so the manual folder can be opened.
    if (!info.exists())
        return OpenResult::Missing;
    const QString absolute = info.absoluteFilePath();
    const bool opened = viewerHook() ? viewerHook()(absolute)
                                     : QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
    return opened ? OpenResult::Opened : OpenResult::NotOpened;
}

QString failureText(const QString &path, OpenResult result)
{
    // Only the shown text gets the platform's separators; the path that is opened is not changed.
    const QString shown = QDir::toNativeSeparators(path);
    switch (result) {
    case OpenResult::Opened:
        break;
    case OpenResult::Missing:
        return QStringLiteral("The file or folder was not found:\n") + shown;
    case OpenResult::NotOpened:
        return QStringLiteral("No application on this computer could open:\n") + shown;
    }
    return {};
}

bool open(QWidget *parent, const QString &path)
{
    // An installed opener replaces everything below: the path is not checked, no warning is shown
    // and its answer is returned as it is.
    if (const Opener &opener = installedOpener())
        return opener(parent, path);
    const OpenResult result = open(path);
    if (result != OpenResult::Opened)
        dialogs::warning(parent, QStringLiteral("Tips"), failureText(path, result));
    return result == OpenResult::Opened;
}

void setViewerHook(ViewerHook hook)
{
    viewerHook() = std::move(hook);
}

void setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

} // namespace documents
