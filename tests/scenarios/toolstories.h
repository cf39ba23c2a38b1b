#pragma once

// The commissioning engineer's stories with the tool windows, run against
// the whole program as the main road's stories are (see stories.h): the
// oscilloscope and its spectrum, a drive fault on the alarm window and its
// export, the set-up wizard, the discharge, voltage and command-source
// dialogs, the operation mode and DI/DO functions, the CANopen mapping and
// its EDS file, the board fixture test and the version write (the last
// three groups in drivefunctionstories.h, fieldbusstories.h and
// factorystories.h). Each story also pulls the link once in the middle of
// what it runs: nothing then claims success, no cell keeps a value the
// drive did not take, and a software disable asked for while the link is
// down goes out when it is back.

#include "alarms/alarmmainwindow.h"
#include "app/mainmainwindow.h"
#include "app/ttkgiflabelwidget.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "hub/writesequence.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"
#include "scope/plot.h"
#include "support/scenariofixture.h"
#include "wizard/configguideinfordialog.h"
#include "wizard/wizard1dialog.h"
#include "wizard/wizardmainwindow.h"

// The form headers (ui_*.h) are included by each tst_*.cpp, where the form
// compiler looks for them.

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class ToolStories : public QObject
{
    Q_OBJECT
public:
    ToolStories(ScenarioLink link, bool faultLoad) : m_link(link), m_faultLoad(faultLoad) { }

private slots:
    void scopeSweepShowsItsSpectrum();
    void unplugWhileSampling();
    void faultLightsTheLampAndIsExported();
    void wizardFromStartToThePowerOffSave();
    void unplugDuringAWizardStep();
    void dischargeVoltageAndCommandSource();
    void unplugDuringDischargeWrites();
    void operationModeAndDiDoFunctions();
    void unplugDuringDiDoConfigure();
    void canopenPresetWrittenAndEds();
    void unplugDuringCanopenWrites();
    void fixtureTestAndVersionWrite();
    void unplugDuringVersionWrite();
    void switchedOffDuringVersionWrite();
    void ethercatMappingAndActivation();
    void unplugDuringEthercatConfig();

private:
    bool startProgram(Scenario &s);
    void unplug(Scenario &s, bool unplugged)
    {
        if (m_link == ScenarioLink::Usb)
            s.usb()->device(0).present = !unplugged;
        else
            s.sim().setSilent(unplugged);
    }
    QString linkError() const
    {
        return m_link == ScenarioLink::Usb ? QStringLiteral("USB Communication error  ")
                                           : QStringLiteral("Communication timeout!  ");
    }
    // With the link down (status red): CloseEnable is refused with its
    // notice but stays queued; plugged back in, the drive gets it, and the
    // table is read again with the drive's values.
    void disableWhileDownGoesOutWhenBack(Scenario &s);
    // No notice of the run claims a success.
    static QString firstSuccessNotice(const Scenario &s);

    ScenarioLink m_link;
    bool m_faultLoad;
};

// The stories fall in parts, each run by an executable of its own so that
// none runs much over a minute under the fault load: the oscilloscope's
// sweep (alone: a whole sweep through the fault load is the longest story);
// sampling with the link pulled and the alarms; the wizard with the
// discharge, voltage and command-source dialogs; the discharge writes with
// the link pulled, the operation mode and DI/DO functions; the CANopen
// mapping; the EtherCAT mapping and activation; the factory tools. A new
// story is one more slot of ToolStories and one more name here.
enum class ToolPart {
    Scope,
    ScopeAlarms,
    WizardFunctions,
    DriveFunctions,
    Fieldbus,
    EtherCat,
    Factory
};

inline QStringList toolStoriesOf(ToolPart part)
{
    switch (part) {
    case ToolPart::Scope:
        return { "scopeSweepShowsItsSpectrum" };
    case ToolPart::ScopeAlarms:
        return { "unplugWhileSampling", "faultLightsTheLampAndIsExported" };
    case ToolPart::WizardFunctions:
        return { "wizardFromStartToThePowerOffSave", "unplugDuringAWizardStep",
            "dischargeVoltageAndCommandSource" };
    case ToolPart::DriveFunctions:
        return { "unplugDuringDischargeWrites", "operationModeAndDiDoFunctions",
            "unplugDuringDiDoConfigure" };
    case ToolPart::Fieldbus:
        return { "canopenPresetWrittenAndEds", "unplugDuringCanopenWrites" };
    case ToolPart::EtherCat:
        return { "ethercatMappingAndActivation", "unplugDuringEthercatConfig" };
    case ToolPart::Factory:
        return { "fixtureTestAndVersionWrite", "unplugDuringVersionWrite",
            "switchedOffDuringVersionWrite" };
    }
    return {};
}

// Runs one part of the tool stories on one link, with or without the fault
// load; names given on the command line choose among them as usual.
#define TOOL_SCENARIO_MAIN(link, faultLoad, part)                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        ToolStories stories(link, faultLoad);                                                      \
        QStringList arguments = app.arguments();                                                   \
        if (arguments.size() == 1)                                                                 \
            arguments << toolStoriesOf(part);                                                      \
        return QTest::qExec(&stories, arguments);                                                  \
    }

namespace toolhelp
{

const QString AbnormalText = QStringLiteral("The current communication is abnormal!");
const QString CommandSourceTip
    = QStringLiteral("When the writing is completed, you need to click \"EEPROM\" ,make the power "
                     "on again still work.");

inline quint16 cellRegister(MainWindow *hub, const QString &address)
{
    QStandardItemModel *model = hub->modelOf(address);
    if (!model)
        return 0xFFFF;
    const std::optional<quint32> v = paramcells::rowRegisterValue(model, hub->rowOf(address));
    return v ? quint16(*v) : quint16(0xFFFF);
}

// Cells of these addresses hold what the drive holds.
inline QString firstCellOffDrive(Scenario &s, const QStringList &addresses)
{
    for (const QString &a : addresses) {
        const quint16 held = s.sim().reg(quint16(a.toUInt(nullptr, 16)));
        const quint16 shown = cellRegister(s.hub(), a);
        if (held != shown)
            return QStringLiteral("%1 shows %2 (%3), the drive holds %4")
                .arg(a, s.hub()->valueText(a))
                .arg(shown)
                .arg(held);
    }
    return {};
}

// The same, passing a cell with no value whose write is in doubt (no answer)
// and waits for its read-back.
inline QString firstKnownCellOffDrive(Scenario &s, const QStringList &addresses)
{
    QStringList known;
    for (const QString &a : addresses)
        if (!cellmarks::isValueUnknown(s.hub()->valueItem(a)))
            known << a;
    return firstCellOffDrive(s, known);
}

// The history workbook as openpyxl reads it: the texts of every row.
inline QJsonArray workbookRows(const QString &path)
{
    static const char script[] = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(open(sys.argv[1], "rb"))
ws = wb.worksheets[0]
print(json.dumps([[None if c.value is None else str(c.value) for c in row]
                  for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=3)]))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { "-c", QString::fromUtf8(script), path });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

} // namespace toolhelp

inline bool ToolStories::startProgram(Scenario &s)
{
    return s.startConnectedAndRead();
}

inline QString ToolStories::firstSuccessNotice(const Scenario &s)
{
    for (const RecordingSeam::Entry &e : s.notices())
        if (e.text.contains(QStringLiteral("success"), Qt::CaseInsensitive)
            || e.text.contains(QStringLiteral("成功"))
            || e.text.contains(QStringLiteral("completed")))
            return e.text;
    return {};
}

inline void ToolStories::disableWhileDownGoesOutWhenBack(Scenario &s)
{
    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));
    // Wait for the table read the program asks for once the link is back,
    // so that the read after the plug-in starts from a known state.
    QTRY_VERIFY_WITH_TIMEOUT(s.monitor()->tableReadRequest == 2, 20000);
    s.sim().setReg(0x1000, 10); // the motor is enabled at the keypad
    s.seam->clear();
    s.monitor()->ui->pushButton_4->click(); // CloseEnable
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    QCOMPARE(s.sim().reg(0x1000), quint16(10));
    unplug(s, false);
    QVERIFY(s.waitForStatus(QStringLiteral("Normal communication")));
    QTRY_COMPARE_WITH_TIMEOUT(s.sim().reg(0x1000), quint16(1), 20000);
    QVERIFY(s.waitForTableRead());
    // The read after the plug-in may have met 1000 before the disable went
    // out: a read of its own then holds the drive's values.
    s.hub()->readAction->trigger();
    QVERIFY(s.waitForTableRead());
    QCOMPARE(s.firstMismatch(), QString());
    QCOMPARE(s.unknownCells(), QStringList());
}

// ---- The oscilloscope ---------------------------------------------------------

// Channel 1 set to the position reference, Read: a whole sweep of fresh
// drive answers, newest first, on the plot; the spectrum window shows the
// transform of that sweep.
inline void ToolStories::scopeSweepShowsItsSpectrum()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    MainMainWindow *shell = s.shell();
    OSC_MAIN *osc = shell->oscWindow;
    // The drive's position reference rises by one per request it serves.
    s.sim().drive().setLiveUpdate([n = 0](drivesim::RegisterBank &r, auto) mutable {
        ++n;
        r.set(0x1008, std::uint16_t(n));
        r.set(0x1009, std::uint16_t(n >> 16));
    });
    shell->oscilloscopeAction->trigger();
    QVERIFY(osc->isVisible());
    osc->channelSignalCombos[0]->setCurrentIndex(9); // "8:position ref"
    if (m_link == ScenarioLink::Usb) {
        QTest::mouseClick(osc->m_cureConfigOkButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            osc->windowTitle().contains(QStringLiteral("通道内容设置成功")), 20000);
        QCOMPARE(s.sim().reg(0x1248), quint16(8));
    } else {
        // The serial line's Set writes nothing: the channel is chosen at the
        // keypad and the table follows.
        s.sim().setReg(0x1248, 8);
        paramcells::storeRegisterText(hub->modelOf("1248"), hub->rowOf("1248"), "0008");
    }
    QCOMPARE(toolhelp::cellRegister(hub, "1248"), quint16(8));

    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Stop"));
    // With a third of the frames lost on the serial line, every retried
    // read is followed by the link listening out the replies still owed
    // before the next frame, and the poll takes its turns on the same lossy
    // line: a sweep takes about six minutes.
    QTRY_COMPARE_WITH_TIMEOUT(int(osc->m_plot->curve(0)->dataSize()), 1000, 600000);
    hub->scopeTimer->stop(); // held as drawn: Stop would clear the screen
    Curve *curve = osc->m_plot->curve(0);
    double sum = curve->sample(0).y();
    for (size_t i = 1; i < 1000; ++i) {
        QCOMPARE(curve->sample(i).x(), double(i));
        // Every point a later answer than the one after it.
        QVERIFY2(curve->sample(i).y() < curve->sample(i - 1).y(), qPrintable(QString::number(i)));
        sum += curve->sample(i).y();
    }
    QVERIFY(sum > 0);

    QVERIFY(osc->m_spectrumButton);
    osc->m_OSC_FFTWMainWindow_QPushButtonClicked();
    OSC_FFTWMainWindow *fft = shell->fftWindow;
    QVERIFY(fft->isVisible());
    const QVector<double> &spectrum = fft->spectrum();
    QCOMPARE(spectrum.size(), 500);
    // Bin 0 is the sum of the sweep; a ramp has most of its energy low.
    QCOMPARE(spectrum[0], std::abs(sum));
    QVERIFY(spectrum[1] > spectrum[100]);
    QCOMPARE(int(fft->m_spectrumPlot->curve(0)->dataSize()), 500);
    QCOMPARE(s.noticeTexts(), QString());

    // Stop: idle, the screen cleared.
    hub->scopeTimer->start();
    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Read"));
    QVERIFY(!hub->readingScopeData);
    QCOMPARE(s.noticeTexts(), QString());
}

// The cable is pulled while the oscilloscope samples: sampling ends with its
// failure, never a success; a new Read while the link is down is refused.
inline void ToolStories::unplugWhileSampling()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    OSC_MAIN *osc = s.shell()->oscWindow;
    s.shell()->oscilloscopeAction->trigger();
    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    QVERIFY(hub->readingScopeData);
    QTRY_VERIFY_WITH_TIMEOUT(s.monitor()->scopeSamples.channel(1)->size() > 50, 30000);
    unplug(s, true);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingScopeData, 30000);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Read"));
    QVERIFY(!hub->scopeTimer->isActive());
    QCOMPARE(firstSuccessNotice(s), QString());
    QVERIFY2(!s.notices().isEmpty(), "the failure was not told");
    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));

    s.seam->clear();
    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    QVERIFY(!hub->readingScopeData);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Read"));
    disableWhileDownGoesOutWhenBack(s);
}

// ---- The alarm window -----------------------------------------------------------

// An over-current latched in the drive: the poll lights its lamp, shows
// the trouble code and adds one history row; the history exported reads
// back in openpyxl; the monitor's fault reset clears the lamp. With the link
// pulled the reset is refused and sends nothing: the lamp stays lit after
// the plug-in.
inline void ToolStories::faultLightsTheLampAndIsExported()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainMainWindow *shell = s.shell();
    AlarmMainWindow *w = shell->alarmWindow;
    shell->alarmAction->trigger();
    QVERIFY(w->isVisible());
    QLabel *curOvr = w->realFault1Lamps.value(3);
    QVERIFY(curOvr);
    const QString lit = QStringLiteral("color:rgb(200, 0, 0);");
    const QString dark = QStringLiteral("color:rgb(105, 95, 77);");
    QCOMPARE(curOvr->styleSheet(), dark);
    const int rowsBefore = w->historyModel->rowCount();

    QVERIFY(s.sim().drive().injectFault(0x1303, 0x0008));
    QTRY_COMPARE_WITH_TIMEOUT(curOvr->styleSheet(), lit, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(
        AlarmMainWindow::lcdText(w->ui->lcdNumber_4), QStringLiteral("0008"), 5000);
    QCOMPARE(w->realFault1Lamps.value(2)->styleSheet(), dark);
    QTest::qWait(500); // a few more polls of the same fault
    QCOMPARE(w->historyModel->rowCount(), rowsBefore + 1);
    QCOMPARE(w->historyModel->item(rowsBefore, 1)->text(), QStringLiteral("0008"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.xlsx"));
    s.seam->clear();
    s.seam->fileAnswers.enqueue(path);
    QTest::mouseClick(w->ui->pushButton_20, Qt::LeftButton);
    QCOMPARE(s.noticeTexts(),
        QStringLiteral("Excel Files(*.xlsx);; Excel Files (*.xls) | 已成功保存表格数据！"));
    const QJsonArray rows = toolhelp::workbookRows(path);
    QCOMPARE(rows.size(), 1 + rowsBefore + 1);
    QCOMPARE(rows[0].toArray()[1].toString(), QStringLiteral("Trouble code"));
    QCOMPARE(rows.last().toArray()[1].toString(), QStringLiteral("0008"));
    QCOMPARE(rows.last().toArray()[2].toString(), w->historyModel->item(rowsBefore, 2)->text());

    s.seam->clear();
    s.monitor()->on_pushButton_35_clicked(); // FaultReset
    QTRY_COMPARE_WITH_TIMEOUT(curOvr->styleSheet(), dark, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(
        AlarmMainWindow::lcdText(w->ui->lcdNumber_4), QStringLiteral("0000"), 5000);
    QCOMPARE(w->historyModel->rowCount(), rowsBefore + 1);
    QCOMPARE(s.noticeTexts(), QString());

    // Tripped again, and the cable pulled: the reset is refused.
    QVERIFY(s.sim().drive().injectFault(0x1303, 0x0008));
    QTRY_COMPARE_WITH_TIMEOUT(curOvr->styleSheet(), lit, 20000);
    unplug(s, true);
    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));
    s.seam->clear();
    s.monitor()->on_pushButton_35_clicked();
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    disableWhileDownGoesOutWhenBack(s);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(s.sim().reg(0x1303) & 0x0008, 0x0008);
    QTRY_COMPARE_WITH_TIMEOUT(curOvr->styleSheet(), lit, 20000);
}

// ---- The set-up wizard --------------------------------------------------------

namespace toolhelp
{

// The wizard opened from the tool bar and started as a guided set-up:
// Start, the mode chooser's OK, "Yes" to the disable question.
inline WizardMainWindow *startWizard(Scenario &s)
{
    MainWindow *hub = s.hub();
    WizardMainWindow *wizard = hub->wizardWindow;
    s.shell()->guideAction->trigger();
    if (!wizard->isVisible())
        return nullptr;
    wizard->ui->pushButton_11->click(); // Start
    if (!wizard->guideInfoDialog->isVisible())
        return nullptr;
    s.seam->boxAnswers.enqueue(QMessageBox::Yes);
    wizard->guideInfoDialog->ui->pushButton->click();
    if (!QTest::qWaitFor([hub] { return hub->wizardActive; }, 20000))
        return nullptr;
    return wizard;
}

const QString DisableQuestion = QStringLiteral(
    "Is the configuration on and will automatically cut off \nthe motor output (off enable) "
    "when it is on?");

} // namespace toolhelp

// Start (the motor is disabled first), the motor and feedback step with
// its values in the drive, on to the next step, then the power-off save.
inline void ToolStories::wizardFromStartToThePowerOffSave()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    s.sim().setReg(0x1000, 10);
    s.seam->clear();
    WizardMainWindow *wizard = toolhelp::startWizard(s);
    QVERIFY(wizard);
    QCOMPARE(s.noticeTexts(), toolhelp::DisableQuestion);
    QCOMPARE(s.sim().reg(0x1000), quint16(1));
    QVERIFY(wizard->ui->tabWidget->isVisible());

    // A UVW feedback: pole pairs, then the motor/feedback word.
    wizard->ui->comboBox_13->setCurrentIndex(0);
    wizard->ui->tabWidget_2->setCurrentIndex(4);
    const int poles = s.sim().reg(0x1184) == 5 ? 6 : 5;
    wizard->ui->spinBox_44->setValue(poles);
    s.seam->clear();
    wizard->ui->pushButton_78->click();
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->stepRunning(), 30000);
    QCOMPARE(s.sim().reg(0x1184), quint16(poles));
    QCOMPARE(s.sim().reg(0x117D), quint16(0));
    QCOMPARE(toolhelp::firstCellOffDrive(s, { "1184", "117D" }), QString());
    QTRY_COMPARE_WITH_TIMEOUT(wizard->ui->tabWidget->currentIndex(), 1, 10000);
    QCOMPARE(s.noticeTexts(), QString());

    // Steps 2 and 3 are set by hand here: the power-off save follows the
    // application step.
    const int savesBefore = s.sim().eepromSaves();
    wizard->guideStep = 3;
    s.seam->choiceAnswers.enqueue(0); // 确定
    wizard->setGuideTitle(1, 1, QStringLiteral("正在配置"), 10);
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->savedNoticeDialog->isHidden(), 20000);
    // Once, or again when the drive's reply to the first was lost.
    QVERIFY(s.sim().eepromSaves() > savesBefore);
    if (!m_faultLoad)
        QCOMPARE(s.sim().eepromSaves(), savesBefore + 1);
    QCOMPARE(s.noticeTexts(),
        QStringLiteral("为保证参数在下次重新上电仍然有效\n必须对驱动器进行“断电保存”"));
    QCOMPARE(wizard->savedNoticeDialog->label->text(),
        QStringLiteral("保存成功！已配置的参数重上后仍然有效。"));
    QVERIFY(wizard->busyIndicator->isHidden());
}

// The cable is pulled after the first write of a wizard step: the step
// stays, says nothing of configuring, the word never sent keeps its old
// cell; the disable still goes out once the link is back.
inline void ToolStories::unplugDuringAWizardStep()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    WizardMainWindow *wizard = toolhelp::startWizard(s);
    QVERIFY(wizard);
    const quint16 wordBefore = s.sim().reg(0x117D);
    const QString wordText = hub->valueText("117D");
    // An ABZ feedback on a three-phase motor: lines, pole pairs, the word.
    wizard->ui->comboBox_13->setCurrentIndex(0);
    wizard->ui->tabWidget_2->setCurrentIndex(2);
    const quint16 lines = s.sim().reg(0x1180) == 3000 ? 2500 : 3000;
    wizard->ui->spinBox_43->setValue(lines);
    QObject context;
    QObject::connect(hub->writeQueue, &SingleWriteQueue::writeFinished, &context,
        [&](int, bool) { unplug(s, true); });
    s.seam->clear();
    wizard->ui->pushButton_78->click();
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->stepRunning(), 180000);
    QTest::qWait(700); // longer than the step's delay
    QVERIFY(!wizard->windowTitle().contains(QStringLiteral("正在配置")));
    QVERIFY(wizard->busyIndicator->isHidden());
    QCOMPARE(wizard->ui->tabWidget->currentIndex(), 0);
    QCOMPARE(s.sim().reg(0x117D), wordBefore);
    QCOMPARE(hub->valueText("117D"), wordText);
    // The write on the line when the cable went has no value until the
    // register is read back, once the drive is heard again.
    QCOMPARE(toolhelp::firstKnownCellOffDrive(s, { "1180", "1184", "117D" }), QString());
    QCOMPARE(firstSuccessNotice(s), QString());
    QVERIFY(!hub->wizardBusy);
    disableWhileDownGoesOutWhenBack(s);
    QTRY_COMPARE_WITH_TIMEOUT(
        toolhelp::firstCellOffDrive(s, { "1180", "1184", "117D" }), QString(), 10000);
}

// ---- Discharge, voltage points, command source ----------------------------------

inline void ToolStories::dischargeVoltageAndCommandSource()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    MainMainWindow *shell = s.shell();

    // Discharge: six values in the drive and in the table.
    shell->dischargeAction->trigger();
    DischargeForm *discharge = hub->dischargeForm;
    // With the monitor shown the form comes up on its refresh tick.
    QTRY_VERIFY_WITH_TIMEOUT(discharge->isVisible(), 5000);
    discharge->ui->spinBox->setValue(60);
    discharge->ui->spinBox_2->setValue(30);
    discharge->ui->spinBox_3->setValue(5);
    discharge->ui->spinBox_4->setValue(12);
    discharge->ui->spinBox_5->setValue(150);
    discharge->ui->comboBox->setCurrentIndex(0); // Open discharge
    s.seam->clear();
    QTest::mouseClick(discharge->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!discharge->writes->isRunning(), 30000);
    const QList<QPair<quint16, quint16>> points = { { 0x12B2, 60 }, { 0x12B3, 30 }, { 0x12BA, 5 },
        { 0x12BB, 12 }, { 0x12BC, 150 }, { 0x12BD, 1 } };
    for (const auto &p : points)
        QCOMPARE(s.sim().reg(p.first), p.second);
    QCOMPARE(toolhelp::firstCellOffDrive(s, { "12B2", "12B3", "12BA", "12BB", "12BC", "12BD" }),
        QString());
    QCOMPARE(s.noticeTexts(), QString());

    // Voltage points: equal points are refused and send nothing; 20/60 go.
    shell->voltageDetectAction->trigger();
    VoltageDetectConfigDialog *voltage = hub->voltageDetectDialog;
    QVERIFY(voltage->isVisible());
    const quint16 under = s.sim().reg(0x1298), over = s.sim().reg(0x1299);
    voltage->ui->spinBox->setValue(50);
    voltage->ui->spinBox_2->setValue(50);
    s.seam->clear();
    QTest::mouseClick(voltage->ui->pushButton, Qt::LeftButton);
    QCOMPARE(s.noticeTexts(), QStringLiteral("Parameter setting error!"));
    QVERIFY(!voltage->writes->isRunning());
    QTest::qWait(200);
    QCOMPARE(s.sim().reg(0x1298), under);
    QCOMPARE(s.sim().reg(0x1299), over);
    voltage->ui->spinBox->setValue(20);
    voltage->ui->spinBox_2->setValue(60);
    s.seam->clear();
    QTest::mouseClick(voltage->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!voltage->isVisible(), 30000);
    QCOMPARE(s.sim().reg(0x1298), quint16(20));
    QCOMPARE(s.sim().reg(0x1299), quint16(60));
    QCOMPARE(toolhelp::firstCellOffDrive(s, { "1298", "1299" }), QString());
    QCOMPARE(s.noticeTexts(), QStringLiteral("Write completed!"));

    // The command source: torque mode, CW, over the serial/USB link.
    shell->commandSourceAction->trigger();
    SetUSB_RS422_485Dialog *source = hub->commandSourceDialog;
    QVERIFY(source->isVisible());
    source->ui->comboBox_4->setCurrentIndex(2);
    source->ui->comboBox_3->setCurrentIndex(1);
    s.seam->clear();
    QTest::mouseClick(source->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!source->writes->isRunning(), 30000);
    QCOMPARE(s.sim().reg(0x100A) & 0x00FF, 0x0012);
    QCOMPARE(s.sim().reg(0x10D0), quint16(2));
    QCOMPARE(s.sim().reg(0x1062), quint16(2));
    QCOMPARE(s.sim().reg(0x108D), quint16(15));
    // The poll reads 1000-100F too: a read answered just before the write
    // went out shows the old word until the next one.
    QTRY_COMPARE_WITH_TIMEOUT(
        toolhelp::firstCellOffDrive(s, { "100A", "10D0", "1062", "108C", "108D" }), QString(),
        5000);
    QCOMPARE(s.noticeTexts(), toolhelp::CommandSourceTip);
}

// The cable is pulled after the first discharge write: no success, the
// values never sent stay as they were in the drive and in the table.
inline void ToolStories::unplugDuringDischargeWrites()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    s.shell()->dischargeAction->trigger();
    DischargeForm *discharge = hub->dischargeForm;
    const QStringList addresses = { "12B3", "12BA", "12BB", "12BC", "12BD", "12B2" };
    QMap<QString, quint16> before;
    for (const QString &a : addresses)
        before[a] = s.sim().reg(quint16(a.toUInt(nullptr, 16)));
    discharge->ui->spinBox->setValue(before["12B2"] == 70 ? 71 : 70);
    discharge->ui->spinBox_2->setValue(before["12B3"] == 31 ? 32 : 31);
    discharge->ui->spinBox_3->setValue(before["12BA"] == 6 ? 7 : 6);
    discharge->ui->spinBox_4->setValue(before["12BB"] == 13 ? 14 : 13);
    discharge->ui->spinBox_5->setValue(before["12BC"] == 160 ? 161 : 160);
    QList<bool> steps;
    QList<bool> ends;
    QObject context;
    QObject::connect(discharge->writes, &WriteSequence::stepFinished, &context, [&](int, bool ok) {
        steps << ok;
        if (steps.size() == 1)
            unplug(s, true);
    });
    QObject::connect(
        discharge->writes, &WriteSequence::finished, &context, [&](bool all, int) { ends << all; });
    s.seam->clear();
    QTest::mouseClick(discharge->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!discharge->writes->isRunning(), 180000);
    QCOMPARE(ends, QList<bool> { false });
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.first(), true);
    // The first write went out; none after it.
    QVERIFY(s.sim().reg(0x12B3) != before["12B3"]);
    for (const QString &a : addresses.mid(1))
        QCOMPARE(s.sim().reg(quint16(a.toUInt(nullptr, 16))), before[a]);
    QCOMPARE(toolhelp::firstKnownCellOffDrive(s, addresses), QString());
    QCOMPARE(firstSuccessNotice(s), QString());
    QTRY_VERIFY_WITH_TIMEOUT(discharge->busyAnimation->isHidden(), 5000);
    disableWhileDownGoesOutWhenBack(s);
    // Back: the write in doubt was read back.
    QTRY_COMPARE_WITH_TIMEOUT(toolhelp::firstCellOffDrive(s, addresses), QString(), 10000);
}

#include "drivefunctionstories.h"
#include "factorystories.h"
#include "fieldbusstories.h"
