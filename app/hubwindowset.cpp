/*
 * Wires the hub to its windows and carries out the hub's requests on them. build() gives the hub's
 * lazy fields a factory and, where needed, a follow-up step that connects signals or places the
 * new window in the shell. The request methods then reach a window through its field, which
 * constructs it on first access, so a request may be what creates its window. Wizard monitor
 * values are the exception: they are held in m_wizardFields until the wizard exists. attach() must
 * run before the hub can use any of this.
 */
#include "app/hubwindowset.h"

#include "app/dialogseam.h"
#include "app/mainmainwindow.h"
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

namespace
{

// Sets `field` to build its window with `make` the first time it is asked
// for; `then` runs once it is in place.
template<class Window, class Make>
void buildOnFirstUse(LazyWindow<Window> &field, Make make,
                     typename LazyWindow<Window>::Then then = {})
{
    // Nothing is constructed here; the factory is only stored. The window type is deduced from the
    // field, so a factory returning an unrelated type does not compile.
    field.setFactory(typename LazyWindow<Window>::Factory(make), std::move(then));
}

} // namespace

// The follow-up steps stored by build() capture the set's raw address. Moving the unique_ptr into
// the hub leaves the object where it is, so those captures hold as long as the hub keeps the set.
// build() already creates the discharge form, so `place` can be called before attach() returns and
// must be usable by then.
void HubWindowSet::attach(MainWindow *hub, PlaceToolWindow place)
{
    std::unique_ptr<HubWindowSet> set(new HubWindowSet(hub, std::move(place)));
    set->build();
    hub->setWindows(std::move(set));
}

// Without `place` the tool windows are still built on demand, but are not put into any frame.
MainWindow *createHubWithWindows(HubOwner *owner, QWidget *parent, const QString &text,
                                 HubWindowSet::PlaceToolWindow place)
{
    auto *hub = new MainWindow(owner, parent, text);
    HubWindowSet::attach(hub, std::move(place));
    return hub;
}

void HubWindowSet::build()
{
    // A local copy lets the factories capture the hub pointer itself rather than this set.
    MainWindow *hub = m_hub;
    // A tool window goes into its frame of the shell as soon as it is built.
    const auto placed = [this](int index) {
        // Captures the index by value because the step runs long after build() has returned. It
        // takes a plain QWidget, so the same step fits tool windows of different classes.
        return [this, index](QWidget *window) {
            if (m_place)
                m_place(index, window);
        };
    };

    // The two delegates and the CAN thread object are plain pointers, not lazy fields, so they
    // must be created here before itemEditor() or the hub uses them.
    hub->hexEditDelegate = new EditDelegate(hub);
    hub->spinDelegate = new SpinDelegate(hub);
    hub->canThread = new CanThread(hub);
    QObject::connect(hub->canThread, &CanThread::emit_to_read_return_data, hub,
                     &MainWindow::receive_to_read_return_data);

    buildOnFirstUse(hub->initModelDialog, [hub] { return new InitParaDialog(hub); });
    buildOnFirstUse(hub->signInDialog, [hub] { return new loginDialog(hub); },
                    [hub](loginDialog *dialog) {
                        // Connected in the follow-up step because the dialog does not exist
                        // earlier; as that step runs once, one sign-in reaches the hub once.
                        QObject::connect(dialog, &loginDialog::emitIsLogin, hub,
                                         &MainWindow::receiveIslogin);
                    });
    buildOnFirstUse(hub->serialSettingsDialog, [hub] { return new settingDialog(hub, hub); });
    buildOnFirstUse(hub->canopenMappingWindow, [hub] { return new CanopenMappingMainWindow(hub); },
                    placed(CanopenMappingIndex));
    buildOnFirstUse(hub->dischargeForm, [hub] { return new DischargeForm(hub); },
                    placed(DischargeIndex));
    buildOnFirstUse(hub->fixtureTestWindow, [hub] { return new IntelligenttoolMainWindow(hub); },
                    placed(FixtureTestIndex));
    buildOnFirstUse(hub->versionWriteWindow,
                    [hub] { return new VersionNumberWriteMainWindow(hub); },
                    placed(VersionWriteIndex));
    buildOnFirstUse(hub->ecatMappingWindow, [hub] { return new ECAT_PAO_MAPMainWindow(hub); },
                    placed(EcatMappingIndex));
    buildOnFirstUse(hub->analogInputDialog, [hub] { return new ain0_1configDialog(hub); });
    buildOnFirstUse(hub->directPulseDialog, [hub] { return new Directi_pulseDialog(hub); });
    buildOnFirstUse(hub->pwmInputDialog, [hub] { return new PwmInputDialog(hub); });
    buildOnFirstUse(hub->commandSourceDialog, [hub] { return new SetUSB_RS422_485Dialog(hub); });
    buildOnFirstUse(hub->activeCanopenDialog, [hub] { return new ActiveCanopenDialog(hub); });
    buildOnFirstUse(hub->voltageDetectDialog, [hub] { return new VoltageDetectConfigDialog(hub); });
    buildOnFirstUse(hub->downloadTipsDialog, [hub] { return new DownloadTipsDialog(hub); });
    buildOnFirstUse(hub->test1Dialog, [hub] { return new Test1Dialog(hub); });
    buildOnFirstUse(hub->productTestDialog, [hub] { return new NJ_ProductDialog(hub); });
    buildOnFirstUse(hub->versionInfoDialog, [hub] { return new VersionInforDialog(hub); });
    buildOnFirstUse(hub->informationDialog, [hub] { return new InformationDialog(hub); });

    buildOnFirstUse(hub->linkChoiceForm, [hub] { return new ComConfigForm(hub); },
                    placed(LinkChoiceFormIndex));
    buildOnFirstUse(hub->linkChoiceDialog, [hub] { return new ComConfigDialog(hub); });
    // Handed over hidden, since loadCanSettings() may be the call that builds it; showing it is
    // left to showCanParaDialog().
    buildOnFirstUse(hub->canParaDialog, [hub] {
        auto *dialog = new Wizard_CAN_Dialog(hub);
        dialog->hide();
        return dialog;
    });
    buildOnFirstUse(hub->canSettingsDialog, [hub] { return new CANConfigDialog(hub); });

    buildOnFirstUse(hub->wizardWindow, [hub] { return new WizardMainWindow(hub); },
                    [this, place = placed(WizardIndex)](WizardMainWindow *wizard) {
                        // What the poll showed while the wizard did not exist.
                        for (auto f = m_wizardFields.cbegin(); f != m_wizardFields.cend(); ++f)
                            wizard->updateMonitorField(f.key(), f.value());
                        // The stored values have been delivered, and from now on
                        // showWizardMonitorField() finds the wizard and writes to it directly.
                        // Placing comes last, so the wizard enters its frame with its fields
                        // filled.
                        m_wizardFields.clear();
                        place(wizard);
                    });
    buildOnFirstUse(hub->canFunctionDialog, [hub] { return new Wizard_can2Dialog(hub); });
    buildOnFirstUse(hub->comTimeoutDialog, [hub] { return new ComOutTestDialog(hub); });
    buildOnFirstUse(hub->initSetDialog, [hub] { return new InitPataConfigMotorDialog(hub); });
    buildOnFirstUse(hub->firstUseTipDialog, [hub] { return new FirstUseTip1Dialog(hub); });
    buildOnFirstUse(hub->rs485ParaDialog, [hub] {
        auto *dialog = new RS485BaseParaDialog(hub);
        dialog->hide();
        return dialog;
    });

    // The discharge view follows the poll while it is hidden (its refresh
    // timer runs during a discharge), so it stands from the start.
    hub->dischargeForm.get();
}

// peek() is used because it does not build the wizard; ordinary access would create it at the
// first polled value. Inserting replaces an older text: if field 3 receives "10" and then "12"
// beforehand, the new wizard gets only "12".
void HubWindowSet::showWizardMonitorField(int number, const QString &text)
{
    // The poll feeds the wizard's live fields on every block; a wizard not
    // yet opened gets the latest of each when it is built.
    if (WizardMainWindow *wizard = m_hub->wizardWindow.peek())
        wizard->updateMonitorField(number, text);
    else
        m_wizardFields.insert(number, text);
}

void HubWindowSet::showDischargeView(int mode)
{
    m_hub->dischargeForm->controlDischargeView(mode);
}

void HubWindowSet::loadDischargeSettings(int mode)
{
    m_hub->dischargeForm->loadDischargeSettings(mode);
}

// show() does nothing for a dialog that is already open, so raise() brings it to the front and
// activateWindow() asks for the keyboard focus.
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

// Hands out the same two delegates on each call, so views share them and a caller must not delete
// the result.
QAbstractItemDelegate *HubWindowSet::itemEditor(bool hex)
{
    if (hex)
        return m_hub->hexEditDelegate;
    return m_hub->spinDelegate;
}

bool HubWindowSet::chooseInitialSet()
{
    InitPataConfigMotorDialog *dialog = m_hub->initSetDialog;
    // The dialog is reused, so a confirmation left from an earlier question must be cleared;
    // otherwise dismissing it now would still return true.
    dialog->confirmed = false;
    dialog->buildInitChoices();
    // Blocks until the dialog ends. The answer is taken from `confirmed`, not from the result of
    // exec.
    dialogs::exec(dialog);
    return dialog->confirmed;
}

void HubWindowSet::showDriveVersion(QString *text)
{
    m_hub->versionInfoDialog->showDriveVersion(text);
}

// A null `over` shows nothing: InformationDialog::showOver() returns at once.
void HubWindowSet::showSavedOver(QWidget *over, const QString &text)
{
    m_hub->informationDialog->showOver(over, text);
}

void HubWindowSet::showWizardSavedNotice(int kind)
{
    m_hub->wizardWindow->showSavedNotice(kind);
}

// Although const, this can build the settings dialog on first use, because only the set is const
// and not the hub it points to.
SettingsRecord HubWindowSet::serialSettings() const
{
    return m_hub->serialSettingsDialog->currentSettings();
}

void HubWindowSet::rememberConnectedPort()
{
    m_hub->serialSettingsDialog->rememberConnectedPort();
}

// The link choice form is closed first for whatever value comes in; a `which` outside 0 to 3 does
// nothing more.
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
        // Settings are loaded before show(), so the dialog does not appear with the values of its
        // last use.
        m_hub->comTimeoutDialog->loadTimeoutSettings(0);
        m_hub->comTimeoutDialog->show();
        break;
    case 3:
        m_hub->canopenMappingWindow->loadCanopenMapping();
        // The mapping window was registered as a tool window in build(), so it is shown through
        // the hub instead of by its own show().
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

// Fills the dialog without showing it, so the caller can load several items one by one and then
// call showCanParaDialog().
void HubWindowSet::loadCanSettings(int item, int sub, int value)
{
    m_hub->canParaDialog->loadCanSettings(item, sub, value);
}

void HubWindowSet::showCanParaDialog()
{
    m_hub->canParaDialog->show();
}
