// The hub's services for the other windows, on the shipped parameter table
// (build/file/, the tests' working directory): forwarders, monitor commands
// and set values, dialog openers loaded from the table, cell writers, the
// shell title, the mirror of an edited row, and the check of the addresses
// the windows rely on, also with tables that lack some of them.

#include "app/shellplaceholders.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "fieldbus/fieldbusplaceholders.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/settingdialog.h"
#include "link/stationaddress.h"
#include "link/writequeue.h"
#include "monitor/form.h"
#include "table/jobqueue.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "support/recordingseam.h"
#include "ui_comouttestdialog.h"
#include "ui_rs485baseparadialog.h"
#include "ui_wizard_can_dialog.h"
#include "support/tablefixtures.h"
#include "wizard/wizardplaceholders.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTimer>
#include "ui_comouttestdialog.h"
#include "ui_rs485baseparadialog.h"
#include "ui_wizard_can_dialog.h"

#include <QtTest>

#include <memory>

namespace
{

// The (name, address) pairs the windows rely on, in their order.
const QList<QPair<QString, QString>> kUiAddresses
    = { { "电流给定值", "1001" }, { "速度设定值", "1002" }, { "位置设定值", "1008" },
          { "速度给定选择", "108C" }, { "工作模式", "100A" }, { "计算过载最大电流", "100D" },
          { "额定电流值", "100F" }, { "过载时间", "1010" }, { "电流环给定", "1062" },
          { "位置环给定", "10D0" }, { "驱动器电流最大输出", "100E" }, { "电子齿轮分子0", "10D1" },
          { "电子齿轮分子1", "10D2" }, { "电子齿轮分子2", "10D3" }, { "电子齿轮分母", "10D4" },
          { "电流环限制选择", "1065" }, { "转速限制", "108D" }, { "位置到达误差范围", "10D6" },
          { "位置到达误差等待时间", "10D5" }, { "反馈类型", "117D" }, { "电机极对数", "1184" },
          { "转速标定值", "117E" }, { "最高转速限制", "1182" }, { "旋变极对数", "1185" },
          { "旋变相位补偿", "1186" }, { "旋变SIN增益", "1316" }, { "CAN通讯节点id", "1154" },
          { "自主上报时间", "1157" }, { "DIx输入滤波响应时间", "122F" }, { "警告屏蔽", "122C" },
          { "故障屏蔽", "122D" }, { "故障锁定", "122E" }, { "启动方式", "1000" },
          { "曲线类型", "1254" }, { "曲线采样时间", "1255" }, { "曲线幅值", "1256" },
          { "IO输入信号", "1301" }, { "IO输出信号", "1302" }, { "故障信号1", "1303" },
          { "状态信号1", "1304" }, { "驱动器故障信号3", "130C" }, { "驱动器故障信号2", "130A" },
          { "状态信号2", "130B" }, { "电机速度反馈值", "1306" }, { "电机实际电流值", "1305" },
          { "电机当前位置值", "1308" }, { "Acceleration", "1318" }, { "驱动器温度", "130D" },
          { "电机温度", "130E" }, { "电角度", "1319" }, { "母线电压值", "1310" },
          { "模似输入0电压值", "1311" }, { "U相电流值", "1314" }, { "W相电流值", "1315" },
          { "旋变SIN", "1316" }, { "旋变COS", "1317" }, { "保存参数", "1297" }, { "命令1", "100B" },
          { "命令2", "100C" }, { "Vout0测试选择", "1248" }, { "Vout1测试选择", "124A" },
          { "Vout2测试选择", "124C" }, { "Vout3测试选择", "124E" }, { "速度环控制加速度", "1048" },
          { "速度环控制减速度", "104A" }, { "RS485地址", "114E" }, { "电流标定值", "1001" } };

} // namespace

class tst_HubServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shippedTablePassesTheAddressCheck();
    void addressCheckNamesTheFirstMissing_data();
    void addressCheckNamesTheFirstMissing();
    void forwardersToTheMonitor();
    void monitorCommands_data();
    void monitorCommands();
    void monitorSetValues_data();
    void monitorSetValues();
    void linkSetupDialogs_data();
    void linkSetupDialogs();
    void rs485DialogLoadsTheTable();
    void canParaDialog_data();
    void canParaDialog();
    void scopeCurveSetting_data();
    void scopeCurveSetting();
    void recordValueOnlyForReadOnlyRows();
    void shellTitleAndDriveModel();
    void mirrorOfAnEditedRow_data();
    void mirrorOfAnEditedRow();

private:
    // Sets a value cell the way the table does: text and register value.
    void setValue(const QString &address, const QString &text)
    {
        paramcells::setRowValueText(m_hub->modelOf(address), m_hub->rowOf(address), text);
    }
    // What the monitor's set-value box `which` shows: the box once it exists,
    // else the call recorded toward it.
    QString setValueBox(int which) const
    {
        if (const QSpinBox *box = m_monitor->setValueBoxes[which])
            return QString::number(box->value());
        const QString prefix = QStringLiteral("setValueBoxes[%1]=").arg(which);
        for (int i = m_hub->monitorCalls.size() - 1; i >= 0; --i)
            if (m_hub->monitorCalls.at(i).startsWith(prefix))
                return m_hub->monitorCalls.at(i).mid(prefix.size());
        return QString();
    }
    // The text setValueBox gives after `value` was put into box `which`, or
    // after nothing was put there (an empty value).
    QString expectedBox(int which, const QString &value) const
    {
        const QSpinBox *box = m_monitor->setValueBoxes[which];
        if (!box)
            return value;
        return QString::number(
            value.isEmpty() ? box->value() : qBound(box->minimum(), value.toInt(), box->maximum()));
    }
    // The dial forms' fields, and which of them differ from an earlier
    // snapshot, as "formValue(form,field,value)".
    QMap<QPair<int, int>, double> formFields() const
    {
        QMap<QPair<int, int>, double> fields;
        for (int f = 0; f < 4; ++f)
            for (int k = 0; k < 3; ++k)
                if (const Form *form = m_monitor->forms[f])
                    fields.insert({ f, k }, form->field(k));
        return fields;
    }
    QStringList formCalls(const QMap<QPair<int, int>, double> &before) const
    {
        QStringList changed;
        const auto after = formFields();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                changed << QStringLiteral("formValue(%1,%2,%3)")
                               .arg(it.key().first)
                               .arg(it.key().second)
                               .arg(QString::number(it.value(), 'g', 12));
        return changed;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    MainWindow *m_hub = nullptr;
};

void tst_HubServices::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Tables holding every address of the list but some.
    const QMap<QString, QStringList> missing { { "without 1001", { "1001" } },
        { "without 114E", { "114E" } }, { "without 1008 and 114E", { "1008", "114E" } } };
    QMap<QString, tablefixtures::Rows> books;
    for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
        tablefixtures::Rows rows { tablefixtures::headerRow() };
        QStringList seen;
        for (const auto &pair : kUiAddresses) {
            if (seen.contains(pair.second) || it.value().contains(pair.second))
                continue;
            seen << pair.second;
            rows << tablefixtures::parameterRow(pair.second, pair.first, "0", "Uint16", "读写", "1",
                "1", QString(), "D", rows.size() == 1 ? "1Group" : QString());
        }
        books.insert(m_dir.filePath(it.key() + "/file/QM37H25_English.xlsx"), rows);
    }
    const QString error = tablefixtures::writeWorkbooks(books);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_HubServices::init()
{
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    m_hub = m_monitor->paraTableWindow;
    QCOMPARE(m_seam->messageCount(), 0);
}

void tst_HubServices::cleanup()
{
    m_monitor.reset();
    m_seam.reset();
}

void tst_HubServices::shippedTablePassesTheAddressCheck()
{
    QVERIFY(m_hub->uiCheckAddresses.isEmpty());
    QVERIFY(m_hub->uiCheckNames.isEmpty());
    m_hub->checkUiAddresses();
    QCOMPARE(m_seam->messageCount(), 0);
    QVERIFY(m_hub->uiCheckAddresses.isEmpty() && m_hub->uiCheckNames.isEmpty());
}

void tst_HubServices::addressCheckNamesTheFirstMissing_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("text");
    // The set-point parameter the monitor's dashboard then misses, if any.
    QTest::addColumn<QString>("setPoint");
    QTest::newRow("1001") << "without 1001"
                          << "没有该地址，不符合规则！1001电流给定值"
                          << "1001";
    QTest::newRow("114E") << "without 114E"
                          << "没有该地址，不符合规则！114ERS485地址"
                          << "";
    QTest::newRow("only the first of two") << "without 1008 and 114E"
                                           << "没有该地址，不符合规则！1008位置设定值"
                                           << "1008";
}

void tst_HubServices::addressCheckNamesTheFirstMissing()
{
    QFETCH(QString, fixture);
    QFETCH(QString, text);
    cleanup();
    RecordingSeam seam;
    {
        tablefixtures::CurrentDirectory cwd(m_dir.filePath(fixture));
        m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    }
    m_hub = m_monitor->paraTableWindow;
    QFETCH(QString, setPoint);
    QCOMPARE(seam.messageCount(), setPoint.isEmpty() ? 1 : 2);
    QCOMPARE(seam.entries.at(0).kind, RecordingSeam::Kind::Critical);
    QCOMPARE(seam.entries.at(0).title, QStringLiteral("检测UI配置"));
    QTEST(seam.entries.at(0).text, "text");
    if (!setPoint.isEmpty())
        QCOMPARE(
            seam.entries.at(1).text, QStringLiteral("初始化UI没有该地址，不符合规则！") + setPoint);
    // The check stopped there and kept its lists; construction went on.
    QCOMPARE(m_hub->uiCheckAddresses.size(), kUiAddresses.size());
    QCOMPARE(m_hub->uiCheckNames.value(66), QStringLiteral("电流标定值"));
    QVERIFY(m_hub->uiReady);
    QCOMPARE(m_hub->windowTitle(), QStringLiteral("Parameter table"));

    // Services reaching the missing addresses change nothing and add nothing.
    const int parameters = m_hub->addrToModel.size();
    m_hub->scopeCurveSetting(1, "0010");
    m_hub->recordValue("1001", "1");
    m_hub->refreshShellTitle(1);
    m_hub->openRs485Dialog();
    m_hub->openCanParaDialog(0);
    for (int row = 0; row < 3; ++row)
        m_hub->syncMonitorFromRow(row, 2, 0);
    m_hub->syncMonitorFromRow(500, 2, 7);
    QCOMPARE(m_hub->valueText("1001"), fixture == "without 1001" ? QString() : QString("0"));
    QCOMPARE(m_hub->addrToModel.size(), parameters);
    QCOMPARE(m_hub->addrToRow.size(), parameters);
    if (fixture == QLatin1String("without 114E"))
        QVERIFY(m_hub->monitorCalls.filter("updateShellTitle").isEmpty());
    QCOMPARE(seam.messageCount(), setPoint.isEmpty() ? 1 : 2);
}

void tst_HubServices::forwardersToTheMonitor()
{
    // They go through the monitor, which without a shell has nothing to
    // move or show (with the shell: tests/monitor/tst_hubforwarding).
    QCOMPARE(m_hub->toolWindowRect(3), QRect());
    m_hub->setToolWindowShown(1, m_hub->canopenMappingWindow);
    m_hub->setToolWindowShown(0, m_hub);
    m_hub->closeLinkWindow();
    QVERIFY(m_hub->canopenMappingWindow->isHidden());
    QCOMPARE(m_hub->monitorCalls, QStringList());
    QCOMPARE(m_hub->linkGate(nullptr), -1);
    QCOMPARE(m_seam->last()->text, QStringLiteral("The current communication is abnormal!"));
}

void tst_HubServices::monitorCommands_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode"); // emitSignal2's mode, -1 none
    QTest::addColumn<int>("shown"); // mode the operation-mode dialog shows, -1 none
    QTest::addColumn<int>("request"); // request code queued, 0 none
    QTest::newRow("0 CloseEnable") << 0 << -1 << -1 << 4;
    QTest::newRow("1 OpenEnable") << 1 << -1 << -1 << 5;
    // The monitor's emitSignal2 loads the operation-mode dialog.
    QTest::newRow("2") << 2 << 6 << 6 << 0;
    // "Ok" of the dialog: with no mode chosen it writes mode 0.
    QTest::newRow("3 mode write button") << 3 << -1 << -1 << 6;
    QTest::newRow("4") << 4 << 7 << 7 << 0;
    QTest::newRow("5") << 5 << 2 << 2 << 0;
    QTest::newRow("6") << 6 << 1 << 1 << 0;
    QTest::newRow("7") << 7 << 0 << 0 << 0;
    QTest::newRow("8 nothing") << 8 << -1 << -1 << 0;
    QTest::newRow("-1 nothing") << -1 << -1 << -1 << 0;
}

void tst_HubServices::monitorCommands()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, shown);
    m_hub->linkFailureCount = 0;
    QSignalSpy spy(m_monitor.get(), &MainWindow1::emitSignal2);
    m_hub->sendMonitorCommand(kind);
    QCOMPARE(spy.size(), mode < 0 ? 0 : 1);
    if (mode >= 0)
        QCOMPARE(spy.at(0), (QList<QVariant> { mode, 0, 0 }));
    QFETCH(int, request);
    int checked = -1;
    const auto radios = m_monitor->operationModeDialog->findChildren<QRadioButton *>();
    for (QRadioButton *radio : radios)
        if (radio->isChecked())
            checked = radio->objectName() == QLatin1String("radioButton")
                ? 0
                : radio->objectName().section(QLatin1Char('_'), 1).toInt() - 1;
    QCOMPARE(checked, shown);
    QCOMPARE(m_hub->monitorCalls, QStringList());
    // The commands run the monitor's buttons with the link up.
    QCOMPARE(m_hub->requestCode, request);
    QCOMPARE(m_hub->requestQueue->size(), request ? 1 : 0);
    QCOMPARE(m_seam->messageCount(), 0);
}

void tst_HubServices::monitorSetValues_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("current, dial in tenths") << 0 << "123"
                                             << "123" << QStringList { "formValue(1,0,12.3)" };
    QTest::newRow("speed") << 1 << "-50"
                           << "-50" << QStringList { "formValue(2,0,-50)" };
    QTest::newRow("position") << 2 << "7"
                              << "7" << QStringList { "formValue(3,0,7)" };
    QTest::newRow("other which") << 3 << "1"
                                 << "" << QStringList {};
    QTest::newRow("not a number") << 0 << "12a"
                                  << "" << QStringList {};
    // Outside the box's range: refused before anything is written, so the
    // hidden dial form does not keep a value the box could not show.
    QTest::newRow("speed beyond its box") << 1 << "2000000"
                                          << "" << QStringList {};
    QTest::newRow("current beyond its box") << 0 << "-40000"
                                            << "" << QStringList {};
}

void tst_HubServices::monitorSetValues()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    QFETCH(QString, box);
    const QString expected = which <= 2 ? expectedBox(which, box) : QString();
    const auto before = formFields();
    m_hub->setMonitorSetValue(which, text);
    if (which <= 2)
        QCOMPARE(setValueBox(which), expected);
    QCOMPARE(m_hub->monitorCalls, QStringList());
    QTEST(formCalls(before), "forms");
    // Shown only: nothing queued for the drive.
    QVERIFY(m_hub->requestQueue->isEmpty());
    QVERIFY(m_hub->writeQueue->isEmpty());
}

void tst_HubServices::linkSetupDialogs_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("0 serial settings") << 0;
    QTest::newRow("1 CAN function") << 1;
    QTest::newRow("2 communication time-out") << 2;
    QTest::newRow("3 CANopen mapping") << 3;
    QTest::newRow("4 nothing") << 4;
}

void tst_HubServices::linkSetupDialogs()
{
    QFETCH(int, which);
    m_hub->linkChoiceForm->show();
    // The CANopen window shows the table's values once it is opened.
    setValue("1508", "3");
    QSpinBox *rpdo1Number = m_hub->canopenMappingWindow->rxPdos.value(0).pdoNumberSpin;
    QVERIFY(rpdo1Number);
    rpdo1Number->setValue(0);
    m_hub->openLinkSetupDialog(which);
    QCOMPARE(!m_hub->linkChoiceForm->isHidden(), which > 3);
    QCOMPARE(m_hub->serialSettingsDialog->isVisible(), which == 0);
    QCOMPARE(m_hub->canFunctionDialog->isVisible(), which == 1);
    QCOMPARE(m_hub->comTimeoutDialog->isVisible(), which == 2);
    if (which == 2) // loaded from the table
        QCOMPARE(m_hub->comTimeoutDialog->ui->spinBox->value(),
            int(m_hub->parameterValue("115A").value_or(-1)));
    QCOMPARE(rpdo1Number->value(), which == 3 ? 3 : 0);
    // The CANopen window's sub-window is shown through the monitor (with the
    // shell: tests/monitor/tst_hubforwarding).
    QCOMPARE(m_hub->monitorCalls, QStringList());
}

void tst_HubServices::rs485DialogLoadsTheTable()
{
    // The shipped values: 114F 6, 1150 1, 1151 0000 (hex), 1152 9600, 114E 1.
    m_hub->openRs485Dialog();
    setValue("1151", "F00F");
    setValue("1152", "19200");
    setValue("114F", "7");
    setValue("1150", "0");
    setValue("114E", "5");
    const Ui_RS485BaseParaDialog *ui = m_hub->rs485ParaDialog->ui;
    auto shown = [ui] {
        return QList<int> { ui->comboBox->currentIndex(), ui->spinBox->value(),
            ui->comboBox_6->currentIndex(), ui->spinBox_2->value(), ui->comboBox_2->currentIndex(),
            ui->comboBox_3->currentIndex(), ui->comboBox_4->currentIndex(),
            ui->comboBox_5->currentIndex() };
    };
    QCOMPARE(shown(), (QList<int> { 6, 9600, 1, 1, 0, 0, 0, 0 }));
    m_hub->openRs485Dialog();
    // F00F: the data bits and flow control digits have no item.
    QCOMPARE(shown(), (QList<int> { 7, 19200, 0, 5, -1, 0, 0, -1 }));
    QVERIFY(m_hub->rs485ParaDialog->isVisible());
}

void tst_HubServices::canParaDialog_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reportTimesShown");
    QTest::newRow("0 CANopen view") << 0 << false;
    QTest::newRow("1 custom CAN view") << 1 << true;
}

void tst_HubServices::canParaDialog()
{
    QFETCH(int, kind);
    QFETCH(bool, reportTimesShown);
    setValue("1154", "9");
    m_hub->openCanParaDialog(kind);
    // Shipped: 1157 10, 1158 20, 1159 50, 1156 2.
    const Ui_Wizard_CAN_Dialog *ui = m_hub->canParaDialog->ui;
    QCOMPARE((QList<int> { ui->spinBox_2->value(), ui->spinBox_3->value(), ui->spinBox_4->value(),
                 ui->spinBox->value(), ui->comboBox->currentIndex() }),
        (QList<int> { 10, 20, 50, 9, 2 }));
    QCOMPARE(!ui->spinBox_2->isHidden(), reportTimesShown);
    QCOMPARE(!ui->label_8->isHidden(), reportTimesShown);
    QVERIFY(m_hub->canParaDialog->isVisible());
}

void tst_HubServices::scopeCurveSetting_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("value");
    QTest::newRow("1 curve type") << 1 << "1254"
                                  << "0020" << 0x20u;
    QTest::newRow("2 sampling time") << 2 << "1255"
                                     << "5" << 5u;
    QTest::newRow("3 amplitude") << 3 << "1256"
                                 << "-100" << 0xFF9Cu;
    QTest::newRow("4 amplitude as 3") << 4 << "1256"
                                      << "250" << 250u;
    QTest::newRow("0 nothing") << 0 << ""
                               << "9" << 0u;
    QTest::newRow("5 nothing") << 5 << ""
                               << "9" << 0u;
}

void tst_HubServices::scopeCurveSetting()
{
    QFETCH(int, kind);
    QFETCH(QString, address);
    QFETCH(QString, text);
    QFETCH(uint, value);
    const QStringList curve { "1254", "1255", "1256" };
    QMap<QString, QString> before;
    for (const QString &a : curve)
        before.insert(a, m_hub->valueText(a));
    m_hub->scopeCurveSetting(kind, text);
    for (const QString &a : curve)
        QCOMPARE(m_hub->valueText(a), a == address ? text : before.value(a));
    if (!address.isEmpty())
        QCOMPARE(paramcells::rowRegisterValue(m_hub->modelOf(address), m_hub->rowOf(address)),
            std::optional<quint32>(value));
}

void tst_HubServices::recordValueOnlyForReadOnlyRows()
{
    const int row = m_hub->readOnlyAddrToRow.value("1305", -1);
    QVERIFY(row >= 0);
    auto snapshot = [this] {
        QStringList texts;
        for (int r = 0; r < m_hub->readOnlyModel->rowCount(); ++r)
            for (int c = 0; c < m_hub->readOnlyModel->columnCount(); ++c)
                texts << m_hub->readOnlyModel->index(r, c).data().toString();
        return texts;
    };
    const QStringList before = snapshot();
    m_hub->recordValue("1001", "77"); // a read-write parameter
    m_hub->recordValue("ABCD", "77");
    QCOMPARE(snapshot(), before);
    QVERIFY(!m_hub->readOnlyAddrToRow.contains("ABCD"));

    m_hub->recordValue("1305", "-12");
    QCOMPARE(m_hub->readOnlyModel->item(row, 2)->text(), QStringLiteral("-12"));
    QCOMPARE(paramcells::rowValue(m_hub->readOnlyModel, row), std::optional<double>(-12));
    // The group table is not the read-only table.
    QCOMPARE(m_hub->valueText("1305"), QStringLiteral("0"));
}

void tst_HubServices::shellTitleAndDriveModel()
{
    setValue("114E", "3");
    setValue("133E", "00001000");
    m_hub->refreshShellTitle(1);
    m_hub->refreshShellTitle(2);
    m_hub->refreshShellTitle(3);
    m_hub->refreshShellTitle(4);
    m_hub->showDriveModel();
    // The titles reach the shell through the monitor (with the shell:
    // tests/monitor/tst_hubforwarding).
    QCOMPARE(m_hub->monitorCalls, QStringList());
    // The version dialog names the model of the table's model code.
    QCOMPARE(m_hub->driveModelText, QStringLiteral("KV-SBC-03-48-CANO"));
}

void tst_HubServices::mirrorOfAnEditedRow_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("box"); // set-value box written, -1 none
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QString>("diEnable"); // the DI enable button's colour, "" untouched
    QTest::newRow("1001 current") << "1001"
                                  << "-35" << 0 << QStringList { "formValue(1,0,-35)" }
                                  << QString();
    QTest::newRow("1002 speed") << "1002"
                                << "3000" << 1 << QStringList { "formValue(2,0,3000)" }
                                << QString();
    QTest::newRow("1008 position")
        << "1008"
        << "-70000" << 2 << QStringList { "formValue(3,0,-70000)" } << QString();
    QTest::newRow("100E maximum current, tenths cut")
        << "100E"
        << "159" << -1 << QStringList { "formValue(1,1,15)" } << QString();
    QTest::newRow("1182 maximum speed")
        << "1182"
        << "4500" << -1 << QStringList { "formValue(2,2,4500)" } << QString();
    QTest::newRow("1000 DI enable")
        << "1000"
        << "0" << -1 << QStringList {} << "rgb(61, 245, 0)";
    QTest::newRow("1000 software")
        << "1000"
        << "10" << -1 << QStringList {} << "rgb(255, 255, 255)";
    QTest::newRow("other address") << "1157"
                                   << "5" << -1 << QStringList {} << QString();
}

void tst_HubServices::mirrorOfAnEditedRow()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    QFETCH(int, box);
    QStringList expected;
    for (int i = 0; i < 3; ++i)
        expected << expectedBox(i, i == box ? text : QString());
    setValue(address, text);
    const int group = m_hub->addrToGroup.value(address).toInt() - 1;
    const auto before = formFields();
    m_hub->syncMonitorFromRow(m_hub->rowOf(address), 2, group);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(setValueBox(i), expected.at(i));
    QTEST(formCalls(before), "forms");
    QFETCH(QString, diEnable);
    const QString style
        = m_monitor->dixDoxConfigDialog->findChild<QPushButton *>("pushButton")->styleSheet();
    QCOMPARE(style,
        diEnable.isEmpty() ? QStringLiteral("background-color: rgb(225,225,225);")
                           : QStringLiteral("background-color: %1;").arg(diEnable));
}

QTEST_MAIN(tst_HubServices)
#include "tst_hubservices.moc"
