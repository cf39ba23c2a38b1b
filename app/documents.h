#pragma once

#include <QString>

#include <functional>

class QWidget;

// Opens the program's documents and folders (a PDF manual, the guide, the
// manual folder) with the desktop's default application. Only documents are
// opened this way: nothing is ever started as a program.
namespace documents
{

enum class OpenResult { Opened, Missing, NotOpened };

// Missing when nothing lies at path; NotOpened when the desktop had no
// application for it.
OpenResult open(const QString &path);

// The line that tells the user why a document did not open; empty for Opened.
QString failureText(const QString &path, OpenResult result);

// Opens the path for a window; a path that did not open is named in a "Tips"
// warning, since a click that does nothing leaves the user guessing.
bool open(QWidget *parent, const QString &path);

// Tests: the viewer hook stands in for the desktop's application and says
// whether it opened the file; the opener stands in for the whole of
// open(parent, path). nullptr restores the desktop.
using ViewerHook = std::function<bool(const QString &path)>;
void setViewerHook(ViewerHook hook);
using Opener = std::function<bool(QWidget *parent, const QString &path)>;
void setOpener(Opener opener);

} // namespace documents
