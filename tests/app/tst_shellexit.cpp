#include "shellfixture.h"

#include "app/exitdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

// "OK" in the exit question ends the program's event loop. This runs the
// application's own loop, so it has a test executable of its own.
class TestShellExit : public QObject
{
    Q_OBJECT
private slots:
    void okEndsTheEventLoop();
};

void TestShellExit::okEndsTheEventLoop()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    ExitDialog *exit = shell->exitDialog;
    shell->showSubWindow(1, shell->mainWindow1->paraTableWindow);

    int questions = 0;
    QTimer::singleShot(0, shell, [&] {
        shell->close();
        questions += exit->isVisible();
        QTest::mouseClick(exit->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    });
    // A loop that did not end would hang the test; leave with a code of our own.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(60000);

    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(questions, 1);
    QVERIFY(exit->exitConfirmed);
    QVERIFY(!shell->isVisible());
    QVERIFY(!exit->isVisible());
    // The tool windows were closed on the way, none was deleted.
    QVERIFY(!shell->mainWindow1->isVisible());
    QVERIFY(!shell->mainWindow1->paraTableWindow->isVisible());
    QCOMPARE(shell->mdiArea->subWindowList().size(), 17);
}

QTEST_MAIN(TestShellExit)
#include "tst_shellexit.moc"
