// Makes the shipped parameter workbooks and the simulated drive's start
// values from the tables kept as text in data/.
//
//   makeworkbooks OUTDIR NAME=FILE[+FILE...][%VALUES] ... [NAME:=GRID] ...
//                 [config:PATH.xlsx=FILE ...]
//
// For each NAME it joins the files in order, checks the result and writes
// OUTDIR/NAME.xlsx (every cell a text cell) and OUTDIR/NAME.registers (one
// "ADDR VALUE" line per register, both as 4 upper-case hex digits). A
// VALUES file (an initial parameter set) replaces the default values of the
// rows it names before the check: one "ADDR<tab>VALUE" line each, "#" lines
// and empty lines ignored. NAME:=GRID writes the tab-separated GRID file
// cell by cell, as it stands, into OUTDIR/NAME.xlsx (the initial-set
// catalogue). Any error in the data is printed with its file and line, and
// nothing of that workbook is left (an older one is removed); the exit code
// is then 1. A "config:" argument lays out the CANopen configuration text
// FILE as the workbook OUTDIR/PATH.xlsx (see configsheet.h).

#include "configsheet.h"
#include "shippedtable.h"

#include "table/workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace
{

void printError(const QString &text)
{
    std::fprintf(stderr, "makeworkbooks: %s\n", text.toLocal8Bit().constData());
}

bool writeGrid(const QString &path, const QVector<QStringList> &grid)
{
    WorkbookWriter writer;
    for (int r = 0; r < grid.size(); ++r)
        for (int c = 0; c < grid.at(r).size(); ++c)
            if (!grid.at(r).at(c).isEmpty())
                writer.write(r + 1, c + 1, grid.at(r).at(c));
    if (!writer.saveAs(path)) {
        printError(QStringLiteral("%1: %2").arg(path, writer.errorString()));
        return false;
    }
    return true;
}

bool writeWorkbook(const QString &path, const shippedtable::Table &table)
{
    return writeGrid(path, shippedtable::workbookGrid(table));
}

bool writeConfig(const QDir &out, const QString &argument)
{
    const int equals = argument.indexOf(QLatin1Char('='));
    const QString target = argument.mid(7, equals - 7);
    const QString source = argument.mid(equals + 1);
    if (equals < 0 || target.isEmpty() || source.isEmpty() || target.contains(QLatin1String(".."))) {
        printError(QStringLiteral("\"%1\" is not config:PATH=FILE").arg(argument));
        return false;
    }
    const QString path = out.filePath(target);
    QVector<QStringList> grid;
    QStringList errors;
    if (!configsheet::readConfigText(source, &grid, &errors)) {
        for (const QString &error : errors)
            printError(error);
        printError(QStringLiteral("%1 not written").arg(target));
        QFile::remove(path);
        return false;
    }
    if (!QFileInfo(path).dir().mkpath(QStringLiteral("."))) {
        printError(QStringLiteral("cannot create the folder of %1").arg(path));
        return false;
    }
    return writeGrid(path, grid);
}

bool writeRegisters(const QString &path, const shippedtable::Table &table)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        printError(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    QTextStream out(&file);
    const auto values = shippedtable::registerValues(table);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out << QStringLiteral("%1 %2\n")
                   .arg(it.key(), 4, 16, QLatin1Char('0'))
                   .arg(it.value(), 4, 16, QLatin1Char('0'))
                   .toUpper();
    out.flush();
    if (!file.commit()) {
        printError(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// Replaces the Value cell of the rows a values file names.
bool applyValues(const QString &path, shippedtable::Table *table, QStringList *errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errors << QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    bool ok = true;
    int line = 0;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++line;
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() != 2) {
            *errors << QStringLiteral("%1:%2: not ADDR<tab>VALUE").arg(path).arg(line);
            ok = false;
            continue;
        }
        bool found = false;
        for (shippedtable::Row &row : table->rows) {
            if (row.cells.value(shippedtable::AddressColumn - 1) == cells.at(0)) {
                while (row.cells.size() < shippedtable::ValueColumn)
                    row.cells << QString();
                row.cells[shippedtable::ValueColumn - 1] = cells.at(1);
                row.file = path;
                row.line = line;
                found = true;
            }
        }
        if (!found) {
            *errors << QStringLiteral("%1:%2: no parameter %3 in the table")
                           .arg(path)
                           .arg(line)
                           .arg(cells.at(0));
            ok = false;
        }
    }
    return ok;
}

// Writes a tab-separated grid file as it stands, every cell a text cell.
bool writeGrid(const QString &source, const QString &path, QStringList *errors)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errors << QStringLiteral("%1: %2").arg(source, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    WorkbookWriter writer;
    int row = 0;
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        ++row;
        for (int c = 0; c < cells.size(); ++c)
            if (!cells.at(c).isEmpty())
                writer.write(row, c + 1, cells.at(c));
    }
    if (!writer.saveAs(path)) {
        *errors << QStringLiteral("%1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        printError(QStringLiteral("usage: makeworkbooks OUTDIR NAME=FILE[+FILE...] ..."));
        return 2;
    }
    const QDir out(args.first());
    if (!out.mkpath(QStringLiteral("."))) {
        printError(QStringLiteral("cannot create %1").arg(out.path()));
        return 1;
    }

    bool ok = true;
    for (const QString &argument : args.mid(1)) {
        if (argument.startsWith(QLatin1String("config:"))) {
            ok = writeConfig(out, argument) && ok;
            continue;
        }
        const int grid = argument.indexOf(QStringLiteral(":="));
        if (grid > 0 && !argument.left(grid).contains(QLatin1Char('/'))) {
            QStringList errors;
            const QString path = out.filePath(argument.left(grid) + QStringLiteral(".xlsx"));
            if (!writeGrid(argument.mid(grid + 2), path, &errors)) {
                for (const QString &error : errors)
                    printError(error);
                QFile::remove(path);
                ok = false;
            }
            continue;
        }
        const int equals = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(equals);
        QString joined = argument.mid(equals + 1);
        QString valuesFile;
        if (const int percent = joined.indexOf(QLatin1Char('%')); percent >= 0) {
            valuesFile = joined.mid(percent + 1);
            joined = joined.left(percent);
        }
        const QStringList files = joined.split(QLatin1Char('+'), Qt::SkipEmptyParts);
        if (equals <= 0 || files.isEmpty() || name.contains(QLatin1Char('/'))) {
            printError(QStringLiteral("\"%1\" is not NAME=FILE[+FILE...]").arg(argument));
            ok = false;
            continue;
        }
        shippedtable::Table table;
        QStringList errors;
        // Both run, so that one build reports every mistake in the data.
        bool read = shippedtable::readTable(files, &table, &errors);
        if (read && !valuesFile.isEmpty())
            read = applyValues(valuesFile, &table, &errors);
        const bool valid = shippedtable::validateTable(table, &errors);
        if (!read || !valid) {
            for (const QString &error : errors)
                printError(error);
            printError(QStringLiteral("%1 not written").arg(name));
            // An older workbook left in place would pass for the current data.
            QFile::remove(out.filePath(name + QStringLiteral(".xlsx")));
            QFile::remove(out.filePath(name + QStringLiteral(".registers")));
            ok = false;
            continue;
        }
        ok = writeWorkbook(out.filePath(name + QStringLiteral(".xlsx")), table) && ok;
        ok = writeRegisters(out.filePath(name + QStringLiteral(".registers")), table) && ok;
    }
    return ok ? 0 : 1;
}
