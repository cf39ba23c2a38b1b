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

    Opener &installedOpener()
    {
        static Opener opener;
        return opener;
    }

} // namespace

bool open(QWidget *parent, const QString &path)
{
    const Opener &opener = installedOpener();
    return opener ? opener(parent, path) : openOnDesktop(parent, path);
}

bool openOnDesktop(QWidget *parent, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        dialogs::warning(parent, QStringLiteral("Tips"),
            QStringLiteral("The file or folder was not found:\n") + shown);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        dialogs::warning(
            parent, QStringLiteral("Tips"), QStringLiteral("No application could open:\n") + shown);
        return false;
    }
    return true;
}

void setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

} // namespace documents
