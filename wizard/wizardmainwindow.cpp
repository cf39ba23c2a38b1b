// The set-up wizard's window: construction, the start page and the guide
// modes, the step tabs and their navigation, the two timers, the busy
// indicator, the power-off save and the monitor fields.
#include "wizard/wizardmainwindow.h"

#include "app/dialogseam.h"
#include "app/ttkgiflabelwidget.h"
#include "hub/linkguards.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "ui_wizardmainwindow.h"
#include "wizard/configguideinfordialog.h"
#include "wizard/wizardpages.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace
{

// Request codes of the hub's request job.
constexpr int SaveToEeprom = 2;
constexpr int SoftwareDisable = 4;
// Who asked for an EEPROM save: the request job answers the wizard with
// showSavedNotice(2).
constexpr int EepromRequesterWizard = 3;

// Enables and selects one of tabs 0-2 and disables the other two; a tab
// outside 0-2 changes nothing.
void selectOneOfThree(QTabWidget *tabs, int tab)
{
    // A combo without a current item passes -1 here. The tabs then keep the state they had.
    if (tab < 0 || tab > 2)
        return;
    // The chosen tab is enabled and made current before the others are disabled. Disabling the
    // current tab would make Qt pick another one itself and emit an extra currentChanged.
    tabs->setTabEnabled(tab, true);
    tabs->setCurrentIndex(tab);
    for (int i = 0; i < 3; ++i) {
        if (i != tab)
            tabs->setTabEnabled(i, false);
    }
}

// Leaves one tab open and locks the rest, however many there are. The tab must exist; setStepTabs
// checks the range before it calls. If the current tab changes, its currentChanged slot runs
// before this returns.
void enableOnly(QTabWidget *tabs, int tab)
{
    tabs->setTabEnabled(tab, true);
    tabs->setCurrentIndex(tab);
    for (int i = 0; i < tabs->count(); ++i) {
        if (i != tab)
            tabs->setTabEnabled(i, false);
    }
}

// Opens every tab for free browsing and goes back to the first one, which may also trigger the
// widget's currentChanged slot.
void enableAll(QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabEnabled(i, true);
    tabs->setCurrentIndex(0);
}

// Without a positive ms the widget keeps Qt's own tooltip duration.
void setTips(QWidget *w, const QString &text, int ms = -1)
{
    w->setToolTip(text);
    w->setStatusTip(text);
    if (ms > 0)
        w->setToolTipDuration(ms);
}

// The panels' rich texts are replaced by plain English texts in the panel's
// own base size.
void setPanelText(QTextEdit *panel, const QString &text, int pointSize = 9)
{
    QFont font = panel->font();
    font.setPointSize(pointSize);
    panel->setFont(font);
    panel->setPlainText(text);
}

void refill(QComboBox *combo, const QStringList &items)
{
    // The slots follow the user's choices; a refill at construction is none.
    const QSignalBlocker block(combo);
    // Clearing moves the current index to -1 and adding items moves it to 0. Unblocked, both
    // changes would reach the on_comboBox slots while the window is still being built.
    combo->clear();
    combo->addItems(items);
}

} // namespace

// The parent is kept twice: as the plain creator, and as mainWindow when it really is the hub
// window. With another parent or none, mainWindow is null, which is why the handlers test it
// before they reach the drive.
WizardMainWindow::WizardMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), creator(parent), mainWindow(qobject_cast<MainWindow *>(parent)),
      ui(new Ui_WizardMainWindow)
{
    // setupUi also connects the on_object_signal slots by name, so from here on a changed tab or
    // combo index can already run one of them.
    ui->setupUi(this);
    // The notice and result dialogs are children of the window, built once and kept hidden.
    // Showing them later needs no allocation, and they are destroyed with the window.
    savedNoticeDialog = new Wizard1Dialog(this);
    savedNoticeDialog->hide();
    testResultDialog = new WizardTestDialog(this);
    testResultDialog->hide();

    setFixedSize(1000, 650);
    setWindowTitle(QStringLiteral("Configuration Guide"));

    ui->groupBox_config->setTitle(QStringLiteral("Start configuration Guide"));
    ui->groupBox_config->setFixedSize(900, 550);
    ui->pushButton_11->setText(QStringLiteral("Start"));
    ui->pushButton_11->setIcon(QIcon(QStringLiteral(":/images2/开始1.png")));
    ui->pushButton_11->adjustSize();
    ui->pushButton_11->move(350, 480);
    setPanelText(ui->textEdit,
        QStringLiteral(
            "1. Please connect the motor power line and feedback line to the corresponding "
            "interface "
            "of the driver;\n2. Ensure that the fault code at the bottom right of the \"monitor\" "
            "is "
            "\"0000\";\n3. If it is currently in the on enable state, the motor enable will be "
            "stopped immediately after clicking \"on\";\n4. Please read the parameter table update "
            "parameter to ensure that the current parameter table is the latest internal parameter "
            "of the driver;\n5. When it is turned on, please rewrite the parameters in other "
            "windows."),
        12);
    showStartPage();

    // The step tabs sit under the start page and stay hidden until finishStartGuide shows them.
    ui->tabWidget->move(5, 5);
    ui->tabWidget->hide();
    ui->tabWidget->setCurrentIndex(0);
    ui->tabWidget_3->setCurrentIndex(0);

    // Comes after setupUi so that the indicator can be raised above the form's widgets. The step
    // and busy timers must exist before any step can be sent.
    createBusyIndicator();
    // Set after the tab resets above, because the tab slot writes guideStep too. guideMode 0 is
    // the guided order with one open step at a time; another value opens all tabs.
    guideStep = 0;
    guideSubStep = 0;
    guideMode = 0;
    noPromptAgain = false;
    guideInfoDialog = new ConfigGuideInforDialog(this);
    guideInfoDialog->hide();

    applyEnglishTexts();
    wizardpages::applyRatingsTexts(ui);
    wizardpages::layOutPages(ui);

    const QString monitorStyle = QStringLiteral("background-color:rgb(255, 224, 153);");
    for (QLineEdit *edit :
        { ui->lineEdit, ui->lineEdit_2, ui->lineEdit_11, ui->lineEdit_26, ui->lineEdit_25 })
        edit->setStyleSheet(monitorStyle);

    // Resolver and analog feedback are reserved: shown when the drive reports
    // them, never chosen by hand.
    for (int tab : { 5, 6 }) {
        // The motorfeedback table maps tab 5 to code 0x4 and tab 6 to code 0x5, so a word read
        // from the drive can still lead to these tabs although they cannot be clicked.
        ui->tabWidget_2->setTabEnabled(tab, false);
        ui->tabWidget_2->setTabText(tab, QStringLiteral("Retain"));
    }
    ui->pushButton_37->setEnabled(false);

    setWindowIcon(QIcon(QStringLiteral("://images2/设置向导1.png")));
    hide();
}

// Only the Ui struct needs an explicit delete. The dialogs, timers and indicator are children of
// the window, and QObject destroys them afterwards.
WizardMainWindow::~WizardMainWindow()
{
    delete ui;
}

// Replaces the form's texts and combo items, so it has to run after setupUi. The order of the
// combo items matters as much as their wording, since other methods use the item index as a code.
void WizardMainWindow::applyEnglishTexts()
{
    // The position in this list is the step number held in guideStep: 0 and 1 motor parameters, 2
    // test run, 3 application configuration.
    const QStringList steps { "Motor parameter 1", "Motor parameter 2", "Test run",
        "Application configuration" };
    for (int i = 0; i < steps.size(); ++i)
        ui->tabWidget->setTabText(i, steps.at(i));
    ui->tabWidget_3->setTabText(0, QStringLiteral("Current parameters"));
    ui->tabWidget_3->setTabText(1, QStringLiteral("Speed parameters"));
    // Same order as the steps of setStepTabs group 4, so step 3, for example, opens the speed loop
    // test.
    const QStringList tests { "Test current loop", "Electric angle to zero", "Current loop",
        "Speed loop", "Position loop" };
    for (int i = 0; i < tests.size(); ++i)
        ui->tabWidget_4->setTabText(i, tests.at(i));
    ui->tabWidget_2->setTabText(7, QStringLiteral("RS485"));
    ui->tabWidget_2->setTabText(8, QStringLiteral("SSI"));
    ui->tabWidget_5->setTabText(0, QStringLiteral("RS422/485"));
    ui->tabWidget_5->setTabText(1, QStringLiteral("Custom can"));
    ui->tabWidget_6->setTabText(0, QStringLiteral("Position loop"));
    ui->tabWidget_6->setTabText(1, QStringLiteral("Speed loop"));
    ui->tabWidget_6->setTabText(2, QStringLiteral("Current loop"));
    ui->tabWidget_8->setTabText(0, QStringLiteral("Profile Position Mode"));
    ui->tabWidget_8->setTabText(1, QStringLiteral("Profile Velocity Mode"));
    ui->tabWidget_8->setTabText(2, QStringLiteral("Torque Profile Mode"));

    // These tips tell the user that bit 4 of parameter 102B selects rpm or 0.1 rpm. The
    // application step writes spinBox_62 or spinBox_72 to 109C, the zero-speed threshold, and
    // spinBox_63 or spinBox_73 to 109D, the permitted target-speed error.
    const QString zeroSpeed
        = QStringLiteral("单位（rpm或０.1rpm单位由参数102B  bit4选定）小于该值输出零速到达");
    const QString targetSpeed = QStringLiteral(
        "单位（rpm或０.1rpm单位由参数102B  bit4选定）\n目标转速误差小于该值输出零速到达");
    setTips(ui->spinBox_62, zeroSpeed, 50000);
    setTips(ui->spinBox_72, zeroSpeed, 50000);
    setTips(ui->spinBox_63, targetSpeed, 50000);
    setTips(ui->spinBox_73, targetSpeed, 50000);

    // The item index is the motor type field of register 117D: 0 three-phase, 1 brushed DC.
    refill(ui->comboBox_13, { "Three phase motor", "DC brush motor" });
    // The item index is sent to the drive as its operating mode, so reordering the items would
    // change the mode that gets set.
    refill(ui->comboBox_15, { "Position loop", "Speed loop", "Current loop" });
    // Four items share three pages. The index also selects the entries in the mode tables of the
    // CAN application step, so both have to keep this order.
    refill(ui->comboBox_17,
        { "Profile Position Mode", "Profile Velocity Mode", "Torque Profile Mode",
            "Cyclic sync position Mode" });
    ui->pushButton->setText(QStringLiteral("Timeout"));
    ui->pushButton->setIcon(QIcon(QStringLiteral(":/images2/设置2.png")));
    ui->pushButton_4->setText(QStringLiteral("Parameters"));
    ui->pushButton_4->setIcon(QIcon(QStringLiteral(":/images2/设置1.png")));
    ui->pushButton_7->setText(QStringLiteral("Go Back"));

    // Motor type and feedback page.
    ui->groupBox_22->setTitle(QStringLiteral("Please select motor type"));
    setPanelText(ui->textEdit_2,
        QStringLiteral("1. Three phase motor: DC brushless motor, servo motor; three phase wires "
                       "of motor\n2. DC "
                       "brush motor: it has only two phase wires, and can directly use the voltage "
                       "of the power "
                       "supply for speed regulation"));
    setPanelText(ui->textEdit_4,
        QStringLiteral("Select motor speed (position) feedback sensor "
                       "type, only one of the following can be selected"));
    setPanelText(ui->textEdit_5,
        QStringLiteral("Incremental photoelectric or magnetoelectric encoder, external encoder "
                       "(the encoder is "
                       "installed outside the motor, i.e. the end of the rear output shaft)"));
    setPanelText(ui->textEdit_6,
        QStringLiteral("Incremental photoelectric or magnetoelectric "
                       "encoder, suitable for encoder without Z pulse"));
    setPanelText(ui->textEdit_7,
        QStringLiteral("Incremental photoelectric or magnetoelectric encoder, the motor has no "
                       "hall U V W signal "
                       "(no Hall sensor), which is generally suitable for DC brush motor (no need "
                       "to fill motor "
                       "pole pairs)"));
    setPanelText(ui->textEdit_8,
        QStringLiteral(
            "Incremental photoelectric or magnetoelectric encoder (without Z pulse), motor without "
            "Hall U V W signal (without Hall sensor), generally applicable to DC brush motor "
            "(without "
            "filling motor pole pairs)"));
    setPanelText(ui->textEdit_9,
        QStringLiteral(
            "The motor only has hall UVW signal, which is suitable for DC brushless motor or servo "
            "motor (no incremental or absolute encoder)"));
    for (QGroupBox *g : { ui->groupBox_23, ui->groupBox_27, ui->groupBox_30, ui->groupBox_33,
             ui->groupBox_24, ui->groupBox_39, ui->groupBox_35 })
        g->setTitle(QStringLiteral("Encoder parameters, motor parameters"));
    for (QGroupBox *g : { ui->groupBox_20, ui->groupBox_28, ui->groupBox_25 })
        g->setTitle(QStringLiteral("Motor"));
    for (QGroupBox *g : { ui->groupBox_31, ui->groupBox_34, ui->groupBox_63, ui->groupBox_37 })
        g->setTitle(QStringLiteral("Motor (not required for DC brush motor)"));
    for (QGroupBox *g : { ui->groupBox_65, ui->groupBox_66, ui->groupBox_67, ui->groupBox_68,
             ui->groupBox_64, ui->groupBox_38 })
        g->setTitle(QStringLiteral("Encoder"));
    for (QLabel *l : { ui->label_104, ui->label_107, ui->label_109, ui->label_110, ui->label_106,
             ui->label_113, ui->label_111 })
        l->setText(QStringLiteral("Pole-pairs"));
    for (QLabel *l : { ui->label_105, ui->label_108, ui->label_115, ui->label_116 })
        l->setText(QStringLiteral("Lines number"));
    ui->label_119->setText(QStringLiteral("Single-turn resolution"));
    ui->label_118->setText(QStringLiteral("Single-turn resolution"));
    ui->label_114->setText(QStringLiteral("Multi-turn resolution"));
    ui->label_112->setText(QStringLiteral("Frequency reduction coefficient"));
    ui->pushButton_78->setText(QStringLiteral("Ok"));
    const QString singleTurn
        = QStringLiteral("That is: calculate the resolution (pulse number) of motor shaft 1 turn "
                         "\naccording to the actual single turn number of encoder, and fill in it");
    setTips(ui->spinBox_54, singleTurn);
    setTips(ui->spinBox_55, singleTurn);
    setTips(ui->spinBox_53,
        QStringLiteral("That is: calculate the resolution (pulse number) of motor shaft 1 turn "
                       "\naccording to the actual number of turns of encoder, and fill in it"));
    setTips(ui->comboBox,
        QStringLiteral("For the magnetic encoder, if the current external interference is "
                       "large, \nit will cause the collected position pulse to beat. At this "
                       "time, \nit is necessary to reduce the frequency of the resolution of "
                       "the encoder, \nthat is, the number of encoder lines divided by the "
                       "frequency reduction coefficient."));
    // The window shows the English one of the page's two notes.
    ui->textEdit_3->hide();
    // Room for the English texts: the motor-type combo as wide as its
    // items and the explanation beside it in one go.
    ui->comboBox_13->resize(
        qMin(ui->comboBox_13->sizeHint().width(), 190), ui->comboBox_13->height());
    ui->textEdit_2->setGeometry(200, 8, 684, 58);
    // Qt's default document margin is 4 pixels; 2 leaves more of the panel's 58-pixel height for
    // the text.
    ui->textEdit_2->document()->setDocumentMargin(2);
}

// Creates two timers with separate jobs: busyTimer ends the busy indicator through set_timer1, and
// stepTimer moves the guide on through set_timer2. Both are repeating timers, and each slot stops
// its own, so each start gives one tick.
void WizardMainWindow::createBusyIndicator()
{
    busyTimer = new QTimer(this);
    // Only an initial value; showBusy sets the real interval before it starts the timer. The same
    // holds for stepTimer and setGuideTitle.
    busyTimer->setInterval(100);
    connect(busyTimer, &QTimer::timeout, this, &WizardMainWindow::set_timer1);
    busyIndicator = new TTKGifLabelWidget(cicle_blue, this);
    busyIndicator->move(400, 200);
    busyIndicator->raise();
    busyIndicator->hide();
    busyIndicator->stopGif();
    stepTimer = new QTimer(this);
    stepTimer->setInterval(1000);
    connect(stepTimer, &QTimer::timeout, this, &WizardMainWindow::set_timer2);
}

// ---- Called from outside --------------------------------------------------------

void WizardMainWindow::prepareForShow()
{
    // A reopened window begins at the start page, so the user has to pass the software disable
    // again before the step tabs return.
    showStartPage();
}

// Kind 2 is the answer to a save requested by this wizard; other kinds are ignored.
void WizardMainWindow::showSavedNotice(int kind)
{
    if (kind != 2)
        return;
    savedNoticeDialog->show();
    // Ends the busy period now instead of waiting for the rest of the 13 seconds set by
    // startPowerOffSave.
    set_timer1();
}

// Takes one polled value as text. Kinds 0, 1, 2, 3 and 14 each have a field on the test pages;
// other kinds are dropped.
void WizardMainWindow::updateMonitorField(int kind, const QString &text)
{
    // The position feedback is kept whether or not a guide runs: the
    // position-loop test holds the motor there when it enables.
    if (kind == 3) {
        // Text that is not a decimal integer, such as "12.5", leaves the last position and its
        // time stamp untouched. Restarting m_polledAt with each good value lets a reader tell how
        // old the position is.
        bool ok = false;
        const int position = text.trimmed().toInt(&ok, 10);
        if (ok) {
            m_polledPosition = position;
            m_polledAt.start();
        }
    }
    // The fields follow the drive only between finishStartGuide, which sets wizardActive, and
    // closeEvent, which clears it.
    if (!mainWindow || !mainWindow->wizardActive)
        return;
    QLineEdit *field = nullptr;
    switch (kind) {
    case 0:
        field = ui->lineEdit;
        break;
    case 1:
        field = ui->lineEdit_2;
        break;
    case 2:
        field = ui->lineEdit_11;
        break;
    case 3:
        field = ui->lineEdit_26;
        break;
    case 14:
        field = ui->lineEdit_25;
        break;
    default:
        return;
    }
    field->setText(text);
}

// Refuses Qt's own close and leaves hiding to the hub, which is told that this tool window is no
// longer shown. The object and its settings therefore survive for the next opening.
void WizardMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (mainWindow) {
        mainWindow->setToolWindowShown(0, this);
        mainWindow->wizardActive = false;
    }
}

// ---- Start page and guide modes --------------------------------------------------

void WizardMainWindow::showStartPage()
{
    ui->tabWidget->hide();
    ui->groupBox_config->move(10, 10);
    ui->groupBox_config->show();
}

void WizardMainWindow::on_pushButton_11_clicked()
{
    // A non-zero result from the link gate means the drive cannot be addressed now, and the click
    // ends here.
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    // The information dialog comes first unless the user has chosen not to see it again; then the
    // question follows at once.
    if (noPromptAgain)
        askStartGuide();
    else
        guideInfoDialog->show();
}

void WizardMainWindow::askStartGuide()
{
    if (!mainWindow)
        return;
    // Any answer other than Yes, including closing the box, leaves the motor enabled and the start
    // page in place.
    if (dialogs::question(this, QStringLiteral("Tips"),
            QStringLiteral("Is the configuration on and will automatically cut off "
                           "\nthe motor output (off enable) when it is on?"))
        != QMessageBox::Yes)
        return;
    // The guide opens only once the drive has taken the software disable:
    // the question promised that the motor output is cut off.
    auto *sequence = new WriteSequence(mainWindow, this);
    sequence->addRequest(SoftwareDisable);
    // runStep takes over the sequence. finishStartGuide runs only when the disable was
    // acknowledged; after a refusal or a failed write the start page stays.
    runStep(sequence, [this] { finishStartGuide(); });
}

void WizardMainWindow::finishStartGuide()
{
    // Loaded explicitly because selecting tab 0 below emits no currentChanged when it is already
    // current.
    loadMotorFeedback();
    QPushButton *navigation[]
        = { ui->pushButton_6, ui->pushButton_7, ui->pushButton_13, ui->pushButton_15,
              ui->pushButton_16, ui->pushButton_22, ui->pushButton_14, ui->pushButton_21 };
    if (guideMode == 0) {
        // Guided order: only the first step is open, and the navigation buttons or a completed
        // step unlock the next one.
        setStepTabs(0, 0);
        for (QPushButton *b : navigation)
            b->show();
    } else {
        // Free order: groups 1, 3 and 5 open all tabs of the step, ratings and test widgets, which
        // makes the navigation buttons unnecessary.
        setStepTabs(1, 0);
        setStepTabs(3, 0);
        setStepTabs(5, 0);
        for (QPushButton *b : navigation)
            b->hide();
    }
    ui->groupBox_config->hide();
    ui->tabWidget->setCurrentIndex(0);
    mainWindow->wizardActive = true;
    ui->tabWidget->show();
}

// ---- Step tabs ---------------------------------------------------------------------

void WizardMainWindow::setStepTabs(int group, int step)
{
    // Groups come in pairs for one tab widget: 0 and 1 the steps, 2 and 3 the ratings pages, 4 and
    // 5 the tests. The even group opens only the tab given by step; the odd one opens all tabs and
    // accepts only step 0. For example, (4, 1) leaves just the second test open. Values out of
    // range change nothing.
    switch (group) {
    case 0:
        if (step >= 0 && step <= 3)
            enableOnly(ui->tabWidget, step);
        break;
    case 1:
        if (step == 0)
            enableAll(ui->tabWidget);
        break;
    case 2:
        if (step == 0 || step == 1)
            enableOnly(ui->tabWidget_3, step);
        break;
    case 3:
        if (step == 0)
            enableAll(ui->tabWidget_3);
        break;
    case 4:
        if (step >= 0 && step <= 4)
            enableOnly(ui->tabWidget_4, step);
        break;
    case 5:
        if (step == 0)
            enableAll(ui->tabWidget_4);
        break;
    default:
        break;
    }
}

void WizardMainWindow::on_tabWidget_currentChanged(int index)
{
    // Refreshes a page whenever it becomes current, whether through a click or through
    // setStepTabs.
    switch (index) {
    case 0:
        loadMotorFeedback();
        break;
    case 1:
        loadRatings(0);
        loadRatings(1);
        break;
    case 3:
        // The refill at construction blocked the combo signals, so the link and mode tabs are
        // brought in line with the combos here.
        selectLinkTab();
        selectRs485ModeTab();
        break;
    default:
        break;
    }
    // set_timer2 reads this to decide what follows a completed step, so it must match the tab
    // being shown.
    guideStep = index;
}

void WizardMainWindow::on_tabWidget_3_currentChanged(int index)
{
    loadRatings(index);
}

void WizardMainWindow::selectLinkTab()
{
    // The combo index is also the tab index: 0 RS422/485, 1 custom CAN, 2 CAN 402.
    selectOneOfThree(ui->tabWidget_5, ui->comboBox_14->currentIndex());
}

void WizardMainWindow::selectRs485ModeTab()
{
    selectOneOfThree(ui->tabWidget_6, ui->comboBox_15->currentIndex());
}

void WizardMainWindow::selectCanModeTab()
{
    selectOneOfThree(ui->tabWidget_7, ui->comboBox_16->currentIndex());
}

void WizardMainWindow::selectCan402ModeTab()
{
    // Cyclic synchronous position shares the profile-position page.
    const int index = ui->comboBox_17->currentIndex();
    // Index 3 goes to page 0, while 0, 1 and 2 go to their own pages. Passed on unchanged, 3 would
    // be out of range and the old page would stay.
    selectOneOfThree(ui->tabWidget_8, index == 3 ? 0 : index);
}

void WizardMainWindow::on_comboBox_14_currentIndexChanged(int)
{
    selectLinkTab();
}

void WizardMainWindow::on_comboBox_15_currentIndexChanged(int)
{
    selectRs485ModeTab();
}

void WizardMainWindow::on_comboBox_16_currentIndexChanged(int)
{
    selectCanModeTab();
}

void WizardMainWindow::on_comboBox_17_currentIndexChanged(int)
{
    selectCan402ModeTab();
}

// ---- Navigation --------------------------------------------------------------------

void WizardMainWindow::on_pushButton_6_clicked()
{
    setStepTabs(0, 0);
}

void WizardMainWindow::on_pushButton_7_clicked()
{
    // Also resets the substep, so that the step timer reopens the first ratings page and not the
    // second.
    guideSubStep = 0;
    setStepTabs(2, 0);
}

void WizardMainWindow::on_pushButton_13_clicked()
{
    // Opens the outer step before the inner page; the second call then locks the current ratings
    // and leaves the speed ratings.
    setStepTabs(0, 1);
    setStepTabs(2, 1);
}

void WizardMainWindow::on_pushButton_14_clicked()
{
    // Moving forward in the tests needs a usable link; the buttons that go back do not check it.
    if (mainWindow && mainWindow->linkGate(this) == 0)
        setStepTabs(4, 1);
}

void WizardMainWindow::on_pushButton_15_clicked()
{
    setStepTabs(4, 0);
}

void WizardMainWindow::on_pushButton_21_clicked()
{
    if (mainWindow && mainWindow->linkGate(this) == 0)
        setStepTabs(4, 3);
}

void WizardMainWindow::on_pushButton_16_clicked()
{
    setStepTabs(4, 1);
}

void WizardMainWindow::on_pushButton_22_clicked()
{
    // Set by hand because setStepTabs(0, 3) emits no signal when tab 3 is already current. The two
    // select calls at the end cover the same case.
    guideStep = 3;
    setStepTabs(5, 0);
    setStepTabs(0, 3);
    selectLinkTab();
    selectRs485ModeTab();
}

void WizardMainWindow::on_pushButton_4_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    switch (ui->comboBox_14->currentIndex()) {
    case 0:
        mainWindow->openRs485Dialog();
        break;
    case 1:
        // The mode has to be set before the dialog opens, since it decides which registers its Ok
        // button writes. The argument of openCanParaDialog runs the other way: custom CAN uses
        // mode 0 with argument 1, CANopen mode 1 with argument 0.
        if (mainWindow->canParaDialog)
            mainWindow->canParaDialog->mode = 0;
        mainWindow->openCanParaDialog(1);
        break;
    case 2:
        if (mainWindow->canParaDialog)
            mainWindow->canParaDialog->mode = 1;
        mainWindow->openCanParaDialog(0);
        break;
    default:
        break;
    }
}

void WizardMainWindow::on_pushButton_clicked()
{
    if (mainWindow)
        mainWindow->openLinkSetupDialog(2);
}

// ---- Title, timers and busy indicator -------------------------------------------

void WizardMainWindow::setGuideTitle(int mode, int startTimer, const QString &text, int ms)
{
    // Mode 0 restores the plain title; mode 1 appends the progress text. With startTimer 1 it also
    // schedules the move to the next step: the application step passes 1300, so set_timer2 runs
    // about 1.3 seconds later.
    if (mode == 0) {
        setWindowTitle(QStringLiteral("配置向导"));
    } else if (mode == 1) {
        setWindowTitle(QStringLiteral("配置向导------->>") + text);
        if (startTimer == 1) {
            stepTimer->setInterval(ms);
            stepTimer->start();
        }
    }
}

// Shows the indicator for at most ms milliseconds. Calling it again while it is visible restarts
// the period, because starting a running QTimer begins its interval anew.
void WizardMainWindow::showBusy(int ms)
{
    busyIndicator->show();
    busyIndicator->raise();
    busyIndicator->startGif();
    busyTimer->setInterval(ms);
    busyTimer->start();
}

void WizardMainWindow::setBusy(int on, int ms)
{
    if (on == 1) {
        showBusy(ms);
        return;
    }
    // busyTimer is not stopped here; a tick still pending just hides the indicator once more.
    busyIndicator->hide();
    busyIndicator->stopGif();
}

void WizardMainWindow::set_timer1()
{
    busyTimer->stop();
    setBusy(0, 0);
}

void WizardMainWindow::set_timer2()
{
    // Stopped first, because step 3 opens a question box below and a repeating timer could fire
    // again while it waits for the answer.
    stepTimer->stop();
    setGuideTitle(0, 0, QString(), 0);
    // Opens the first inner tab for substep 0 and the second for any other value.
    auto openSub = [this](int group) { setStepTabs(group, guideSubStep == 0 ? 0 : 1); };
    switch (guideStep) {
    case 0:
        if (guideMode == 0) {
            // This changes the current tab, and the slot sets guideStep to 1 at once. The switch
            // has already taken its branch, so only the next tick sees the new value.
            setStepTabs(0, 1);
            openSub(2);
        }
        break;
    case 1:
        // The outer step stays; only the ratings page moves. With guideMode other than 0 all tabs
        // are open already, so the tick just restores the title.
        if (guideMode == 0)
            openSub(2);
        break;
    case 2:
        if (guideMode == 0) {
            setStepTabs(0, 2);
            openSub(4);
        }
        break;
    case 3:
        // Runs in both guide modes, as the parameters must be saved however the user reached the
        // last step.
        startPowerOffSave();
        break;
    default:
        break;
    }
}

// ---- Power-off save ------------------------------------------------------------------

void WizardMainWindow::startPowerOffSave()
{
    // Checked again because the link may have changed since the application step was sent.
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    // The text says that the parameters survive the next power-up only after a power-off save.
    // Answer 0 is the first button, OK; the second postpones the save.
    const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("断电保存"),
        QStringLiteral("为保证参数在下次重新上电仍然有效\n必须对驱动器进行“断电保存”"),
        { QStringLiteral("确定"), QStringLiteral("我在想想") });
    if (answer != 0)
        return;
    auto *sequence = new WriteSequence(mainWindow, this);
    sequence->addRequest(SaveToEeprom, EepromRequesterWizard);
    // The request job shows the saved notice (showSavedNotice(2)), which ends
    // the busy period.
    showBusy(13000);
    // Nothing is left to do on acknowledgement. The indicator is started before this call so that
    // the failure paths in runStep can switch it off again.
    runStep(sequence, [] {});
}

// ---- Sending a step --------------------------------------------------------------------

bool WizardMainWindow::stepRunning() const
{
    return m_step && m_step->isRunning();
}

// Sends one sequence at a time and calls acknowledged only if the drive took all of it. It takes
// ownership of the sequence whatever the result, so the caller must not delete it. mainWindow must
// not be null. True means the sequence was started, not that it succeeded.
bool WizardMainWindow::runStep(WriteSequence *sequence, std::function<void()> acknowledged)
{
    if (stepRunning()) {
        // The hub's busy flag is set while a step runs: its guard says so.
        linkguards::checkWizardBusy(*mainWindow);
        sequence->deleteLater();
        return false;
    }
    // Recorded before start, so that a finished signal emitted during start already finds its
    // sequence here.
    m_step = sequence;
    auto settle = [this, sequence] {
        // settle may be reached both from the finished signal and from a refused start. The first
        // call clears m_step and returns true; a later one finds another value and does nothing.
        if (m_step != sequence)
            return false;
        // The step and the busy flag are cleared before acknowledged runs, so that callback may
        // start a new step.
        m_step = nullptr;
        mainWindow->wizardBusy = false;
        // Deferred deletion, because this can run inside a signal emitted by the sequence itself.
        sequence->deleteLater();
        return true;
    };
    connect(sequence, &WriteSequence::finished, this,
        [this, settle, acknowledged](bool allAcknowledged, int) {
            if (!settle())
                return;
            // After a failed write the guide stays on its step, and only the indicator is switched
            // off.
            if (allAcknowledged)
                acknowledged();
            else
                setBusy(0, 0);
        });
    // Set before start so that the hub sees the wizard as busy from the first write; settle clears
    // it on both ways out.
    mainWindow->wizardBusy = true;
    if (!sequence->start()) {
        // Refused before anything was sent; its message named the cause.
        if (settle())
            setBusy(0, 0);
        return false;
    }
    return true;
}
