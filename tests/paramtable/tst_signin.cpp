/*
 * Drives the sign-in through real windows: a fresh main window is built for each test, the hub's
 * action opens the dialog, and the fields and button are worked as a user would. Results are read
 * from the hub's signed-in state, the tree's hidden rows and the messages kept by the seam.
 * Account and digest live in settings shared by the whole program, so init() and cleanup() both
 * remove them, and a test that needs other values writes them itself. The digest functions are
 * also tested directly, without the dialog.
 */
#include "monitor/mainwindow1.h"
#include "paramtable/logindialog.h"
#include "hub/mainwindow.h"
#include "table/signin.h"
#include "support/recordingseam.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The backstage sign-in: the dialog's checks, the login-only groups shown
// and hidden, and a password that is kept only as a salted digest.
class TestSignIn : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pbkdf2MatchesReferenceVectors_data();
    void pbkdf2MatchesReferenceVectors();
    void storedDigestIsNoClearPassword();
    void refusals_data();
    void refusals();
    void goodPairShowsGroupsAndSignOutHidesThem();
    void enterOnTheButtonSignsInOnce();
    void signOutWhileServiceGroupShownGoesToGroupZero();
    void closingWithoutSuccessReportsFalse();
    void changedSettingIsTheOneChecked();
    void wrongPairHoldsTheNextTryBack();

private:
    // Declared before the window, so that without cleanup() too the window is destroyed first and
    // the seam after it.
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    // This pointer and the ones below are borrowed from the window tree. They hold from init()
    // until cleanup() destroys m_monitor, and init() must look them up anew for the next test.
    MainWindow *m_hub = nullptr;
    loginDialog *m_dialog = nullptr;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_button = nullptr;
    QTreeView *m_tree = nullptr;
    // Tree row of the shipped table's login-only group "14*Factory parameters".
    static constexpr int ServiceRow = 13;

    // Must be called signed out: the same action signs out when signed in, and then no dialog
    // appears. A failed check inside leaves this helper but not the test that called it.
    void signIn(const QString &account, const QString &password);
};

void TestSignIn::init()
{
    // The keys go before the window is built, so a test that was cut short cannot leave its
    // account or digest to the next one, which counts on the defaults.
    settings::remove(signin::AccountKey);
    settings::remove(signin::PasswordDigestKey);
    // The seam must exist before the window, so that a message put up during construction is
    // recorded too; the last check here expects none.
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    m_hub = m_monitor->paraTableWindow;
    m_dialog = m_hub->signInDialog;
    m_account = m_dialog->findChild<QLineEdit *>("lineEdit");
    m_password = m_dialog->findChild<QLineEdit *>("lineEdit_2");
    m_button = m_dialog->findChild<QPushButton *>("pushButton");
    m_tree = m_hub->findChild<QTreeView *>("m_treeView");
    // Qt Test skips the test function when init() fails, so no test runs with a null widget
    // pointer.
    QVERIFY(m_account && m_password && m_button && m_tree);
    QVERIFY(m_seam->entries.isEmpty());
}

void TestSignIn::cleanup()
{
    // The reverse order of init(): the window goes while the seam that records its messages still
    // exists.
    m_monitor.reset();
    m_seam.reset();
    settings::remove(signin::AccountKey);
    settings::remove(signin::PasswordDigestKey);
}

void TestSignIn::signIn(const QString &account, const QString &password)
{
    m_hub->signInAction->trigger();
    QVERIFY(m_dialog->isVisible());
    m_account->setText(account);
    m_password->setText(password);
    QTest::mouseClick(m_button, Qt::LeftButton);
}

void TestSignIn::pbkdf2MatchesReferenceVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    // The length of this text also sets how many key bytes are asked for, since two hex digits
    // make one byte.
    QTest::addColumn<QByteArray>("digestHex");

    // RFC 7914 section 11, and one of Python's hashlib.pbkdf2_hmac.
    QTest::newRow("rfc 7914 1")
        << QByteArray("passwd") << QByteArray("salt") << 1
        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("rfc 7914 80000")
        << QByteArray("Password") << QByteArray("NaCl") << 80000
        << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // The salt starts with a zero byte, which would cut it short if it were handled as a C string.
    // The 80 hex digits ask for 40 bytes: one full SHA-256 block of 32 and the first 8 bytes of a
    // second, so the cutting of the last block is tested as well.
    QTest::newRow("utf-8, odd length")
        << QString::fromUtf8("Zugang-ä").toUtf8() << QByteArray::fromHex("00ff10") << 3
        << QByteArray("736f79353c25044a53dcc3558d7581c68e7ae49eec0be7709e5f55d881f4484e"
                      "6c94396e1ca835a5");
}

void TestSignIn::pbkdf2MatchesReferenceVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, digestHex);
    // Half the digit count is the key length, for example 128 digits give 64 bytes.
    QCOMPARE(
        signin::pbkdf2Sha256(password, salt, iterations, digestHex.size() / 2).toHex(), digestHex);
}

void TestSignIn::storedDigestIsNoClearPassword()
{
    // init() removed the key, so this is the digest in force when nobody has set one.
    const QString stored = settings::read(signin::PasswordDigestKey);
    QVERIFY(stored.startsWith("pbkdf2-sha256$"));
    QVERIFY(!stored.contains("402157"));
    QVERIFY(signin::passwordMatches("402157", stored));
    QVERIFY(!signin::passwordMatches("402158", stored));
    // Malformed digests accept nothing.
    for (const QString &bad : { QString(), QStringLiteral("402157"),
             QStringLiteral("pbkdf2-sha256$0$00$00"), QStringLiteral("md5$1$00$00") })
        QVERIFY(!signin::passwordMatches("402157", bad));
    QCOMPARE(signin::acceptedAccount(), QStringLiteral("Tolbe Drive"));
}

void TestSignIn::refusals_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    // What the password field holds after the refusal. A missing account keeps the typed password,
    // while a wrong pair clears it.
    QTest::addColumn<QString>("passwordAfter");

    const QString empty = "The account number or password is empty, please re-enter";
    const QString wrong = "Wrong account or password, please re-enter";
    QTest::newRow("empty password") << "Tolbe Drive"
                                    << "" << empty << "";
    QTest::newRow("empty account keeps password") << ""
                                                  << "402157" << empty << "402157";
    QTest::newRow("wrong password") << "Tolbe Drive"
                                    << "402158" << wrong << "";
    // The account is compared exactly. This row and the next would sign in if case were folded or
    // spaces trimmed.
    QTest::newRow("account case differs") << "tolbe drive"
                                          << "402157" << wrong << "";
    QTest::newRow("account trailing space") << "Tolbe Drive "
                                            << "402157" << wrong << "";
}

void TestSignIn::refusals()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QFETCH(QString, passwordAfter);

    // The account field comes pre-filled.
    QCOMPARE(m_account->text(), QStringLiteral("Tolbe Drive"));
    signIn(account, password);
    QCOMPARE(m_seam->messageCount(), 1);
    // last() is read after the count has been checked, so there is an entry to point to.
    QCOMPARE(m_seam->last()->kind, RecordingSeam::Kind::Critical);
    QCOMPARE(m_seam->last()->title, QStringLiteral("error"));
    QCOMPARE(m_seam->last()->text, text);
    QCOMPARE(m_password->text(), passwordAfter);
    // The account stays as it was typed, a trailing space included, and is not put back to the
    // default.
    QCOMPARE(m_account->text(), account);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_hub->signedIn);
    QCOMPARE(m_hub->signInAction->text(), QStringLiteral("Sign in"));
    QVERIFY(m_tree->isRowHidden(ServiceRow, QModelIndex()));
}

void TestSignIn::goodPairShowsGroupsAndSignOutHidesThem()
{
    QVERIFY(m_tree->isRowHidden(ServiceRow, QModelIndex()));
    signIn("Tolbe Drive", "402157");
    QCOMPARE(m_seam->messageCount(), 0);
    QVERIFY(m_hub->signedIn);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_password->text().isEmpty());
    QVERIFY(!m_tree->isRowHidden(ServiceRow, QModelIndex()));
    // The row above the login-only group must stay visible in both states, which catches a row
    // number that is one off.
    QVERIFY(!m_tree->isRowHidden(ServiceRow - 1, QModelIndex()));
    QAction *action = m_hub->signInAction;
    QCOMPARE(action->text(), QStringLiteral("Sign out"));
    QCOMPARE(action->toolTip(), QStringLiteral("Exit background"));
    QCOMPARE(action->statusTip(), QStringLiteral("Exit background"));

    // Signed in, the same action signs out at once and must not open the dialog.
    action->trigger();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!m_hub->signedIn);
    QVERIFY(m_tree->isRowHidden(ServiceRow, QModelIndex()));
    QVERIFY(!m_tree->isRowHidden(ServiceRow - 1, QModelIndex()));
    QCOMPARE(action->text(), QStringLiteral("Sign in"));
    QCOMPARE(action->toolTip(), QStringLiteral("Backstage login"));
    QCOMPARE(action->statusTip(), QStringLiteral("Backstage login"));
    QCOMPARE(m_seam->messageCount(), 0);
}

void TestSignIn::enterOnTheButtonSignsInOnce()
{
    m_hub->signInAction->trigger();
    m_password->setText("402157");
    // The account is already filled in, so the password is enough. Return on the button could
    // count both as a key and as a click; a second run would find the password field cleared by
    // the first and report it as empty.
    QTest::keyClick(m_button, Qt::Key_Return);
    QVERIFY(m_hub->signedIn);
    // No second check of the cleared field.
    QCOMPARE(m_seam->messageCount(), 0);

    // Enter in the password field does not sign in.
    m_hub->signInAction->trigger();
    // The trigger before this one signed out; this one opens the dialog again.
    m_hub->signInAction->trigger();
    m_password->setText("402157");
    QTest::keyClick(m_password, Qt::Key_Return);
    QVERIFY(!m_hub->signedIn);
    QCOMPARE(m_seam->messageCount(), 0);
}

void TestSignIn::signOutWhileServiceGroupShownGoesToGroupZero()
{
    signIn("Tolbe Drive", "402157");
    // Calls the slot that a click in the tree would reach, with the index of the login-only row.
    m_hub->on_m_treeView_clicked(m_tree->model()->index(ServiceRow, 0));
    QTableView *table = m_hub->findChild<QTableView *>("m_tableView");
    // Makes sure the group is really on show, since otherwise the checks after signing out would
    // prove nothing.
    QCOMPARE(table->model(), m_hub->groupModels.value(ServiceRow));

    // Signing out hides the row of the group on show, so the hub's index, the table's model and
    // the tree's current row must all move to group 0 together.
    m_hub->signInAction->trigger();
    QCOMPARE(m_hub->currentIndex, 0);
    QCOMPARE(table->model(), m_hub->groupModels.value(0));
    QCOMPARE(m_tree->currentIndex().row(), 0);

    // Signed out on another group, the table stays where it is.
    signIn("Tolbe Drive", "402157");
    m_hub->on_m_treeView_clicked(m_tree->model()->index(4, 0));
    m_hub->signInAction->trigger();
    QCOMPARE(m_hub->currentIndex, 4);
    QCOMPARE(table->model(), m_hub->groupModels.value(4));
}

void TestSignIn::closingWithoutSuccessReportsFalse()
{
    QSignalSpy reported(m_dialog, &loginDialog::emitIsLogin);
    m_hub->signInAction->setEnabled(false);
    m_hub->signInAction->trigger();
    // The dialog is shown directly while the action is disabled, so that the check below can tell
    // that closing the dialog enables the action again.
    m_dialog->show();
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    // Exactly one report per closing: hiding and rejecting the dialog must not each send their
    // own.
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.first().first().toBool(), false);
    QVERIFY(m_hub->signInAction->isEnabled());
    QVERIFY(!m_hub->signedIn);
}

void TestSignIn::changedSettingIsTheOneChecked()
{
    // Written while the window already exists, so this pair counts only if the check reads the
    // settings at the time of the try.
    settings::write(signin::AccountKey, "Service");
    settings::write(signin::PasswordDigestKey,
        signin::digestText("s3cret", QByteArray::fromHex("a1b2c3d4"), 1000));
    signIn("Tolbe Drive", "402157");
    QCOMPARE(m_seam->messageCount(), 1);
    QVERIFY(!m_hub->signedIn);
    m_seam->clear();
    // The refused pair above disabled the button for a moment, and a click on a disabled button
    // would be lost.
    QTRY_VERIFY(m_button->isEnabled());
    // The dialog is still open after the refusal, so the fields are filled directly and signIn()
    // is not used, which would trigger the action again.
    m_account->setText("Service");
    m_password->setText("s3cret");
    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(m_seam->messageCount(), 0);
    QVERIFY(m_hub->signedIn);
    // The digest of an earlier version's 1000 rounds signed in, and was
    // rewritten at today's strength with a new salt.
    const QString upgraded = settings::read(signin::PasswordDigestKey);
    QCOMPARE(signin::iterationsOf(upgraded), 600000);
    QVERIFY(!upgraded.contains("a1b2c3d4"));
    QVERIFY(signin::passwordMatches("s3cret", upgraded));
    QVERIFY(!signin::passwordMatches("s3cret!", upgraded));
}

// After a wrong pair the next try waits a moment: clicks and Enter in the
// pause check nothing; then the right pair signs in.
void TestSignIn::wrongPairHoldsTheNextTryBack()
{
    // The default digest already has the round count that changedSettingIsTheOneChecked() sees
    // after its rewrite, so signing in with it has nothing to raise.
    QCOMPARE(signin::iterationsOf(settings::read(signin::PasswordDigestKey)), 600000);
    signIn("Tolbe Drive", "000000");
    QCOMPARE(m_seam->messageCount(), 1);
    QVERIFY(!m_button->isEnabled());
    // The right password is put in during the pause on purpose: if either try below were checked,
    // it would sign in and the test would fail.
    m_password->setText("402157");
    // click() does nothing on a disabled button. The direct call after it gets past the button's
    // state, so the slot has to keep the pause by itself.
    m_button->click();
    m_dialog->on_pushButton_clicked(); // Enter, through the event filter
    QCOMPARE(m_seam->messageCount(), 1);
    QVERIFY(!m_hub->signedIn);
    QTRY_VERIFY(m_button->isEnabled());
    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(m_seam->messageCount(), 1);
    QVERIFY(m_hub->signedIn);
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
