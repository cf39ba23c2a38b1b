// screenshots: starts the program's shell in-process the way servotool
// starts, chooses the serial link on the given port (a drive or drivesim),
// waits for the link and the table read, then opens every tool window and
// every dialog of the program in turn and writes a PNG of each into a folder,
// for review. Run it in build/ (the program reads file/ from there):
//   screenshots --serial-port /dev/pts/N OUTDIR
// scripts/screenshots starts drivesim and runs this under Xvfb.
#include "picturebook.h"
#include "pictureseam.h"

#include "app/appfonts.h"
#include "app/appresources.h"
#include "app/documents.h"
#include "app/exitdialog.h"
#include "app/firstusetip1dialog.h"
#include "app/informationdialog.h"
#include "app/mainmainwindow.h"
#include "factory/intelligenttoolmainwindow.h"
#include "factory/test1dialog.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "linkwindows/canconfigdialog.h"
#include "link/portlist.h"
#include "monitor/mainwindow1.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "scope/osc_main.h"
#include "ui_wizardmainwindow.h"
#include "wizard/configguideinfordialog.h"
#include "wizard/wizardmainwindow.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/wizardtestdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace
{

// File names of the tool windows, in the shell's fixed order.
const char *const toolWindowNames[MdiWindowCount] = {
    "monitor",
    "parameter-table",
    "alarms",
    "oscilloscope",
    "link-window",
    "help",
    "di-do-configuration",
    "read-only-table",
    "wizard",
    "link-choice-form",
    "spectrum",
    "notice",
    "canopen-mapping",
    "discharge",
    "intelligent-tool",
    "version-writing",
    "ethercat-mapping",
};

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        settle(20);
    }
    return true;
}

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip
            && w->windowType() != Qt::Popup)
            windows << w;
    return windows;
}

// The answers a user gives at start: the first drive family, then the serial
// link on the given port at station 01 with "Connect".
void answerStartQuestions(PictureSeam &seam, const QString &port)
{
    seam.dialogNames.insert(QStringLiteral("InitLoadParaDialog"), QStringLiteral("drive-family"));
    seam.dialogNames.insert(QStringLiteral("ComConfigDialog"), QStringLiteral("link-choice"));
    seam.dialogNames.insert(QStringLiteral("settingDialog"), QStringLiteral("serial-settings"));
    seam.dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(0);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Accepted);
    });
    seam.dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("radioButton"))->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Rejected);
    });
    seam.dialogAnswers.enqueue([port](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click(); // Refresh
        dialog->findChild<QComboBox *>(QStringLiteral("serialPortInfoListBox"))
            ->setCurrentText(port);
        dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))
            ->setCurrentText(QStringLiteral("01"));
        dialog->findChild<QPushButton *>(QStringLiteral("applyButton"))->click();
        return int(QDialog::Rejected);
    });
}

class PictureRun
{
public:
    PictureRun(PictureBook &book_, PictureSeam &seam_, MainMainWindow &shell_)
        : book(book_), seam(seam_), shell(shell_)
    {
    }

    // Until the status is green and the whole table has been read; the
    // table-read progress and the first-use tip are taken on the way.
    bool waitForLinkAndTable();
    void takeToolWindows();
    void takeScopeSampling(QWidget *frame);
    // The alarm window's two pages of mask boxes.
    void takeAlarmMaskPages(QMdiSubWindow *sub);
    void takeShell();
    void takeCanopenPreset(QMdiSubWindow *sub);
    // The EtherCAT window with a small mapping entered, page by page.
    void takeEcatPages(QMdiSubWindow *sub);
    // Opens a window the way the user does and takes every window that
    // opened; the windows are hidden again afterwards.
    void takeOpened(const QString &name, const std::function<void()> &open);
    void takeSavedNotice();
    // The wizard's step pages (skilled mode: all open), its mode chooser and
    // its saved notice.
    void takeWizard();

private:
    MainWindow *hub() const { return shell.mainWindow1->paraTableWindow; }

    PictureBook &book;
    PictureSeam &seam;
    MainMainWindow &shell;
};

bool PictureRun::waitForLinkAndTable()
{
    const bool built = waitFor([this] { return shell.mainWindow1 && shell.isVisible(); }, 10000);
    if (!built) {
        std::fprintf(stderr, "screenshots: the shell was not shown\n");
        return false;
    }
    QLabel *status = hub()->findChild<QLabel *>(QStringLiteral("label_5"));
    bool readStarted = false;
    const bool done = waitFor(
        [&] {
            MainWindow *h = hub();
            FirstUseTip1Dialog *tip = h->firstUseTipDialog;
            if (tip && tip->isVisible()) {
                book.take(tip, QStringLiteral("first-use-tip"));
                tip->hide();
            }
            InitReadTableWindow *progress = shell.mainWindow1->initReadTableWindow;
            if (h->readingTable) {
                readStarted = true;
                if (progress && progress->isVisible() && h->progressCount > 20)
                    book.take(progress, QStringLiteral("table-read-progress"));
            }
            return readStarted && !h->readingTable
                && status->text() == QLatin1String("Normal communication");
        },
        60000);
    if (!done) {
        std::fprintf(stderr, "screenshots: link %s, table read %s\n", qPrintable(status->text()),
            readStarted ? "not finished" : "not started");
        return false;
    }
    // The gauges move to the values read.
    settle(1500);
    return true;
}

void PictureRun::takeToolWindows()
{
    for (int i = 0; i < MdiWindowCount; ++i) {
        QMdiSubWindow *sub = shell.subWindow(i);
        QWidget *window = sub ? sub->widget() : nullptr;
        if (!window)
            continue;
        if (i == NoticeIndex) {
            // The notice window as it shows the program's notices.
            shell.showNoticeForm(1, 1, QStringLiteral("error"),
                QStringLiteral(
                    "Abnormal communication, \nplease check the communication device and try "
                    "again!"));
        } else if (i == AlarmIndex) {
            // As the tool bar opens it: filled from the table, masks refreshed.
            shell.on_pushButton_5_clicked();
        } else {
            // As its menu entry opens it: filled from the table first.
            if (i == CanopenMappingIndex)
                shell.mainWindow1->paraTableWindow->canopenMappingWindow->loadCanopenMapping();
            if (i == EcatMappingIndex)
                shell.mainWindow1->paraTableWindow->ecatMappingWindow->loadEcatMapping();
            shell.showSubWindow(1, window);
        }
        settle(400);
        book.take(sub, QString::fromLatin1(toolWindowNames[i]), i + 1);
        if (i == CanopenMappingIndex)
            takeCanopenPreset(sub);
        if (i == EcatMappingIndex)
            takeEcatPages(sub);
        if (i == OscilloscopeIndex)
            takeScopeSampling(sub);
        if (i == AlarmIndex)
            takeAlarmMaskPages(sub);
        if (i == DiDoConfigIndex) {
            // The outputs' page of the DI/DO window.
            if (auto *pages = window->findChild<QTabWidget *>(QStringLiteral("tabWidget"))) {
                pages->setCurrentIndex(1);
                settle(200);
                book.take(sub, QStringLiteral("di-do-configuration-outputs"));
                pages->setCurrentIndex(0);
            }
        }
        if (i == NoticeIndex)
            shell.showNoticeForm(0, 1, QString(), QString());
        else if (i != MonitorIndex)
            shell.showSubWindow(0, window);
    }
}

// The CANopen window with "Recommended" ticked and the PP preset (with its
// hint).
void PictureRun::takeCanopenPreset(QMdiSubWindow *sub)
{
    auto *window = qobject_cast<CanopenMappingMainWindow *>(sub->widget());
    auto *recommended = window ? window->findChild<QCheckBox *>(QStringLiteral("checkBox")) : nullptr;
    auto *selector = window ? window->findChild<QComboBox *>(QStringLiteral("comboBox_33")) : nullptr;
    if (!recommended || !selector)
        return;
    recommended->click();
    selector->setCurrentIndex(1);
    settle(200);
    book.take(sub, QStringLiteral("canopen-mapping-pp-preset"));
}

// The pictures run on the standard family, whose table has no EtherCAT
// parameters: a cyclic-position mapping is entered by hand, then every
// page pair is taken, so each entry field is seen once.
void PictureRun::takeEcatPages(QMdiSubWindow *sub)
{
    auto *window = qobject_cast<ECAT_PAO_MAPMainWindow *>(sub->widget());
    auto *rxTabs = window ? window->findChild<QTabWidget *>(QStringLiteral("tabWidget")) : nullptr;
    auto *txTabs = window ? window->findChild<QTabWidget *>(QStringLiteral("tabWidget_2")) : nullptr;
    if (!rxTabs || !txTabs)
        return;
    const auto fill = [](EcatPdoDirection &side, const QStringList &entries) {
        side.assignedCountSpin->setValue(1);
        side.slotCombos.value(0)->setCurrentIndex(1);
        EcatMapObject &object = side.mapObjects[0];
        object.mapCountSpin->setValue(entries.size());
        for (int k = 0; k < entries.size(); ++k)
            object.entryEdits.value(k)->setText(entries.at(k));
    };
    fill(window->rxSide, { QStringLiteral("60400010"), QStringLiteral("607A0020"),
                             QStringLiteral("60600008") });
    fill(window->txSide, { QStringLiteral("60410010"), QStringLiteral("60640020"),
                             QStringLiteral("60610008"), QStringLiteral("603F0010") });
    for (int page = 0; page < 8; ++page) {
        rxTabs->setCurrentIndex(page);
        txTabs->setCurrentIndex(page);
        settle(150);
        book.take(sub, QStringLiteral("ethercat-mapping-page-%1").arg(page + 1));
    }
    rxTabs->setCurrentIndex(0);
    txTabs->setCurrentIndex(0);
}

// The oscilloscope with its set-up panel open, sampling the drive: short
// sweeps of two channels (the serial line carries two).
void PictureRun::takeScopeSampling(QWidget *frame)
{
    OSC_MAIN *osc = shell.oscWindow;
    osc->m_cureButtonClick();
    osc->channelSignalCombos[0]->setCurrentIndex(6); // electric angle
    osc->channelSignalCombos[1]->setCurrentIndex(10); // position feedback
    osc->m_xUpperSpinBox->setValue(100);
    osc->m_yLowerSpinBox->setValue(-2000);
    osc->m_yUpperSpinBox->setValue(35000);
    osc->m_SurePushButtonClicked();
    osc->m_cureConfigOkClicked();
    osc->m_ReadCureDataClicked();
    settle(1500);
    book.take(frame, QStringLiteral("oscilloscope-sampling"));
    if (osc->m_readCureDataPushButton->text() == QLatin1String("Stop"))
        osc->m_ReadCureDataClicked();
    osc->m_cureButtonClick();
}

void PictureRun::takeAlarmMaskPages(QMdiSubWindow *sub)
{
    auto *pages = sub->widget()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *words = sub->widget()->findChild<QTabWidget *>(QStringLiteral("tabWidget_2"));
    if (!pages || !words)
        return;
    pages->setCurrentIndex(1);
    for (int page = 0; page < words->count(); ++page) {
        words->setCurrentIndex(page);
        settle(200);
        book.take(sub, QStringLiteral("alarms-masks-%1").arg(page + 1));
    }
    words->setCurrentIndex(0);
    pages->setCurrentIndex(0);
}

void PictureRun::takeShell()
{
    shell.on_pushButton_clicked(); // the monitor, as the tool bar shows it
    settle(400);
    book.take(&shell, QStringLiteral("shell"));
    book.takeScreen(QStringLiteral("screen"));
}

void PictureRun::takeOpened(const QString &name, const std::function<void()> &open)
{
    const QList<QWidget *> before = visibleWindows();
    seam.step = name;
    seam.shown = 0;
    open();
    settle(400);
    int n = 0;
    for (QWidget *window : visibleWindows()) {
        if (before.contains(window) || window == &shell)
            continue;
        book.take(window, n == 0 ? name : QStringLiteral("%1-%2").arg(name).arg(n + 1));
        window->hide();
        ++n;
    }
    if (n == 0 && seam.shown == 0)
        std::fprintf(stderr, "screenshots: \"%s\" opened no window\n", qPrintable(name));
    seam.step.clear();
}

void PictureRun::takeSavedNotice()
{
    // The panel that says the parameters were saved to EEPROM: it shows
    // inside the table window for a second once the drive has answered.
    shell.on_pushButton_2_clicked();
    seam.step = QStringLiteral("save-to-eeprom");
    seam.choiceAnswers.enqueue(0); // "YES"
    hub()->eepromAction->trigger();
    InformationDialog *panel = hub()->informationDialog;
    if (waitFor([panel] { return panel->isVisible(); }, 5000)) {
        settle(100);
        book.take(panel, QStringLiteral("saved-to-eeprom"));
    } else {
        std::fprintf(stderr, "screenshots: the saved-to-EEPROM panel did not show\n");
    }
    seam.step.clear();
    shell.showSubWindow(0, hub());
}

void PictureRun::takeWizard()
{
    WizardMainWindow *wizard = hub()->wizardWindow;
    Ui_WizardMainWindow *ui = wizard->ui;
    shell.showSubWindow(1, wizard);
    wizard->guideInfoDialog->show();
    settle(300);
    book.take(wizard->guideInfoDialog, QStringLiteral("wizard-mode-chooser"));
    wizard->guideInfoDialog->hide();
    // The pages as a started guide in skilled mode shows them.
    ui->groupBox_config->hide();
    wizard->setStepTabs(1, 0);
    wizard->setStepTabs(3, 0);
    wizard->setStepTabs(5, 0);
    ui->tabWidget->show();
    QWidget *sub = wizard->parentWidget();
    const struct {
        int step;
        int sensor;
        const char *name;
    } pages[] = {
        { 0, 0, "wizard-motor-abz-uvw" },
        { 0, 7, "wizard-motor-rs485" },
        { 0, 8, "wizard-motor-ssi" },
        { 1, -1, "wizard-ratings" },
        { 2, -1, "wizard-test-run" },
        { 3, -1, "wizard-application" },
    };
    for (const auto &page : pages) {
        ui->tabWidget->setCurrentIndex(page.step);
        if (page.sensor >= 0)
            ui->tabWidget_2->setCurrentIndex(page.sensor);
        settle(300);
        book.take(sub, QString::fromLatin1(page.name));
    }
    wizard->savedNoticeDialog->show();
    settle(300);
    book.take(wizard->savedNoticeDialog, QStringLiteral("wizard-saved-notice"));
    wizard->savedNoticeDialog->hide();
    // The check verdict: three failed rules, then the all-good verdict.
    WizardTestDialog *verdict = wizard->testResultDialog;
    verdict->showCheckResult(WizardTestDialog::Reset, 0, 0, QString(), 0);
    verdict->nextResultRow = 0;
    verdict->showCheckResult(WizardTestDialog::FaultWord, 0, 0, QStringLiteral("0001"), 0);
    verdict->showCheckResult(WizardTestDialog::SpeedSign, -3, 0, QString(), 0);
    verdict->showCheckResult(WizardTestDialog::SpeedPlausibility, 200, -3, QString(), 4);
    verdict->showCurrentCheckResult(0, 2.0, 2.5);
    verdict->showCheckResult(WizardTestDialog::Verdict, 0, 0, QString(), 0);
    verdict->show();
    settle(300);
    book.take(verdict, QStringLiteral("wizard-check-failed"));
    verdict->showCheckResult(WizardTestDialog::Reset, 0, 0, QString(), 0);
    verdict->nextResultRow = 0;
    verdict->showCheckResult(WizardTestDialog::Verdict, 0, 0, QString(), 0);
    settle(300);
    book.take(verdict, QStringLiteral("wizard-check-passed"));
    verdict->hide();
    // The initial parameter set chooser of "&Initialize", with the shipped sets.
    InitPataConfigMotorDialog *chooser = hub()->initSetDialog;
    chooser->buildInitChoices();
    chooser->show();
    settle(300);
    book.take(chooser, QStringLiteral("initial-set-chooser"));
    chooser->hide();
    // The link-parameter dialogs, loaded from the table as their openers do.
    hub()->openRs485Dialog();
    settle(300);
    book.take(hub()->rs485ParaDialog, QStringLiteral("rs485-parameters"));
    hub()->rs485ParaDialog->hide();
    for (int view : { 0, 1 }) {
        hub()->openCanParaDialog(view);
        settle(300);
        book.take(hub()->canParaDialog,
            view == 0 ? QStringLiteral("can-parameters-canopen")
                      : QStringLiteral("can-parameters-custom"));
        hub()->canParaDialog->hide();
    }
    hub()->canFunctionDialog->show();
    settle(300);
    book.take(hub()->canFunctionDialog, QStringLiteral("can-function"));
    hub()->canFunctionDialog->hide();
    hub()->comTimeoutDialog->loadTimeoutSettings(0);
    hub()->comTimeoutDialog->show();
    settle(300);
    book.take(hub()->comTimeoutDialog, QStringLiteral("communication-timeout"));
    hub()->comTimeoutDialog->hide();
    shell.showSubWindow(0, wizard);
}

} // namespace

int main(int argc, char *argv[])
{
    // The program keeps settings (the first-use tip's tick); the picture run
    // keeps them out of the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    registerResources();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("servotool"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.6"));
    appfonts::installSubstitutions();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a PNG of every window of the program into OUTDIR. Run in build/, with a drive "
        "(or drivesim) on the serial port."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("serial-port"),
        QStringLiteral("The serial port of the drive."), QStringLiteral("PATH"));
    parser.addOption(portOption);
    parser.addPositionalArgument(
        QStringLiteral("OUTDIR"), QStringLiteral("Folder of the pictures."));
    parser.process(app);
    const QString port = parser.value(portOption);
    if (port.isEmpty() || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: screenshots --serial-port PATH OUTDIR\n");
        return 2;
    }
    const QDir folder(parser.positionalArguments().first());
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    serialports::addExtraPorts({ port });
    // The help entries would open the manuals in a desktop application.
    documents::setOpener([](QWidget *, const QString &path) {
        std::fprintf(stderr, "screenshots: not opening %s\n", qPrintable(path));
        return true;
    });

    PictureBook book(folder, MdiWindowCount + 1);
    PictureSeam seam(book);
    answerStartQuestions(seam, port);

    auto shell = std::make_unique<MainMainWindow>(
        nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    PictureRun run(book, seam, *shell);
    const bool linked = run.waitForLinkAndTable();
    if (linked) {
        MainMainWindow *s = shell.get();
        MainWindow *hub = s->mainWindow1->paraTableWindow;
        run.takeToolWindows();
        run.takeShell();
        // The dialogs, opened from the tool bars and menus. The serial
        // settings ("Communication") and the first-use tip ("USB driver
        // installation") were taken at start.
        const struct {
            const char *name;
            QAction *action;
        } entries[] = {
            { "download-options", hub->downloadAction },
            { "sign-in", hub->signInAction },
            { "drive-version-information", s->driveVersionAction },
            { "about", s->aboutAction },
            { "can-basic-parameters", s->canBaseParaAction },
            { "can-timeout", s->canTimeoutAction },
            { "rs485-basic-parameters", s->serialBaseParaAction },
            { "rs485-timeout", s->serialTimeoutAction },
            { "voltage-detection", s->voltageDetectAction },
            { "pulse-input", s->pulseInputAction },
            { "analog-input", s->analogInputAction },
            { "pwm-input", s->pwmInputAction },
            { "usb-rs422-485-command-source", s->commandSourceAction },
            { "activate-canopen-ethercat", s->activeCanopenAction },
            { "product-test", s->productTestAction },
            { "exit-question", s->exitAction },
        };
        for (const auto &entry : entries)
            run.takeOpened(QString::fromLatin1(entry.name), [&entry] { entry.action->trigger(); });
        // The motion test hangs on a hidden action of the monitor.
        run.takeOpened(QStringLiteral("motion-test"), [hub] { hub->test1Dialog->show(); });
        // The fixture test's board chooser, from its tool bar.
        run.takeOpened(QStringLiteral("fixture-board-choice"),
            [hub] { hub->fixtureTestWindow->m_monitorAction_clicked(); });
        // No entry opens the CAN adapter settings yet.
        run.takeOpened(
            QStringLiteral("can-adapter-settings"), [hub] { hub->canSettingsDialog->show(); });
        // The monitor's "Op Mode" button opens the operation-mode dialog
        // loaded from 100A.
        run.takeOpened(QStringLiteral("operation-mode"),
            [s] { s->mainWindow1->on_pushButton_37_clicked(); });
        run.takeSavedNotice();
        run.takeWizard();
    }

    shell->exitDialog->exitConfirmed = true;
    shell->close();
    shell.reset();
    std::printf("%d pictures in %s\n", int(book.written.size()), qPrintable(folder.path()));
    return linked && book.failed.isEmpty() ? 0 : 1;
}
