#pragma once

#include "hub/hubwindows.h"

#include <QMap>
#include <QString>

#include <functional>

class MainWindow;

// The windows and dialogs the hub serves: each is a child of the hub, kept in
// the hub's field of its name (HubDialogs), so every window reaches the others
// as hub->wizardWindow, hub->signInDialog, ... Each is built the first time it
// is asked for; the hub asks them for what it needs through HubWindows.
class HubWindowSet : public HubWindows
{
public:
    // Puts a tool window that has just been built into its frame of the shell
    // (index: its place among the shell's tool windows).
    using PlaceToolWindow = std::function<void(int index, QWidget *window)>;

    // Sets up the windows of `hub` and gives them to it.
    static void attach(MainWindow *hub, PlaceToolWindow place = {});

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
    HubWindowSet(MainWindow *hub, PlaceToolWindow place) : m_hub(hub), m_place(std::move(place)) { }
    void build();

    MainWindow *m_hub;
    PlaceToolWindow m_place;
    // The wizard's live fields by number, kept until the wizard is built.
    QMap<int, QString> m_wizardFields;
};

// A hub with its windows: what the monitor builds, and tests that need the
// hub's windows.
MainWindow *createHubWithWindows(class HubOwner *owner, QWidget *parent,
                                 const QString &text = QString(),
                                 HubWindowSet::PlaceToolWindow place = {});
