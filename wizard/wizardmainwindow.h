#pragma once

#include "wizard/wizard1dialog.h"
#include "wizard/wizardtestdialog.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <optional>

class ConfigGuideInforDialog;
class MainWindow;
class QCloseEvent;
class QTimer;
class TTKGifLabelWidget;
class Ui_WizardMainWindow;
class WriteSequence;

// The set-up wizard: a start page, then four step tabs (motor type and
// feedback, ratings, test run, application configuration), run guided (one
// step open at a time) or in skilled mode (all open), ending in a power-off
// save. It never talks to the drive itself: each step's writes go out as one
// WriteSequence on the hub's queues, and the step advances only when the
// drive acknowledged all of them.
class WizardMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit WizardMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~WizardMainWindow() override;

    // ---- Called from outside the wizard --------------------------------------
    // The program-wide writer of one parameter by its address text
    // (wizard/singleparameterwriter.cpp).
    // Returns the write's id (the hub's writeQueue reports it in
    // writeFinished), 0 when refused.
    int writeParaByAddress(const QString &address, const QString &value);
    // Shows the start page; the shell calls it before showing the hidden wizard.
    void prepareForShow();
    // Kind 2: the EEPROM save the wizard asked for succeeded.
    void showSavedNotice(int kind);
    // A live value for the monitor fields, only while a guide runs:
    // 0 current, 1 speed, 2 Real Fault 1 word, 3 position feedback, 14 state 1.
    void updateMonitorField(int kind, const QString &text);

    // ---- Step flow ------------------------------------------------------------
    void showStartPage();
    void askStartGuide();
    void setStepTabs(int group, int step);
    void setGuideTitle(int mode, int startTimer, const QString &text, int ms);
    void showBusy(int ms);
    void setBusy(int on, int ms);
    // Enable and select the tab matching a combo (the other two of tabs 0-2
    // disabled): link page, RS422/485 mode, custom CAN mode, CAN 402 mode.
    void selectLinkTab();
    void selectRs485ModeTab();
    void selectCanModeTab();
    void selectCan402ModeTab();
    void startPowerOffSave();

    // ---- Motor type and feedback step (wizard/wizardmotorstep.cpp) -----------
    void loadMotorFeedback();
    void showMotorWidgets(bool show);
    // The ratings step fills its pages here; built with that step.
    void loadRatings(int page);

    // True while a step's writes are on their way to the drive.
    bool stepRunning() const;
    // The position the position-loop test holds when it enables: the
    // position set value the user sent in this run, else the position
    // feedback the poll read within the last PolledPositionMaxAgeMs; none
    // when neither is known (the test then does not enable).
    std::optional<qint32> positionSetPointForEnable() const;
    static constexpr int PolledPositionMaxAgeMs = 3000;

    // The parameter-table hub that created the wizard. Kept apart from the
    // parent widget: the shell moves the wizard into an MDI sub-window,
    // which then becomes its parent.
    QWidget *creator = nullptr;
    MainWindow *mainWindow = nullptr;
    Wizard1Dialog *savedNoticeDialog = nullptr;
    WizardTestDialog *testResultDialog = nullptr;
    ConfigGuideInforDialog *guideInfoDialog = nullptr;
    int guideMode = 0; // 0 guided, 1 skilled engineer
    bool noPromptAgain = false;
    int guideStep = 0; // 0 motor type, 1 current, 2 speed, 3 application
    int guideSubStep = 0;
    QTimer *busyTimer = nullptr;
    TTKGifLabelWidget *busyIndicator = nullptr;
    QTimer *stepTimer = nullptr;
    Ui_WizardMainWindow *ui = nullptr;

public slots:
    void set_timer1();
    void set_timer2();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    // Start page and step tabs.
    void on_pushButton_11_clicked();
    void on_tabWidget_currentChanged(int index);
    void on_tabWidget_3_currentChanged(int index);
    // Motor type and feedback.
    void on_comboBox_13_currentIndexChanged(int index);
    void on_pushButton_78_clicked();
    // Navigation.
    void on_pushButton_6_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_13_clicked();
    void on_pushButton_14_clicked();
    void on_pushButton_15_clicked();
    void on_pushButton_21_clicked();
    void on_pushButton_16_clicked();
    void on_pushButton_22_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_clicked();
    void on_comboBox_14_currentIndexChanged(int index);
    void on_comboBox_15_currentIndexChanged(int index);
    void on_comboBox_16_currentIndexChanged(int index);
    void on_comboBox_17_currentIndexChanged(int index);
    // Ratings (wizard/wizardtestrun.cpp).
    void on_pushButton_5_clicked();
    void on_pushButton_8_clicked();
    // Test runs: the enable toggles, the set values and the checks.
    void on_pushButton_17_clicked();
    void on_pushButton_24_clicked();
    void on_pushButton_35_clicked();
    void on_pushButton_41_clicked();
    void on_pushButton_47_clicked();
    void on_pushButton_18_clicked();
    void on_pushButton_20_clicked();
    void on_pushButton_36_clicked();
    void on_pushButton_49_clicked();
    void on_pushButton_50_clicked();
    void on_pushButton_51_clicked();
    void on_pushButton_19_clicked();
    void on_pushButton_26_clicked();
    void on_pushButton_42_clicked();
    // Application configuration (wizard/wizardapplication.cpp): RS422/485
    // and CAN 402; the custom CAN page's button stays disabled.
    void on_pushButton_23_clicked();
    void on_pushButton_37_clicked() { }
    void on_pushButton_38_clicked();

private:
    void applyEnglishTexts();
    void createBusyIndicator();
    void finishStartGuide();
    // Sends a step's list; `acknowledged` runs once the drive took every step.
    // False (nothing sent) when another step is still running or the list was
    // refused; a refusal or a failed step leaves the busy indicator off.
    bool runStep(WriteSequence *sequence, std::function<void()> acknowledged);
    WriteSequence *m_step = nullptr;

    // Test runs (wizard/wizardtestrun.cpp).
    void toggleTestRun(int page);
    void enableTestRun(int page);
    void disableTestRun(int page);
    // The toggle's text and the page's buttons for an enabled (or disabled)
    // test run.
    void showTestRunEnabled(int page, bool enabled);
    void sendSetValue(int button);
    void runCheck(int page);
    // Adds the write of `address` with the lowest hex digit of its value
    // set to `digit`; false (with a message naming it) when the table has no
    // such value.
    bool addLowDigitWrite(WriteSequence *sequence, const QString &address, int digit);
    // Sends an application configuration and finishes the step once the
    // drive took all of it.
    void runApplicationStep(WriteSequence *sequence);
    // The enable sequence of a test run while it is on its way, and whether
    // a disable ended it.
    WriteSequence *m_enabling = nullptr;
    bool m_enablingCancelled = false;
    // Position values for the position-loop test (in pulses): the one the
    // user sent, the last one the poll read and when.
    std::optional<qint32> m_userPosition;
    std::optional<qint32> m_polledPosition;
    QElapsedTimer m_polledAt;
};
