/*
 * Checks that a path is a file, then passes it to the viewer hook if one is set, or else to the
 * desktop.
 */
#include "app/documentopener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace documents
{

namespace
{

    // A function-local static, so the hook is ready even when set during static initialization.
    ViewerHook &viewerHook()
    {
        static ViewerHook hook;
        return hook;
    }

} // namespace

OpenResult open(const QString &path)
{
    const QFileInfo info(path);
    // isFile() is false for a folder too, so a folder also counts as Missing.
    if (!info.isFile())
        return OpenResult::Missing;
    // QUrl::fromLocalFile needs an absolute path to form a complete file URL.
    const QString absolute = info.absoluteFilePath();
    const bool opened = viewerHook() ? viewerHook()(absolute)
                                     : QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
    return opened ? OpenResult::Opened : OpenResult::NotOpened;
}

QString failureText(const QString &path, OpenResult result)
{
    switch (result) {
    case OpenResult::Opened:
        break;
    case OpenResult::Missing:
        return QStringLiteral("The document was not found:\n%1").arg(path);
    case OpenResult::NotOpened:
        return QStringLiteral("No program on this computer could open the document:\n%1").arg(path);
    }
    return {};
}

void setViewerHook(ViewerHook hook)
{
    viewerHook() = std::move(hook);
}

} // namespace documents
