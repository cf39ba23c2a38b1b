// While the .xls reader's child reads a workbook, the GUI thread keeps
// serving its timers and paints (no input: nothing may start on a half-read
// workbook), and the busy cursor shows; a child that never answers is given
// up at the deadline all the same.

#include "table/workbook.h"
#include "table/workbookbackend.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <signal.h>

class tst_WorkbookWait : public QObject
{
    Q_OBJECT

private slots:
    void guiThreadRunsWhileTheChildReads();
};

namespace
{

void blockEverythingAndSpin()
{
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    for (volatile unsigned long i = 0;; ++i) { }
}

} // namespace

void tst_WorkbookWait::guiThreadRunsWhileTheChildReads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("small.xls"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import xlwt,sys; b=xlwt.Workbook(); b.add_sheet('S').write(0,0,'1000'); "
                           "b.save(sys.argv[1])"),
            path });
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);

    int ticks = 0;
    bool busyCursor = false;
    QTimer ticker;
    ticker.setInterval(20);
    connect(&ticker, &QTimer::timeout, this, [&] {
        ++ticks;
        const QCursor *cursor = QGuiApplication::overrideCursor();
        busyCursor = busyCursor || (cursor && cursor->shape() == Qt::BusyCursor);
    });
    ticker.start();

    setXlsChildProbe(blockEverythingAndSpin);
    setXlsChildDeadline(1500);
    WorkbookReader reader;
    const bool opened = reader.open(path);
    setXlsChildProbe(nullptr);
    setXlsChildDeadline(0);

    QVERIFY(!opened);
    QVERIFY2(reader.errorString().contains(QStringLiteral("did not finish")),
        qPrintable(reader.errorString()));
    QVERIFY2(ticks > 5, qPrintable(QString::number(ticks)));
    QVERIFY(busyCursor);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // And a good workbook reads the same way.
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cellText(1, 1), QStringLiteral("1000"));
}

QTEST_MAIN(tst_WorkbookWait)
#include "tst_workbookwait.moc"
