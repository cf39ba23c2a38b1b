#pragma once

// The operation-mode and DI/DO stories of ToolStories (see toolstories.h,
// which includes this file after its own stories).

#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "jobs/didoqueue.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace toolhelp
{

// The request, command and DI/DO jobs have sent everything asked of them.
inline bool driveQueuesIdle(MainWindow *hub)
{
    return QTest::qWaitFor(
        [hub] {
            return hub->diDoQueue->isEmpty() && hub->commandQueue->isEmpty()
                && hub->requestQueue->isEmpty() && !hub->requestTimer->isActive();
        },
        120000);
}

// A channel row of the DI/DO window checked by a click and set as the user
// sets it; returns the word the drive is to hold (level in the high byte).
inline quint16 chooseDiDo(DixDoxConfigDialog *d, const QString &address, int function, int level)
{
    QCheckBox *box = d->channelBoxes.value(address);
    if (!box->isChecked())
        box->click();
    d->functionCombos.value(address)->setCurrentIndex(function);
    d->levelCombos.value(address)->setCurrentIndex(level);
    return quint16((level << 8) | function);
}

// A function other than the one the drive holds for that channel.
inline int otherFunction(Scenario &s, const QString &address, int wanted)
{
    const int held = s.sim().reg(quint16(address.toUInt(nullptr, 16))) & 0xFF;
    return held == wanted ? wanted + 1 : wanted;
}

} // namespace toolhelp

// The operation mode from the monitor's mode button, then DI/DO functions
// and levels, a software command bit and the filter time from the DI/DO
// window: each in the drive, in the table and on the windows.
inline void ToolStories::operationModeAndDiDoFunctions()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    MainWindow1 *monitor = s.monitor();

    // Speed loop clockwise, or position loop when the drive is already in
    // speed loop.
    operationModeDialog *mode = monitor->operationModeDialog;
    monitor->ui->pushButton_37->click();
    QVERIFY(mode->isVisible());
    const int chosen = (s.sim().reg(0x100A) & 0x7) == 1 ? 0 : 1;
    mode->findChild<QRadioButton *>(chosen == 0 ? "radioButton" : "radioButton_2")->click();
    QCheckBox *cw = mode->findChild<QCheckBox *>("checkBox_2");
    if (!cw->isChecked())
        cw->click();
    s.seam->clear();
    QTest::mouseClick(mode->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QVERIFY(mode->isHidden());
    QVERIFY(toolhelp::driveQueuesIdle(hub));
    const quint16 word = quint16(chosen | 0x10);
    QCOMPARE(s.sim().reg(0x100A), word);
    // The poll reads 1000-100F as well: a read answered just before the
    // write went out shows the old word until the next one.
    QTRY_COMPARE_WITH_TIMEOUT(toolhelp::cellRegister(hub, "100A"), word, 5000);
    QCOMPARE(monitor->modeLabel->text(), mode->modeNames.value(chosen));
    QCOMPARE(s.noticeTexts(), QString());

    // Two inputs and an output, the inputs' Configure and the outputs'.
    DixDoxConfigDialog *dido = monitor->dixDoxConfigDialog;
    monitor->diDoAction->trigger();
    QVERIFY(dido->isVisible());
    QVERIFY(dido->windowTitle().endsWith(QStringLiteral("Refresh success")));
    const QMap<QString, quint16> channels = {
        { "1232", toolhelp::chooseDiDo(dido, "1232", toolhelp::otherFunction(s, "1232", 5), 1) },
        { "1234", toolhelp::chooseDiDo(dido, "1234", toolhelp::otherFunction(s, "1234", 12), 0) },
        { "123B", toolhelp::chooseDiDo(dido, "123B", toolhelp::otherFunction(s, "123B", 3), 0) },
    };
    s.seam->clear();
    dido->findChild<QPushButton *>("pushButton_2")->click();
    dido->findChild<QPushButton *>("pushButton_5")->click();
    QVERIFY(toolhelp::driveQueuesIdle(hub));
    for (auto it = channels.begin(); it != channels.end(); ++it)
        QCOMPARE(s.sim().reg(quint16(it.key().toUInt(nullptr, 16))), it.value());
    QCOMPARE(toolhelp::firstCellOffDrive(s, channels.keys()), QString());
    QVERIFY2(dido->windowTitle().endsWith(QStringLiteral("Configure digital IO output succeeded")),
        qPrintable(dido->windowTitle()));

    // A software command: bit 6 of 100B, as the drive holds the word.
    const quint16 commands = s.sim().reg(0x100B);
    QCheckBox *bit6 = dido->findChild<QCheckBox *>("checkBox_5");
    bit6->click();
    QVERIFY(toolhelp::driveQueuesIdle(hub));
    QCOMPARE(s.sim().reg(0x100B), quint16(commands ^ 0x0040));
    QTRY_COMPARE_WITH_TIMEOUT(bit6->isChecked(), bool(s.sim().reg(0x100B) & 0x0040), 5000);

    // The filter time, typed and confirmed with Enter.
    QSpinBox *filter = dido->findChild<QSpinBox *>("spinBox");
    const int ms = s.sim().reg(0x122F) == 250 ? 251 : 250;
    filter->setValue(ms);
    QTest::keyClick(filter, Qt::Key_Return);
    QVERIFY(toolhelp::driveQueuesIdle(hub));
    QCOMPARE(s.sim().reg(0x122F), quint16(ms));
    QCOMPARE(hub->valueText("122F"), QString::number(ms));
    QTRY_COMPARE_WITH_TIMEOUT(
        toolhelp::firstCellOffDrive(s, { "100A", "100B", "122F" }), QString(), 5000);
    QCOMPARE(s.noticeTexts(), QString());
}

// The cable is pulled once the inputs' Configure has reached the drive: the
// outputs' Configure queued behind it ends without success, its channels
// keep the drive's words in the table; a Configure while the link is down
// is refused and sends nothing.
inline void ToolStories::unplugDuringDiDoConfigure()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    DixDoxConfigDialog *dido = s.monitor()->dixDoxConfigDialog;
    s.monitor()->diDoAction->trigger();
    QVERIFY(dido->isVisible());
    const QStringList inputs = { "1230", "1231" }, outputs = { "123A", "123B", "123C" };
    QMap<QString, quint16> before, asked;
    int function = 4;
    for (const QString &a : inputs + outputs) {
        before[a] = s.sim().reg(quint16(a.toUInt(nullptr, 16)));
        asked[a] = toolhelp::chooseDiDo(dido, a, toolhelp::otherFunction(s, a, function++), 0);
    }
    QList<bool> ends;
    QObject context;
    QObject::connect(
        hub->diDoQueue, &DiDoQueue::finished, &context, [&](int, int, bool acknowledged, int) {
            ends << acknowledged;
            if (ends.size() == 1)
                unplug(s, true);
        });
    s.seam->clear();
    dido->findChild<QPushButton *>("pushButton_2")->click();
    dido->findChild<QPushButton *>("pushButton_5")->click();
    QVERIFY2(QTest::qWaitFor([hub] { return hub->diDoQueue->isEmpty(); }, 180000),
        qPrintable(s.jobState()));
    QCOMPARE(ends, (QList<bool> { true, false }));
    for (const QString &a : inputs)
        QCOMPARE(s.sim().reg(quint16(a.toUInt(nullptr, 16))), asked[a]);
    for (const QString &a : outputs)
        QCOMPARE(s.sim().reg(quint16(a.toUInt(nullptr, 16))), before[a]);
    // The first output's write met the pulled link: the drive may have
    // taken it for all the program knows, so its cell has no value until it
    // is read back. Every other cell holds the drive's word.
    QVERIFY2(s.unknownCells().isEmpty() || s.unknownCells() == QStringList { outputs.first() },
        qPrintable(s.unknownCells().join(' ')));
    QCOMPARE(toolhelp::firstKnownCellOffDrive(s, inputs + outputs), QString());
    QVERIFY2(s.noticeTexts().contains(linkError()), qPrintable(s.noticeTexts()));
    QCOMPARE(firstSuccessNotice(s), QString());
    QVERIFY(!dido->windowTitle().endsWith(QStringLiteral("Configure digital IO output succeeded")));

    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));
    s.seam->clear();
    dido->findChild<QPushButton *>("pushButton_5")->click();
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    QVERIFY(hub->diDoQueue->isEmpty());
    QCOMPARE(toolhelp::firstKnownCellOffDrive(s, outputs), QString());
    disableWhileDownGoesOutWhenBack(s);
    QCOMPARE(toolhelp::firstCellOffDrive(s, inputs + outputs), QString());
}
