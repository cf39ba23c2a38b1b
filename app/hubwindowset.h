#pragma once

#include "hub/hubwindows.h"

class MainWindow;

// The windows and dialogs the hub serves, built once the hub stands: each is
// a child of the hub and kept in the hub's field of its name (HubDialogs), so
// every window reaches the others as hub->wizardWindow, hub->signInDialog, ...
// The hub asks them for what it needs through HubWindows.
class HubWindowSet : public HubWindows
{
public:
    // Builds the windows of `hub` and gives them to it.
    static void attach(MainWindow *hub);

    void showWizardMonitorField(int number, const QString &text) override;
    void showDischargeView(int mode) override;
    void loadDischargeSettings(int mode) override;
    void showDownloadTips() override;
    void showSignInDialog() override;
    QAbstractItemDelegate *itemEditor(bool hex) override;
    bool chooseInitialSet() override;
    void showDriveVersion(QString *text) override;
    void showSavedOver(QWidget *over, const QString &text) override;
    void showWizardSavedNotice(int kind) override;
    SettingsRecord serialSettings() const override;
    void rememberConnectedPort() override;
    void openLinkSetupDialog(int which) override;
    void showRs485Settings(qint16 packed, int customBaud, quint16 baudIndex, quint16 modbusMode,
                           quint16 nodeId) override;
    void loadCanSettings(int item, int sub, int value) override;
    void showCanParaDialog() override;

private:
    explicit HubWindowSet(MainWindow *hub) : m_hub(hub) { }
    void build();

    MainWindow *m_hub;
};

// A hub with its windows: what the monitor builds, and tests that need the
// hub's windows.
MainWindow *createHubWithWindows(class HubOwner *owner, QWidget *parent,
                                 const QString &text = QString());
