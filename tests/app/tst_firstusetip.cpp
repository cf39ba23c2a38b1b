/*
 * Tests the first-use tip from its stored setting through to the guide button. The dialog reads
 * the setting when it is constructed, so each test stores a value first and then builds the
 * dialog. Ticking the box writes the setting at once but affects the next dialog built, not the
 * open one. The viewer hook takes the place of a real document viewer, and the RecordingSeam
 * catches the message.
 */
#include "app/documents.h"
#include "app/firstusetip1dialog.h"
#include "seam/settings.h"
#include "support/recordingseam.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The first-use tip: its stored setting, the check box and the guide button.
class TestFirstUseTip : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void storedSetting_data();
    void storedSetting();
    void tickingWritesAtOnce();
    void formTexts();
    void guideButton_data();
    void guideButton();
};

// A null string stands for an absent key and an empty one for a stored empty text. isNull() tells
// them apart, where isEmpty() would treat both the same.
static void store(const QString &value)
{
    if (value.isNull())
        settings::remove(settings::FirstUseTip);
    else
        settings::write(settings::FirstUseTip, value);
}

// Qt Test calls this after every test function and data row, also when a check failed and the
// function returned early.
void TestFirstUseTip::cleanup()
{
    // The hooks capture local variables of the tests by reference, which are gone by now, so no
    // hook may stay set.
    documents::setViewerHook(nullptr);
    settings::remove(settings::FirstUseTip);
}

void TestFirstUseTip::storedSetting_data()
{
    QTest::addColumn<QString>("stored"); // null: absent
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("absent") << QString() << "0" << true << false;
    // read() gives "error" for a missing key, so a stored "error" is treated as no setting and
    // replaced by "0".
    QTest::newRow("error counts as absent") << "error"
                                            << "0" << true << false;
    QTest::newRow("0") << "0"
                       << "0" << true << false;
    // The one value in these rows that suppresses the tip and ticks the box.
    QTest::newRow("don't prompt again") << "12345678"
                                        << "12345678" << false << true;
    // An unknown text shows the tip but is left in the store as it is, not replaced by "0".
    QTest::newRow("other text") << "1"
                                << "1" << true << false;
    QTest::newRow("case-sensitive") << "Error"
                                    << "Error" << true << false;
    QTest::newRow("empty") << ""
                           << "" << true << false;
}

void TestFirstUseTip::storedSetting()
{
    QFETCH(QString, stored);
    QFETCH(QString, after);
    QFETCH(bool, shown);
    QFETCH(bool, ticked);

    store(stored);
    FirstUseTip1Dialog dialog;
    // Read before anything is shown: building the dialog alone has to write the default.
    QCOMPARE(settings::read(settings::FirstUseTip), after);
    QVERIFY(settings::contains(settings::FirstUseTip));
    QCOMPARE(dialog.showTip, shown);
    QCOMPARE(dialog.findChild<QCheckBox *>("checkBox")->isChecked(), ticked);
    QVERIFY(dialog.isHidden());
    dialog.showFirstUseTip();
    QCOMPARE(dialog.isVisible(), shown);
    // Once a run: a later link opening does not bring it back.
    dialog.hide();
    // The second call must do nothing, even in the rows where the first one showed the tip.
    dialog.showFirstUseTip();
    QVERIFY(dialog.isHidden());
}

// Follows the check box through three clicks, then builds a second dialog to stand for the next
// start of the program.
void TestFirstUseTip::tickingWritesAtOnce()
{
    store(QStringLiteral("0"));
    FirstUseTip1Dialog dialog;
    auto *box = dialog.findChild<QCheckBox *>("checkBox");
    dialog.show();
    box->click();
    QCOMPARE(settings::read(settings::FirstUseTip), QStringLiteral("12345678"));
    // Takes effect at the next start only.
    QVERIFY(dialog.showTip);
    box->click();
    QCOMPARE(settings::read(settings::FirstUseTip), QStringLiteral("0"));
    // The third click leaves the box ticked and "12345678" stored, which the dialog built next
    // depends on.
    box->click();

    // The next start: not shown, box ticked; the Help menu's show() still
    // shows it.
    FirstUseTip1Dialog next;
    QVERIFY(!next.showTip);
    QVERIFY(next.findChild<QCheckBox *>("checkBox")->isChecked());
    next.showFirstUseTip();
    QVERIFY(next.isHidden());
    // A plain show() does not look at the setting; showFirstUseTip() does.
    next.show();
    QVERIFY(next.isVisible());

    // "Ok" hides, and it is the default: Enter closes the tip without
    // opening the instructions.
    QStringList opened;
    // Records the paths instead of opening them, so an empty list at the end shows that Enter did
    // not press the guide button.
    documents::setViewerHook([&](const QString &path) {
        opened << path;
        return true;
    });
    QVERIFY(dialog.findChild<QPushButton *>("pushButton_2")->isDefault());
    QVERIFY(!dialog.findChild<QPushButton *>("pushButton")->isDefault());
    dialog.activateWindow();
    // Sent to the dialog itself, not to a focused child, so QDialog handles the key and clicks its
    // default button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isHidden());
    QCOMPARE(opened, QStringList());
}

void TestFirstUseTip::formTexts()
{
    FirstUseTip1Dialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tips 1"));
    // isHidden() works on a dialog never shown: it is true for the label that was hidden itself
    // and false for label_2, which appears with the dialog.
    QVERIFY(dialog.findChild<QLabel *>("label")->isHidden());
    QVERIFY(!dialog.findChild<QLabel *>("label_2")->isHidden());
    QVERIFY(dialog.findChild<QLabel *>("label_2")->text().startsWith(
        "If the computer uses the debugging software for the first time, you must \ninstall"));
    QCOMPARE(
        dialog.findChild<QCheckBox *>("checkBox")->text(), QStringLiteral("Don't prompt again"));
    QCOMPARE(dialog.findChild<QPushButton *>("pushButton")->text(),
        QStringLiteral("Open installation instructions and drivers"));
    QCOMPARE(dialog.findChild<QPushButton *>("pushButton_2")->text(), QStringLiteral("Ok"));
}

void TestFirstUseTip::guideButton_data()
{
    QTest::addColumn<bool>("guidePresent");
    QTest::addColumn<bool>("viewerOpens");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("guide opened") << true << true << "On Linux no USB driver needs to be installed";
    // No viewer call is expected here, so viewerOpens has no effect in this row.
    QTest::newRow("guide missing") << false << true << "The file or folder was not found:";
    QTest::newRow("no viewer") << true << false << "No application on this computer could open";
}

// Runs the button in a temporary directory with or without the guide, and with a viewer that
// succeeds or fails. Each case must give one information message that begins with its own first
// line and includes the USB driver notice.
void TestFirstUseTip::guideButton()
{
    QFETCH(bool, guidePresent);
    QFETCH(bool, viewerOpens);
    QFETCH(QString, firstLine);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The current directory belongs to the whole process, so it is kept here and put back
    // afterwards.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString guide = dir.path() + "/KELVO MOTOR-Upper Computer Commissioning Guidance.pdf";
    if (guidePresent) {
        QFile f(guide);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    // An installer lying beside the guide must never be started.
    const QString installer = dir.path() + "/zadig(First USB drive installation point me)";
    {
        QFile f(installer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script leaves a file named "started" beside itself when run, which the end of the
        // test looks for.
        f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
        f.close();
        // Without the execute permission the script could not run at all, and the missing
        // "started" file would prove nothing.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }

    QStringList viewed;
    documents::setViewerHook([&](const QString &path) {
        viewed << path;
        return viewerOpens;
    });
    RecordingSeam seam;
    FirstUseTip1Dialog dialog;
    dialog.show();
    dialog.findChild<QPushButton *>("pushButton")->click();
    // Gives a process started by the click time to leave its file before the check.
    QTest::qWait(100);
    // Restored before the comparisons, because a failing one returns from the function at once and
    // would leave the next test in the temporary directory.
    QDir::setCurrent(before);

    // The viewer must get the full path of the guide, once, and must not be called when the guide
    // is missing.
    QCOMPARE(viewed, guidePresent ? QStringList { guide } : QStringList());
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Information);
    QCOMPARE(seam.last()->title, QStringLiteral("Tips 1"));
    QVERIFY2(seam.last()->text.startsWith(firstLine), qPrintable(seam.last()->text));
    QVERIFY(seam.last()->text.contains(usbDriverSetupNotice()));
    QVERIFY(usbDriverSetupNotice().contains("0x1898") && usbDriverSetupNotice().contains("0x1000")
        && usbDriverSetupNotice().contains("udev"));
    // When the guide is missing, the message has to name the path where it was expected.
    if (!guidePresent)
        QVERIFY(seam.last()->text.contains(guide));
    QVERIFY(dialog.findChildren<QProcess *>().isEmpty());
    QVERIFY(!QFile::exists(dir.path() + "/started"));
    // The dialog stays open.
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestFirstUseTip)
#include "tst_firstusetip.moc"
