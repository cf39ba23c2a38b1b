#include "app/hubwindowset.h"

#include "app/dialogseam.h"
#include "app/downloadtipsdialog.h"
#include "app/firstusetip1dialog.h"
#include "app/informationdialog.h"
#include "app/versioninfordialog.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "factory/intelligenttoolmainwindow.h"
#include "factory/nj_productdialog.h"
#include "factory/test1dialog.h"
#include "factory/versionnumberwritemainwindow.h"
#include "fieldbus/activecanopendialog.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "hub/mainwindow.h"
#include "linkwindows/canconfigdialog.h"
#include "linkwindows/canthread.h"
#include "linkwindows/comconfigdialog.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/settingdialog.h"
#include "paramtable/itemeditors.h"
#include "paramtable/logindialog.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardmainwindow.h"

void HubWindowSet::attach(MainWindow *hub)
{
    std::unique_ptr<HubWindowSet> set(new HubWindowSet(hub));
    set->build();
    hub->setWindows(std::move(set));
}

MainWindow *createHubWithWindows(HubOwner *owner, QWidget *parent, const QString &text)
{
    auto *hub = new MainWindow(owner, parent, text);
    HubWindowSet::attach(hub);
    return hub;
}

void HubWindowSet::build()
{
    MainWindow *hub = m_hub;
    hub->initModelDialog = new InitParaDialog(hub);
    hub->signInDialog = new loginDialog(hub);
    QObject::connect(hub->signInDialog, &loginDialog::emitIsLogin, hub, &MainWindow::receiveIslogin);
    hub->serialSettingsDialog = new settingDialog(hub, hub);
    hub->hexEditDelegate = new EditDelegate(hub);
    hub->spinDelegate = new SpinDelegate(hub);
    hub->canopenMappingWindow = new CanopenMappingMainWindow(hub);
    hub->dischargeForm = new DischargeForm(hub);
    hub->fixtureTestWindow = new IntelligenttoolMainWindow(hub);
    hub->versionWriteWindow = new VersionNumberWriteMainWindow(hub);
    hub->ecatMappingWindow = new ECAT_PAO_MAPMainWindow(hub);
    hub->analogInputDialog = new ain0_1configDialog(hub);
    hub->directPulseDialog = new Directi_pulseDialog(hub);
    hub->pwmInputDialog = new PwmInputDialog(hub);
    hub->commandSourceDialog = new SetUSB_RS422_485Dialog(hub);
    hub->activeCanopenDialog = new ActiveCanopenDialog(hub);
    hub->voltageDetectDialog = new VoltageDetectConfigDialog(hub);
    hub->downloadTipsDialog = new DownloadTipsDialog(hub);
    hub->test1Dialog = new Test1Dialog(hub);
    hub->productTestDialog = new NJ_ProductDialog(hub);
    hub->versionInfoDialog = new VersionInforDialog(hub);
    hub->informationDialog = new InformationDialog(hub);

    hub->linkChoiceForm = new ComConfigForm(hub);
    hub->linkChoiceDialog = new ComConfigDialog(hub);
    hub->canParaDialog = new Wizard_CAN_Dialog(hub);
    hub->canParaDialog->hide();
    hub->canSettingsDialog = new CANConfigDialog(hub);
    hub->canThread = new CanThread(hub);
    QObject::connect(hub->canThread, &CanThread::emit_to_read_return_data, hub,
                     &MainWindow::receive_to_read_return_data);

    hub->wizardWindow = new WizardMainWindow(hub);
    hub->canFunctionDialog = new Wizard_can2Dialog(hub);
    hub->comTimeoutDialog = new ComOutTestDialog(hub);
    hub->initSetDialog = new InitPataConfigMotorDialog(hub);
    hub->firstUseTipDialog = new FirstUseTip1Dialog(hub);
    hub->rs485ParaDialog = new RS485BaseParaDialog(hub);
    hub->rs485ParaDialog->hide();
}

void HubWindowSet::showWizardMonitorField(int number, const QString &text)
{
    m_hub->wizardWindow->updateMonitorField(number, text);
}

void HubWindowSet::showDischargeView(int mode)
{
    m_hub->dischargeForm->controlDischargeView(mode);
}

void HubWindowSet::loadDischargeSettings(int mode)
{
    m_hub->dischargeForm->loadDischargeSettings(mode);
}

void HubWindowSet::showDownloadTips()
{
    m_hub->downloadTipsDialog->show();
    m_hub->downloadTipsDialog->raise();
    m_hub->downloadTipsDialog->activateWindow();
}

void HubWindowSet::showSignInDialog()
{
    m_hub->signInDialog->show();
    m_hub->signInDialog->raise();
}

QAbstractItemDelegate *HubWindowSet::itemEditor(bool hex)
{
    if (hex)
        return m_hub->hexEditDelegate;
    return m_hub->spinDelegate;
}

bool HubWindowSet::chooseInitialSet()
{
    InitPataConfigMotorDialog *dialog = m_hub->initSetDialog;
    dialog->confirmed = false;
    dialog->buildInitChoices();
    dialogs::exec(dialog);
    return dialog->confirmed;
}

void HubWindowSet::showDriveVersion(QString *text)
{
    m_hub->versionInfoDialog->showDriveVersion(text);
}

void HubWindowSet::showSavedOver(QWidget *over, const QString &text)
{
    m_hub->informationDialog->showOver(over, text);
}

void HubWindowSet::showWizardSavedNotice(int kind)
{
    m_hub->wizardWindow->showSavedNotice(kind);
}

SettingsRecord HubWindowSet::serialSettings() const
{
    return m_hub->serialSettingsDialog->currentSettings();
}

void HubWindowSet::rememberConnectedPort()
{
    m_hub->serialSettingsDialog->rememberConnectedPort();
}

void HubWindowSet::openLinkSetupDialog(int which)
{
    m_hub->linkChoiceForm->close();
    switch (which) {
    case 0:
        m_hub->serialSettingsDialog->show();
        break;
    case 1:
        m_hub->canFunctionDialog->show();
        break;
    case 2:
        m_hub->comTimeoutDialog->loadTimeoutSettings(0);
        m_hub->comTimeoutDialog->show();
        break;
    case 3:
        m_hub->canopenMappingWindow->loadCanopenMapping();
        m_hub->setToolWindowShown(1, m_hub->canopenMappingWindow);
        break;
    }
}

void HubWindowSet::showRs485Settings(qint16 packed, int customBaud, quint16 baudIndex,
                                     quint16 modbusMode, quint16 nodeId)
{
    m_hub->rs485ParaDialog->loadRs485Settings(packed, customBaud, baudIndex, modbusMode, nodeId);
    m_hub->rs485ParaDialog->show();
}

void HubWindowSet::loadCanSettings(int item, int sub, int value)
{
    m_hub->canParaDialog->loadCanSettings(item, sub, value);
}

void HubWindowSet::showCanParaDialog()
{
    m_hub->canParaDialog->show();
}
