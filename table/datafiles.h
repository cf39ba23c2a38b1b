#pragma once

#include <QString>
#include <QStringList>

// Where the program's data files are: the "file" folder of the working
// directory, as the program has always looked, or else the one beside the
// executable, so that a copy started from any directory (a desktop
// launcher, build/servotool from the repository root, an installed copy)
// finds its tables.
namespace datafiles
{

// The "file" folders looked in, in order: the working directory's, then the
// executable's (once when both are the same).
QStringList folders();

// The first of folders() that exists, else the working directory's one; a
// folder path without a trailing "/".
QString folder();

// Path of `name` (relative to the "file" folder) in the first folder that
// holds it; "" when none does.
QString locate(const QString &name);

// The same for a file that lies beside the "file" folder (the working
// directory or the executable's directory).
QString locateBeside(const QString &name);

// "The data file "X" was not found. Looked in:\n<folder>\n<folder>"
QString missingText(const QString &name);

// Tests: the folder taken for the executable's ("" restores it).
void setProgramDirectoryForTests(const QString &directory);

} // namespace datafiles
