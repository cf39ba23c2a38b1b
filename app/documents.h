#pragma once

#include <QString>

#include <functional>

class QWidget;

// Opens the program's manuals and folders with the desktop's default
// application (a PDF in the viewer, a folder in the file browser). Tests put
// a recording opener in place of the desktop.
namespace documents
{

// Asks the installed opener for a local file or folder; false when it could
// not be opened.
bool open(QWidget *parent, const QString &path);

// The desktop opener: a missing path or one that no application opens is
// named in a warning, since a click that does nothing leaves the user
// guessing.
bool openOnDesktop(QWidget *parent, const QString &path);

using Opener = std::function<bool(QWidget *parent, const QString &path)>;
// nullptr restores the desktop opener.
void setOpener(Opener opener);

} // namespace documents
