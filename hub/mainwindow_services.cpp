// Services of the hub for the other windows: forwarders to the monitor
// window and the shell, commands and set values for the monitor, openers of
// the link and fieldbus dialogs loaded from the table, writers of table
// cells by address, the shell title, the check of the addresses the windows
// rely on, and the mirror of an edited set-point row.
//
// Members of the monitor window that are not built yet are not called: the
// call is added to monitorCalls instead, in the form the monitor will take.
#include "hub/mainwindow.h"
#include "hub/monitorfeed.h"

#include "app/dialogseam.h"
#include "app/shellplaceholders.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "fieldbus/fieldbusplaceholders.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/settingdialog.h"
#include "link/stationaddress.h"
#include "table/parametercells.h"
#include "wizard/wizardplaceholders.h"

#include <QTimer>

#include <cmath>

namespace
{

struct UiAddress {
    const char *name;
    const char *address;
};

// The parameters the windows of the program rely on, in the order they are
// checked. 1316 and 1001 are listed twice under two names.
const UiAddress UiAddresses[] = {
    { "电流给定值", "1001" },
    { "速度设定值", "1002" },
    { "位置设定值", "1008" },
    { "速度给定选择", "108C" },
    { "工作模式", "100A" },
    { "计算过载最大电流", "100D" },
    { "额定电流值", "100F" },
    { "过载时间", "1010" },
    { "电流环给定", "1062" },
    { "位置环给定", "10D0" },
    { "驱动器电流最大输出", "100E" },
    { "电子齿轮分子0", "10D1" },
    { "电子齿轮分子1", "10D2" },
    { "电子齿轮分子2", "10D3" },
    { "电子齿轮分母", "10D4" },
    { "电流环限制选择", "1065" },
    { "转速限制", "108D" },
    { "位置到达误差范围", "10D6" },
    { "位置到达误差等待时间", "10D5" },
    { "反馈类型", "117D" },
    { "电机极对数", "1184" },
    { "转速标定值", "117E" },
    { "最高转速限制", "1182" },
    { "旋变极对数", "1185" },
    { "旋变相位补偿", "1186" },
    { "旋变SIN增益", "1316" },
    { "CAN通讯节点id", "1154" },
    { "自主上报时间", "1157" },
    { "DIx输入滤波响应时间", "122F" },
    { "警告屏蔽", "122C" },
    { "故障屏蔽", "122D" },
    { "故障锁定", "122E" },
    { "启动方式", "1000" },
    { "曲线类型", "1254" },
    { "曲线采样时间", "1255" },
    { "曲线幅值", "1256" },
    { "IO输入信号", "1301" },
    { "IO输出信号", "1302" },
    { "故障信号1", "1303" },
    { "状态信号1", "1304" },
    { "驱动器故障信号3", "130C" },
    { "驱动器故障信号2", "130A" },
    { "状态信号2", "130B" },
    { "电机速度反馈值", "1306" },
    { "电机实际电流值", "1305" },
    { "电机当前位置值", "1308" },
    { "Acceleration", "1318" },
    { "驱动器温度", "130D" },
    { "电机温度", "130E" },
    { "电角度", "1319" },
    { "母线电压值", "1310" },
    { "模似输入0电压值", "1311" },
    { "U相电流值", "1314" },
    { "W相电流值", "1315" },
    { "旋变SIN", "1316" },
    { "旋变COS", "1317" },
    { "保存参数", "1297" },
    { "命令1", "100B" },
    { "命令2", "100C" },
    { "Vout0测试选择", "1248" },
    { "Vout1测试选择", "124A" },
    { "Vout2测试选择", "124C" },
    { "Vout3测试选择", "124E" },
    { "速度环控制加速度", "1048" },
    { "速度环控制减速度", "104A" },
    { "RS485地址", "114E" },
    { "电流标定值", "1001" },
};

// Dial forms of the monitor: 0 voltage, 1 current, 2 speed, 3 position.
constexpr int CurrentForm = 1;
constexpr int SpeedForm = 2;

} // namespace

QRect MainWindow::toolWindowRect(int index)
{
    return ownerWindow().toolWindowGeometry(index);
}

void MainWindow::setToolWindowShown(int mode, QWidget *window)
{
    emit monitorFeed->toolWindowShowRequested(mode, window);
}

void MainWindow::closeLinkWindow()
{
    emit monitorFeed->linkWindowCloseRequested();
}

void MainWindow::sendMonitorCommand(int kind)
{
    emit monitorFeed->monitorCommandRequested(kind);
}

bool MainWindow::showMonitorSetValue(int which, qint64 value, double formValue)
{
    if (which < 0 || which > 2)
        return false;
    return ownerWindow().showSetValue(which, value, formValue);
}

void MainWindow::setMonitorSetValue(int which, const QString &text)
{
    if (which < 0 || which > 2)
        return;
    // A text that is not a number leaves the set values as they are rather
    // than putting 0 where the user would send it from. Shown only: nothing
    // goes to the drive.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return;
    showMonitorSetValue(which, value, which == 0 ? value / 10.0 : double(value));
}

void MainWindow::openLinkSetupDialog(int which)
{
    if (which < 0 || which > 3)
        return;
    if (linkChoiceForm)
        linkChoiceForm->close();
    switch (which) {
    case 0:
        serialSettingsDialog->show();
        break;
    case 1:
        canFunctionDialog->show();
        break;
    case 2:
        comTimeoutDialog->loadTimeoutSettings(0);
        comTimeoutDialog->show();
        break;
    case 3:
        canopenMappingWindow->loadCanopenMapping();
        setToolWindowShown(1, canopenMappingWindow);
        break;
    }
}

void MainWindow::openRs485Dialog()
{
    // A parameter missing from the table loads as 0; the address check at
    // construction has named it already.
    auto value = [this](const char *address) {
        return parameterValue(QLatin1String(address)).value_or(0.0);
    };
    const std::optional<quint32> packed = paramcells::rowRegisterValue(
        modelOf(QStringLiteral("1151")), rowOf(QStringLiteral("1151")));
    rs485ParaDialog->loadRs485Settings(qint16(quint16(packed.value_or(0))), int(value("1152")),
        quint16(value("114F")), quint16(value("1150")), quint16(value("114E")));
    rs485ParaDialog->show();
}

void MainWindow::openCanParaDialog(int kind)
{
    auto value = [this](const char *address) {
        return int(parameterValue(QLatin1String(address)).value_or(0.0));
    };
    canParaDialog->loadCanSettings(2, 0, value("1157"));
    canParaDialog->loadCanSettings(2, 1, value("1158"));
    canParaDialog->loadCanSettings(2, 2, value("1159"));
    canParaDialog->loadCanSettings(0, 0, value("1154"));
    canParaDialog->loadCanSettings(1, 0, value("1156"));
    if (kind >= 0 && kind <= 2)
        canParaDialog->loadCanSettings(10 + kind, 0, 0);
    canParaDialog->show();
}

void MainWindow::scopeCurveSetting(int kind, const QString &text)
{
    QString address;
    switch (kind) {
    case 1:
        address = QStringLiteral("1254");
        break;
    case 2:
        address = QStringLiteral("1255");
        break;
    case 3:
    case 4:
        address = QStringLiteral("1256");
        break;
    default:
        return;
    }
    paramcells::setRowValueText(modelOf(address), rowOf(address), text);
}

void MainWindow::recordValue(const QString &address, const QString &value)
{
    const int row = readOnlyAddrToRow.value(address, -1);
    if (row < 0 || !readOnlyModel)
        return;
    paramcells::setRowValueText(readOnlyModel, row, value);
}

void MainWindow::refreshShellTitle(int kind)
{
    QString text;
    int flag = 0;
    switch (kind) {
    case 1: {
        const QStandardItem *item = valueItem(QStringLiteral("114E"));
        if (!item)
            return;
        text = item->text();
        break;
    }
    case 2:
        text = stationAddressText;
        break;
    case 3:
        text = stationAddressText;
        flag = 1;
        break;
    default:
        return;
    }
    emit monitorFeed->shellTitleChanged(text, flag);
}

void MainWindow::showDriveModel()
{
    QString text = driveModelText;
    if (versionInfoDialog)
        versionInfoDialog->showDriveVersion(&text);
    refreshShellTitle(2);
}

void MainWindow::checkUiAddresses()
{
    uiCheckAddresses.clear();
    const int count = int(std::size(UiAddresses));
    for (int i = 0; i < count; ++i) {
        uiCheckNames.insert(i, QString::fromUtf8(UiAddresses[i].name));
        uiCheckAddresses.insert(i, QString::fromLatin1(UiAddresses[i].address));
    }
    for (int i = 0; i < count && !tableMissing; ++i) {
        const QString address = uiCheckAddresses.value(i);
        if (!modelOf(address)) {
            dialogs::critical(this, QStringLiteral("检测UI配置"),
                QStringLiteral("没有该地址，不符合规则！") + address + uiCheckNames.value(i));
            return;
        }
    }
    uiCheckAddresses.clear();
    uiCheckNames.clear();
}

void MainWindow::syncMonitorFromRow(int row, int, int group)
{
    const QStandardItemModel *model = groupModels.value(group, nullptr);
    const QStandardItem *addressItem = model ? model->item(row, 0) : nullptr;
    if (!addressItem)
        return;
    const std::optional<double> value = paramcells::rowValue(model, row);
    // A value cell that holds no value of its type mirrors nothing.
    if (!value)
        return;
    const QString address = addressItem->text();
    const qint64 whole = qint64(std::trunc(*value));

    if (address == QLatin1String("1001")) {
        showMonitorSetValue(0, whole, double(whole));
    } else if (address == QLatin1String("1002")) {
        showMonitorSetValue(1, whole, double(whole));
    } else if (address == QLatin1String("1008")) {
        showMonitorSetValue(2, whole, double(whole));
    } else if (address == QLatin1String("100E")) {
        emit monitorFeed->dialFormFieldChanged(CurrentForm, 1, double(whole / 10));
    } else if (address == QLatin1String("1182")) {
        emit monitorFeed->dialFormFieldChanged(SpeedForm, 2, double(whole));
    } else if (address == QLatin1String("1000")) {
        emit monitorFeed->diEnableShown(*value == 0);
    }
}
