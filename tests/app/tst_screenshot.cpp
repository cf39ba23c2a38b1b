// The shell's screenshot: a PNG of the active window under the name the user
// chooses, read back with Qt's image reader.
#include "shellfixture.h"

#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Every test starts its own shell and stops linkChoiceTimer at once, so that its tick cannot put a
// further question or window into the test.
class TestScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void cancelWritesNothing();
    void activeWindowSavedAsPng();
    void withoutActiveWindowTheShellIsSaved();
    void unwritablePictureIsReported();
};

void TestScreenshot::cancelWritesNothing()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    s.seam->clear();
    // No file name has been queued, so the question is answered as cancelled.
    s->saveScreenshot();
    const QList<RecordingSeam::Entry> asked = s.seam->ofKind(RecordingSeam::Kind::SaveFile);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Save as local picture"));
    QCOMPARE(asked.first().text, QStringLiteral("PNG Files (*.png);;All Files (*)"));
    QCOMPARE(s.seam->messageCount(), 0);
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestScreenshot::activeWindowSavedAsPng()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Another window of the program is the active one.
    QWidget other;
    // An unusual size, smaller than the shell's minimum of 500 x 400, so the size of the picture
    // alone tells which window was grabbed.
    other.resize(321, 203);
    other.show();
    other.activateWindow();
    // Activation comes back from the window system through the event loop, so it has to be waited
    // for before the picture is taken.
    QTRY_COMPARE(QApplication::activeWindow(), &other);

    const QString name = dir.filePath(QStringLiteral("window.png"));
    s.seam->fileAnswers.enqueue(name);
    // Through the table window's Ctrl+M action, as the user reaches it.
    s->mainWindow1->paraTableWindow->framesAction->trigger();
    QImage picture;
    QVERIFY(picture.load(name, "PNG"));
    QCOMPARE(picture.size(), other.size());
    QCOMPARE(s.seam->messageCount(), 0);
}

void TestScreenshot::withoutActiveWindowTheShellIsSaved()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Without an active window there is nothing to grab but the shell itself, whose size the
    // picture must then have.
    QApplication::setActiveWindow(nullptr);
    QVERIFY(!QApplication::activeWindow());

    const QString name = dir.filePath(QStringLiteral("shell.png"));
    s.seam->fileAnswers.enqueue(name);
    s->saveScreenshot();
    QImage picture;
    QVERIFY(picture.load(name, "PNG"));
    QCOMPARE(picture.size(), s->size());
}

void TestScreenshot::unwritablePictureIsReported()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The temporary folder exists but this folder in it does not, so opening the file for writing
    // fails.
    const QString name = dir.filePath(QStringLiteral("no such folder/shot.png"));
    // Drops what the start recorded, so that the count of one below belongs to the failed save.
    s.seam->clear();
    s.seam->fileAnswers.enqueue(name);
    s->saveScreenshot();
    QVERIFY(!QFile::exists(name));
    QCOMPARE(s.seam->messageCount(), 1);
    QCOMPARE(s.seam->last()->kind, RecordingSeam::Kind::Warning);
    QCOMPARE(s.seam->last()->title, QStringLiteral("error"));
    QCOMPARE(
        s.seam->last()->text, QStringLiteral("The picture could not be saved as\n%1").arg(name));
}

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
