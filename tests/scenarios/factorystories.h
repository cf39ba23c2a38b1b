#pragma once

// The factory-tool stories of ToolStories (see toolstories.h, which includes
// this file after its own stories): the board fixture test and the version
// write, both reached through the shell's hidden actions.

#include "factory/intelligenttoolmainwindow.h"
#include "factory/versionnumberwritemainwindow.h"
#include "link/writequeue.h"

#include <QLineEdit>
#include <QTextEdit>

namespace toolhelp
{

const QString VersionTitle = QStringLiteral("版本号写入");
const QString VersionWritten = QStringLiteral("版本号写入-------------写入完成");

// The identity registers in the order the window writes them, and what each
// holds once written from the fields versionFields() fills in.
struct IdentityWrite {
    quint16 reg;
    QList<quint16> words;
};
inline QList<IdentityWrite> identityWrites()
{
    return { { 0x139E, { 0x5678, 0x1234 } }, { 0x13A0, { 0x1231, 0x2026 } },
        { 0x13A2, { 0x869F, 0x0001 } }, { 0x13A4, { 0x00AB, 0x0000 } },
        { 0x13A8, { 0x0827, 0x2020 } }, { 0x13A6, { 0xA55A } }, { 0x13A7, { 0x5AA5 } } };
}

inline void versionFields(VersionNumberWriteMainWindow *w, const QString &version)
{
    w->ui->lineEdit->setText(version);
    w->ui->lineEdit_2->setText(QStringLiteral("20261231"));
    w->ui->spinBox->setValue(99999);
    w->ui->lineEdit_3->setText(QStringLiteral("00ab"));
    w->ui->lineEdit_4->setText(QStringLiteral("20200827"));
}

// The identity registers written, in the order the drive got them.
inline QList<quint16> identityFramesSeen(Scenario &s)
{
    QList<quint16> out;
    for (const QByteArray &frame : s.sim().requests()) {
        const int function = quint8(frame.at(1));
        const quint16 reg = quint16((quint8(frame.at(2)) << 8) | quint8(frame.at(3)));
        if ((function == 6 || function == 16) && reg >= 0x139E && reg <= 0x13A9)
            out << reg;
    }
    return out;
}

// The identity registers cleared at the drive, so that what a write leaves
// there shows.
inline void clearIdentity(Scenario &s)
{
    for (quint16 reg = 0x139E; reg <= 0x13A9; ++reg)
        s.sim().setReg(reg, 0);
}

inline QStringList resultLines(QTextEdit *edit)
{
    QStringList lines;
    for (const QString &line : edit->toPlainText().split('\n', Qt::SkipEmptyParts))
        lines << line.trimmed();
    return lines;
}

} // namespace toolhelp

// The power board on the fixture: the start code reaches the drive, the
// window waits while the drive tests and shows its verdict. Then the
// version numbers: a short version is refused and sends nothing; the whole
// identity reaches the drive in order and the title says so.
inline void ToolStories::fixtureTestAndVersionWrite()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    MainMainWindow *shell = s.shell();

    IntelligenttoolMainWindow *fixture = hub->fixtureTestWindow;
    shell->fixtureTestAction->trigger();
    QVERIFY(fixture->isVisible());
    s.sim().setReg(0x138C, 0);
    s.sim().setReg(0x138D, 0x8000); // the board under test
    s.seam->clear();
    QTest::mouseClick(fixture->ui->pushButton, Qt::LeftButton);
    QCOMPARE(fixture->ui->pushButton->text(), QStringLiteral("停止测试"));
    QTRY_COMPARE_WITH_TIMEOUT(int(s.sim().reg(0x1024)), 0x5671, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(toolhelp::resultLines(fixture->ui->textEdit),
        QStringList { QStringLiteral("正在测试中，请等待……") }, 20000);
    s.sim().setReg(0x138C, 3); // both power-board checks passed
    s.sim().setReg(0x138D, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture->testRunning, 20000);
    QCOMPARE(toolhelp::resultLines(fixture->ui->textEdit),
        (QStringList { QStringLiteral("已经测试完成！"), QStringLiteral("功率板测试正常！") }));
    QCOMPARE(fixture->ui->pushButton->text(), QStringLiteral("开启测试"));
    QVERIFY(!fixture->resultTimer->isActive());
    QCOMPARE(s.noticeTexts(), QString());

    VersionNumberWriteMainWindow *version = hub->versionWriteWindow;
    shell->versionNumberAction->trigger();
    QVERIFY(version->isVisible());
    toolhelp::clearIdentity(s);
    toolhelp::versionFields(version, QStringLiteral("1234567"));
    s.sim().clearRequests();
    s.seam->clear();
    QTest::mouseClick(version->ui->pushButton, Qt::LeftButton);
    QCOMPARE(s.noticeTexts(), QStringLiteral("异常1"));
    QTest::qWait(200);
    QCOMPARE(toolhelp::identityFramesSeen(s), QList<quint16>());

    toolhelp::versionFields(version, QStringLiteral("12345678"));
    s.sim().clearRequests();
    s.seam->clear();
    QTest::mouseClick(version->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 120000);
    const QList<quint16> seen = toolhelp::identityFramesSeen(s);
    const QList<toolhelp::IdentityWrite> writes = toolhelp::identityWrites();
    // Each write goes once, in order; one that got no answer ends the
    // identity there.
    QVERIFY(!seen.isEmpty());
    QVERIFY(seen.size() <= writes.size());
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen[i], writes[i].reg);
    if (seen.size() == writes.size() && s.noticeTexts().isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(version->windowTitle(), toolhelp::VersionWritten, 5000);
        for (const toolhelp::IdentityWrite &w : writes)
            for (int k = 0; k < w.words.size(); ++k)
                QCOMPARE(s.sim().reg(quint16(w.reg + k)), w.words[k]);
        QTRY_COMPARE_WITH_TIMEOUT(version->windowTitle(), toolhelp::VersionTitle, 5000);
    } else {
        // Only under the fault load: a lost request or reply is not sent
        // again (the drive may have taken it), and nothing claims success.
        QVERIFY2(m_faultLoad, qPrintable(s.noticeTexts()));
        QCOMPARE(s.noticeTexts(), linkError());
        QTest::qWait(300);
        QCOMPARE(version->windowTitle(), toolhelp::VersionTitle);
        QCOMPARE(toolhelp::identityFramesSeen(s), seen);
    }
}

// The cable is pulled once the first identity word has reached the drive:
// nothing after it is sent, the title never says written, and a write
// while the link is down is refused.
inline void ToolStories::unplugDuringVersionWrite()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    VersionNumberWriteMainWindow *version = hub->versionWriteWindow;
    s.shell()->versionNumberAction->trigger();
    QVERIFY(version->isVisible());
    toolhelp::versionFields(version, QStringLiteral("12345678"));
    bool pulled = false;
    bool titleClaimed = false;
    QObject context;
    QObject::connect(
        hub->writeQueue, &SingleWriteQueue::writeFinished, &context, [&](int, bool ok) {
            if (ok && !pulled) {
                pulled = true;
                unplug(s, true);
            }
        });
    QObject::connect(version, &QWidget::windowTitleChanged, &context,
        [&](const QString &title) { titleClaimed |= title == toolhelp::VersionWritten; });
    // Under the fault load the first word itself may be lost: the identity
    // then ends there and the engineer presses again.
    for (int press = 0; press < 6 && !pulled; ++press) {
        // A while before pressing again: the drive loses every third request,
        // and pressing at the same point of the poll would meet the same loss.
        QTest::qWait(130 * press);
        toolhelp::clearIdentity(s);
        s.sim().clearRequests();
        s.seam->clear();
        QTest::mouseClick(version->ui->pushButton, Qt::LeftButton);
        QVERIFY2(QTest::qWaitFor([hub] { return hub->writeQueue->isEmpty(); }, 120000),
            qPrintable(s.jobState()));
        if (!pulled) {
            QVERIFY(m_faultLoad);
            QCOMPARE(toolhelp::identityFramesSeen(s), QList<quint16> { 0x139E });
        }
    }
    QVERIFY(pulled);
    QTest::qWait(300);
    // The second word met the pulled link: a silent drive still hears it,
    // an unplugged USB device never gets it.
    QList<quint16> frames { 0x139E };
    if (m_link == ScenarioLink::Serial)
        frames << 0x13A0;
    QCOMPARE(toolhelp::identityFramesSeen(s), frames);
    QCOMPARE(s.sim().reg(0x139E), quint16(0x5678));
    QCOMPARE(s.sim().reg(0x139F), quint16(0x1234));
    for (quint16 reg = 0x13A0; reg <= 0x13A9; ++reg)
        QCOMPARE(s.sim().reg(reg), quint16(0));
    QVERIFY(!titleClaimed);
    QCOMPARE(version->windowTitle(), toolhelp::VersionTitle);
    // Told once of the write that failed (the USB poll adds notices of its
    // own: lost replies, the device gone).
    int linkErrors = 0;
    for (const RecordingSeam::Entry &e : s.notices())
        linkErrors += e.text == linkError();
    QVERIFY2(linkErrors == 1, qPrintable(s.noticeTexts()));
    QCOMPARE(firstSuccessNotice(s), QString());

    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));
    s.seam->clear();
    QTest::mouseClick(version->ui->pushButton, Qt::LeftButton);
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    disableWhileDownGoesOutWhenBack(s);
}

// The drive is switched off (its port goes away) once the first identity
// word has reached it: nothing after it is sent and nothing claims success.
// A new drive comes up on the same port name, enabled at its keypad; the
// user applies the serial settings again, and a disable asked for while the
// drive was off goes out to it.
inline void ToolStories::switchedOffDuringVersionWrite()
{
    if (m_link != ScenarioLink::Serial)
        QSKIP("the port and its settings are the serial line's");
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    VersionNumberWriteMainWindow *version = hub->versionWriteWindow;
    s.shell()->versionNumberAction->trigger();
    toolhelp::versionFields(version, QStringLiteral("12345678"));
    bool off = false;
    bool titleClaimed = false;
    QObject context;
    QObject::connect(
        hub->writeQueue, &SingleWriteQueue::writeFinished, &context, [&](int, bool ok) {
            if (ok && !off) {
                off = true;
                s.stopDrive();
            }
        });
    QObject::connect(version, &QWidget::windowTitleChanged, &context,
        [&](const QString &title) { titleClaimed |= title == toolhelp::VersionWritten; });
    for (int press = 0; press < 6 && !off; ++press) {
        QTest::qWait(130 * press);
        toolhelp::clearIdentity(s);
        s.seam->clear();
        QTest::mouseClick(version->ui->pushButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 120000);
    }
    QVERIFY(off);
    QTest::qWait(300);
    QVERIFY(!titleClaimed);
    QCOMPARE(version->windowTitle(), toolhelp::VersionTitle);
    QCOMPARE(firstSuccessNotice(s), QString());
    QVERIFY2(!s.notices().isEmpty(), "the failure was not told");
    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));

    s.seam->clear();
    s.monitor()->ui->pushButton_4->click(); // CloseEnable
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    QVERIFY2(s.restartDrive(), qPrintable(s.errorString()));
    s.sim().setReg(0x1000, 10); // the new drive enabled at its keypad
    QList<quint16> identity;
    for (quint16 reg = 0x139E; reg <= 0x13A9; ++reg)
        identity << s.sim().reg(reg);
    s.reapplySerialSettings();
    QVERIFY(s.waitForStatus(QStringLiteral("Normal communication")));
    QTRY_COMPARE_WITH_TIMEOUT(s.sim().reg(0x1000), quint16(1), 20000);
    // Nothing of the identity went to the new drive.
    for (quint16 reg = 0x139E; reg <= 0x13A9; ++reg)
        QCOMPARE(s.sim().reg(reg), identity.value(reg - 0x139E));
    s.hub()->readAction->trigger();
    QVERIFY(s.waitForTableRead());
    QCOMPARE(s.firstMismatch(), QString());
}
