/*
 * Checks the recording seam that other tests rely on in place of real message boxes and dialogs,
 * and the stored settings. While a RecordingSeam exists, calls to the dialogs functions are
 * recorded in it and answered from its queues. An empty queue gives a fixed fallback. Answers have
 * to be queued before the call that uses them.
 */
#include "app/dialogseam.h"
#include "seam/settings.h"
#include "support/recordingseam.h"

#include <QtTest>

class TestDialogSeam : public QObject
{
    Q_OBJECT
private slots:
    void recordsKindTitleAndText();
    void scriptedAnswers();
    void settingsRoundTrip();
};

void TestDialogSeam::recordsKindTitleAndText()
{
    // Constructing it is enough: the calls below are not given the seam and still reach it.
    RecordingSeam seam;
    dialogs::critical(nullptr, "error", "当前打开端口失败,请重试！");
    dialogs::notice(NoticeKind::Warning, "warning", "Currently reading parameter table, \nplease try again later!");
    QCOMPARE(seam.entries.size(), 2);
    QCOMPARE(seam.entries[0].kind, RecordingSeam::Kind::Critical);
    QCOMPARE(seam.entries[0].title, QStringLiteral("error"));
    QCOMPARE(seam.entries[0].text, QStringLiteral("当前打开端口失败,请重试！"));
    QCOMPARE(seam.entries[1].kind, RecordingSeam::Kind::Notice);
    QCOMPARE(seam.entries[1].noticeKind, NoticeKind::Warning);
    // Both kinds, critical and notice, count as messages.
    QCOMPARE(seam.messageCount(), 2);
}

void TestDialogSeam::scriptedAnswers()
{
    RecordingSeam seam;
    // Unscripted: the default button.
    QCOMPARE(dialogs::question(nullptr, "Tips", "Save?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
             QMessageBox::No);
    // Comes before the call, which takes the answer at once and waits for nobody.
    seam.boxAnswers.enqueue(QMessageBox::Yes);
    QCOMPARE(dialogs::question(nullptr, "Tips", "Save?"), QMessageBox::Yes);
    seam.choiceAnswers.enqueue(1);
    // The result is the index of the button in the list, so 1 stands for "Serial".
    QCOMPARE(dialogs::choice(nullptr, BoxKind::Question, "t", "x", {"USB", "Serial"}), 1);
    QCOMPARE(seam.last()->buttons, (QStringList{"USB", "Serial"}));
    seam.fileAnswers.enqueue("/tmp/x.png");
    QCOMPARE(dialogs::saveFileName(nullptr, "Save"), QStringLiteral("/tmp/x.png"));
    // The one queued path was used up by the call before, so this gives an empty name, as a
    // cancelled file dialog does.
    QCOMPARE(dialogs::saveFileName(nullptr, "Save"), QString());

    QDialog dialog;
    dialog.setWindowTitle("Choose");
    QCOMPARE(dialogs::exec(&dialog), int(QDialog::Rejected));
    // A scripted answer is a function that gets the dialog itself, so it can operate its widgets;
    // what it returns becomes the result of exec().
    seam.dialogAnswers.enqueue([](QDialog *d) { d->setProperty("seen", true); return int(QDialog::Accepted); });
    QCOMPARE(dialogs::exec(&dialog), int(QDialog::Accepted));
    QVERIFY(dialog.property("seen").toBool());
    QCOMPARE(seam.last()->dialogClass, QStringLiteral("QDialog"));
}

void TestDialogSeam::settingsRoundTrip()
{
    // The store may still hold a value from elsewhere, so the key is removed first to start from a
    // known state.
    settings::remove(settings::FirstUseTip);
    QVERIFY(!settings::contains(settings::FirstUseTip));
    // An absent key reads as the text "error", not as an empty string; contains() is what tells
    // the two apart.
    QCOMPARE(settings::read(settings::FirstUseTip), QStringLiteral("error"));
    settings::write(settings::FirstUseTip, "12345678");
    QCOMPARE(settings::read(settings::FirstUseTip), QStringLiteral("12345678"));
    settings::remove(settings::FirstUseTip);
}

QTEST_MAIN(TestDialogSeam)
#include "tst_dialogseam.moc"
