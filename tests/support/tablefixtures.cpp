/*
 * Gives table tests their input: workbooks written from rows of text, and a working directory to
 * find them in. headerRow() and parameterRow() build rows with matching columns, and
 * writeWorkbooks() sends the rows as JSON to a Python script that saves them with openpyxl.
 * CurrentDirectory then makes the folder current for as long as it lives.
 */
#include "support/tablefixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace tablefixtures
{

namespace
{

    // Reads one JSON object of path to rows. Empty texts leave their cell unset. Each path needs a
    // folder part, since os.makedirs fails on an empty name.
    const char kWriter[] = R"(
import json, os, sys, openpyxl
for path, rows in json.load(sys.stdin).items():
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wb = openpyxl.Workbook()
    ws = wb.active
    for r, row in enumerate(rows, start=1):
        for c, text in enumerate(row, start=1):
            if text != "":
                ws.cell(r, c).value = text
    wb.save(path)
)";

} // namespace

QString writeWorkbooks(const QMap<QString, Rows> &workbooks)
{
    QJsonObject books;
    for (auto it = workbooks.cbegin(); it != workbooks.cend(); ++it) {
        QJsonArray rows;
        for (const QStringList &row : it.value())
            rows.append(QJsonArray::fromStringList(row));
        books.insert(it.key(), rows);
    }
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(kWriter) });
    if (!python.waitForStarted())
        return QStringLiteral("cannot start /usr/bin/python3");
    python.write(QJsonDocument(books).toJson(QJsonDocument::Compact));
    // json.load reads to the end of its input, so without this close the script would keep waiting
    // until the timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError());
    return QString();
}

QStringList headerRow()
{
    QStringList h { QStringLiteral("Address"), QStringLiteral("Name"), QStringLiteral("Value"),
        QStringLiteral("Range / Unit"), QStringLiteral("Data type"), QStringLiteral("Access"),
        QStringLiteral("Colour class"), QStringLiteral("Group"), QStringLiteral("Description"),
        QStringLiteral("Radix"), QStringLiteral("Decimal place"), QStringLiteral("Remark"),
        QStringLiteral("Parameter classification") };
    // The loop ends on the row's size: after the 13 fixed titles it adds "Sub item 1" to "Sub item
    // 10", making 23 columns.
    for (int i = 1; h.size() < 23; ++i)
        h << QStringLiteral("Sub item %1").arg(i);
    return h;
}

QStringList parameterRow(const QString &address, const QString &name, const QString &value,
    const QString &type, const QString &access, const QString &colour, const QString &group,
    const QString &description, const QString &radix, const QString &classification,
    const QStringList &children)
{
    // These 13 cells follow the order of headerRow(), so the first child lands under "Sub item 1".
    // Range and decimal place are fixed and the remark is empty.
    QStringList row { address, name, value, QStringLiteral("0~65535"), type, access, colour, group,
        description, radix, QStringLiteral("0"), QString(), classification };
    return row + children;
}

CurrentDirectory::CurrentDirectory(const QString &dir) : m_previous(QDir::currentPath())
{
    // A hub built here also builds the CANopen mapping window, which reads
    // its data folder beside the table workbooks; a fixture without one of
    // its own sees the shipped folder.
    const QDir files(dir + QStringLiteral("/file"));
    // A missing directory is not created, and a CAN402DB already there is kept.
    if (QDir(dir).exists() && files.mkpath(QStringLiteral("."))
        && !QFileInfo::exists(files.filePath(QStringLiteral("CAN402DB"))))
        QFile::link(QStringLiteral(SERVO_BUILD_DIR "/file/CAN402DB"),
            files.filePath(QStringLiteral("CAN402DB")));
    // The current directory belongs to the whole process, so nested instances must end in reverse
    // order to restore the first one.
    QDir::setCurrent(dir);
}

CurrentDirectory::~CurrentDirectory()
{
    QDir::setCurrent(m_previous);
}

} // namespace tablefixtures
