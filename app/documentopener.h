#pragma once

#include <QString>

#include <functional>

// Opens a document (a PDF manual, a guide) with the desktop's default viewer.
// Only documents are opened this way: nothing is ever started as a program.
namespace documents
{

enum class OpenResult { Opened, Missing, NotOpened };

// Missing when no file lies at path; NotOpened when the desktop had no viewer
// for it.
OpenResult open(const QString &path);

// The line that tells the user why a document did not open; empty for Opened.
QString failureText(const QString &path, OpenResult result);

// Tests: the hook stands in for the desktop's viewer and says whether it
// opened the file; nullptr restores the desktop.
using ViewerHook = std::function<bool(const QString &path)>;
void setViewerHook(ViewerHook hook);

} // namespace documents
