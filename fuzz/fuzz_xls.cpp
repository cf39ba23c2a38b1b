#include "fuzz_workbook.h"

#include "table/workbookbackend.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

// The .xls reader runs FreeXL in a child process, so a crash there never
// reaches libFuzzer: the program reports the file as damaged and goes on. The
// fuzzer must see it all the same. With SERVO_FUZZ_CHILD_CRASHES naming a
// folder, every input whose child died by a signal of its own (or by a
// sanitizer's report) is saved there as child-<how>-<sha1>, and scripts/fuzz
// fails the run on it. Without it (replaying kept inputs) such an input only
// has to be refused with the reader's message, as the program does.
//
// SERVO_FUZZ_PLANT_CHILD_CRASH=1 makes every child dereference a null pointer
// once it has the workbook open: the script's own check that it sees such a
// crash.

namespace
{

void plantedCrash()
{
    *static_cast<volatile int *>(nullptr) = 1;
}

// How the child ended when the parent did not stop it and it did not finish
// cleanly: "signal11", "exit1"; empty otherwise.
// `before` is the child before this input: an input that is not read as
// .xls starts none.
QByteArray childDeath(int before)
{
    const XlsChildEnd end = lastXlsChildEnd();
    if (end.pid == 0 || end.pid == before || end.killedByParent)
        return QByteArray();
    if (WIFSIGNALED(end.status))
        return "signal" + QByteArray::number(WTERMSIG(end.status));
    if (WIFEXITED(end.status) && WEXITSTATUS(end.status) != 0)
        return "exit" + QByteArray::number(WEXITSTATUS(end.status));
    return QByteArray();
}

void keepChildCrash(const std::uint8_t *data, std::size_t size, const QByteArray &how,
    const QString &message)
{
    static const QByteArray folder = qgetenv("SERVO_FUZZ_CHILD_CRASHES");
    // At most this many per run: one bug found again and again must not fill
    // the disk.
    static int kept = 0;
    if (folder.isEmpty() || kept >= 50)
        return;
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QString path = QString::fromLocal8Bit(folder) + QStringLiteral("/child-")
        + QString::fromLatin1(how) + QLatin1Char('-')
        + QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha1).toHex());
    QFile file(path);
    if (file.exists() || !file.open(QIODevice::WriteOnly))
        return;
    file.write(input);
    ++kept;
    std::fprintf(stderr, "==fuzz_xls== the .xls reader's child died (%s); input saved as %s\n"
                         "==fuzz_xls== the program says: %s\n",
        how.constData(), qPrintable(path), qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIntValue("SERVO_FUZZ_PLANT_CHILD_CRASH") == 1)
        setXlsChildProbe(plantedCrash);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = writeFuzzInput(data, size, ".xls");
    if (path.isEmpty())
        return 0;
    const int before = lastXlsChildEnd().pid;
    WorkbookReader reader;
    const bool opened = readWorkbook(reader, path);
    const QByteArray how = childDeath(before);
    if (!how.isEmpty()) {
        // Contained: refused, and said so in words.
        if (opened || !reader.errorString().contains(QLatin1String("damaged"))) {
            std::fprintf(stderr, "==fuzz_xls== a dead child was not refused as damaged: %s\n",
                qPrintable(reader.errorString()));
            std::abort();
        }
        keepChildCrash(data, size, how, reader.errorString());
    }
    return 0;
}
