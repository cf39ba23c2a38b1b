#pragma once

#include "link/serialsettings.h"

#include <QString>

#include <cstdint>

class QAbstractItemDelegate;
class QWidget;

// What the hub asks of the windows it serves. They are built above the hub
// (app/hubwindowset.h), once the hub stands, and answer through this; the hub
// calls through windows(), which is never null. A hub built alone (tests of the
// hub, a bench) gets these answers of no window: nothing shown, nothing chosen.
class HubWindows
{
public:
    virtual ~HubWindows() = default;

    // ---- What the poll decodes for a window --------------------------------
    virtual void showWizardMonitorField(int, const QString &) { }
    virtual void showDischargeView(int) { }
    virtual void loadDischargeSettings(int) { }

    // ---- The table window's own dialogs ----------------------------------
    virtual void showDownloadTips() { }
    virtual void showSignInDialog() { }
    // The value column's editor: the hex editor or the spin box.
    virtual QAbstractItemDelegate *itemEditor(bool) { return nullptr; }
    // Lets the user choose the initial parameter set; true when one was.
    virtual bool chooseInitialSet() { return false; }
    virtual void showDriveVersion(QString *) { }
    // The saved-to-EEPROM notice over `over`, and the wizard's own.
    virtual void showSavedOver(QWidget *, const QString &) { }
    virtual void showWizardSavedNotice(int) { }

    // ---- The link windows ------------------------------------------------------
    // The serial settings the user chose.
    virtual SettingsRecord serialSettings() const { return {}; }
    // The drive answered over the chosen port: offered first next time.
    virtual void rememberConnectedPort() { }
    // 0 serial settings, 1 CAN functions, 2 communication time-out,
    // 3 CANopen mapping.
    virtual void openLinkSetupDialog(int) { }
    virtual void showRs485Settings(qint16, int, quint16, quint16, quint16) { }
    // loadCanSettings(item, sub, value) of the CAN parameter dialog, then shown.
    virtual void loadCanSettings(int, int, int) { }
    virtual void showCanParaDialog() { }
};
