// The wizard's ratings step (rated and maximum currents, overload time,
// rated and maximum speeds) and its test runs: the enable toggles of the five
// test pages, their set values and the three checks with their verdict.
#include "wizard/wizardmainwindow.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"
#include "hub/parameterwrite.h"
#include "hub/writesequence.h"
#include "ui_wizardmainwindow.h"
#include "wizard/hexword.h"
#include "wizard/wizardtestdialog.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

namespace
{

const QString kEnableText = QStringLiteral("开使能");
const QString kDisableText = QStringLiteral("关使能");

// Request codes of the hub's request job.
constexpr int SoftwareDisable = 4;
constexpr int SoftwareEnable = 5;
constexpr int OperatingMode = 6;

// Control-source value of 1000 while the software enable holds.
constexpr int EnabledBySoftware = 10;

// What a test page's toggle writes before it selects the operating mode:
// a plain value, or the lowest hex digit of the row's word.
struct PreWrite {
    const char *address;
    const char *value; // nullptr: set the lowest digit to `digit`
    int digit;
};

struct TestPage {
    QList<PreWrite> writes;
    int operatingMode; // value of 100A
    bool testCurrent; // half the rated current is applied after the enable
    int currentWrites; // how often the test current goes to 1001
    bool modeAgain; // the mode is selected a second time after the enable
};

const TestPage &testPage(int page)
{
    static const TestPage pages[] = {
        // Test current loop: current loop in test mode.
        { { { "1062", "2", 0 }, { "1065", nullptr, 0xF }, { "108D", nullptr, 0xF } }, 6, true, 1,
            true },
        // Electric angle to zero.
        { { { "1062", "2", 0 }, { "1065", nullptr, 0xF }, { "108D", nullptr, 0xF } }, 7, true, 2,
            false },
        // Current loop.
        { { { "1062", "2", 0 }, { "1065", nullptr, 0xF } }, 2, false, 0, false },
        // Speed loop.
        { { { "1065", nullptr, 0xF }, { "108D", nullptr, 0xF }, { "108C", nullptr, 0x2 } }, 1,
            false, 0, false },
        // Position loop.
        { { { "1065", nullptr, 0xF }, { "108D", nullptr, 0x2 }, { "108C", nullptr, 0x2 },
              { "10D0", "2", 0 } },
            0, false, 0, false },
    };
    return pages[qBound(0, page, 4)];
}

// Rounds to the nearest whole number, a tie going to the even one (17.5 ->
// 18, 12.5 -> 12).
qint64 halfToEven(double v)
{
    const double lower = std::floor(v);
    const double fraction = v - lower;
    qint64 n = qint64(lower);
    if (fraction > 0.5 || (fraction == 0.5 && (n % 2) != 0))
        ++n;
    return n;
}

QString tenthsText(double amperes)
{
    return QString::number(qRound64(amperes * 10));
}

} // namespace

// ---- Ratings --------------------------------------------------------------------

void WizardMainWindow::loadRatings(int page)
{
    if (!mainWindow)
        return;
    // A parameter missing from the table leaves its box as it is.
    auto value = [this](const char *address) {
        return mainWindow->parameterValue(QLatin1String(address));
    };
    if (page == 0) {
        const std::pair<const char *, QDoubleSpinBox *> currents[]
            = { { "100F", ui->doubleSpinBox_6 }, { "100E", ui->doubleSpinBox_3 },
                  { "100D", ui->doubleSpinBox_4 } };
        for (const auto &[address, box] : currents) {
            // The table holds tenths of an ampere.
            if (const std::optional<double> v = value(address))
                box->setValue(*v / 10.0);
        }
        if (const std::optional<double> v = value("1010"))
            ui->spinBox_17->setValue(int(*v));
    } else if (page == 1) {
        if (const std::optional<double> v = value("117E"))
            ui->spinBox_5->setValue(int(*v));
        if (const std::optional<double> v = value("1182"))
            ui->spinBox_4->setValue(int(*v));
    }
}

void WizardMainWindow::on_pushButton_5_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    auto *sequence = new WriteSequence(mainWindow, this);
    sequence->addWrite(QStringLiteral("100F"), tenthsText(ui->doubleSpinBox_6->value()));
    sequence->addWrite(QStringLiteral("100E"), tenthsText(ui->doubleSpinBox_3->value()));
    sequence->addWrite(QStringLiteral("100D"), tenthsText(ui->doubleSpinBox_4->value()));
    sequence->addWrite(QStringLiteral("1010"), QString::number(ui->spinBox_17->value()));
    runStep(sequence, [this] {
        guideStep = 1;
        guideSubStep = 1;
        setGuideTitle(1, 1, QStringLiteral("正在配置"), 600);
        showBusy(600);
    });
}

void WizardMainWindow::on_pushButton_8_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    auto *sequence = new WriteSequence(mainWindow, this);
    sequence->addWrite(QStringLiteral("117E"), QString::number(ui->spinBox_5->value()));
    sequence->addWrite(QStringLiteral("1182"), QString::number(ui->spinBox_4->value()));
    runStep(sequence, [this] {
        guideStep = 2;
        guideSubStep = 0;
        setGuideTitle(1, 1, QStringLiteral("正在配置"), 600);
        showBusy(600);
    });
}

// ---- Test runs: enable toggles ---------------------------------------------------------

void WizardMainWindow::on_pushButton_17_clicked()
{
    toggleTestRun(0);
}

void WizardMainWindow::on_pushButton_24_clicked()
{
    toggleTestRun(1);
}

void WizardMainWindow::on_pushButton_35_clicked()
{
    toggleTestRun(2);
}

void WizardMainWindow::on_pushButton_41_clicked()
{
    toggleTestRun(3);
}

void WizardMainWindow::on_pushButton_47_clicked()
{
    toggleTestRun(4);
}

namespace
{

QPushButton *toggleOf(Ui_WizardMainWindow *ui, int page)
{
    QPushButton *toggles[] = { ui->pushButton_17, ui->pushButton_24, ui->pushButton_35,
        ui->pushButton_41, ui->pushButton_47 };
    return toggles[qBound(0, page, 4)];
}

} // namespace

void WizardMainWindow::toggleTestRun(int page)
{
    if (!mainWindow)
        return;
    QPushButton *toggle = toggleOf(ui, page);
    if (toggle->text() == kDisableText) {
        disableTestRun(page);
        return;
    }
    if (toggle->text() == kEnableText && mainWindow->linkGate(this) == 0)
        enableTestRun(page);
}

bool WizardMainWindow::addLowDigitWrite(WriteSequence *sequence, const QString &address, int digit)
{
    const std::optional<QString> text = hexword::lowDigitText(*mainWindow, address, digit);
    if (!text) {
        dialogs::warning(this, QStringLiteral("error"),
            mainWindow->rowOf(address) < 0
                ? paramwrite::unknownAddressText(address)
                : QStringLiteral("Parameter %1 holds no value to change; nothing was sent to "
                                 "the drive.")
                      .arg(address));
        return false;
    }
    sequence->addWrite(address, *text);
    return true;
}

void WizardMainWindow::enableTestRun(int page)
{
    const TestPage &p = testPage(page);
    QDoubleSpinBox *currentBox = page == 0 ? ui->doubleSpinBox_7 : ui->doubleSpinBox_12;

    // Half the rated current (100F, tenths of an ampere).
    double amperes = 0;
    QString currentText = QStringLiteral("0");
    if (p.testCurrent) {
        const std::optional<double> rated = mainWindow->parameterValue(QStringLiteral("100F"));
        if (!rated) {
            dialogs::warning(this, QStringLiteral("error"),
                mainWindow->rowOf(QStringLiteral("100F")) < 0
                    ? paramwrite::unknownAddressText(QStringLiteral("100F"))
                    : QStringLiteral("Parameter 100F (rated current) holds no value; nothing "
                                     "was sent to the drive."));
            return;
        }
        // Half the rated current, in tenths of an ampere, a tie going to the
        // even number (35 -> 18, 25 -> 12). The box shows what is sent: a
        // box that rounded 1.25 A up would send 13 at its next "Ok".
        const qint64 tenths = halfToEven(*rated / 2.0);
        amperes = tenths / 10.0;
        currentText = QString::number(tenths);
    }

    auto *sequence = new WriteSequence(mainWindow, this);
    for (const PreWrite &w : p.writes) {
        const QString address = QLatin1String(w.address);
        if (w.value) {
            sequence->addWrite(address, QLatin1String(w.value));
        } else if (!addLowDigitWrite(sequence, address, w.digit)) {
            delete sequence;
            return;
        }
    }
    const QString mode = QString::number(p.operatingMode);
    sequence->addRequest(OperatingMode, 0, mode);
    // The current set value the motor will run on as soon as it is enabled:
    // the test current, or none at all.
    sequence->addWrite(QStringLiteral("1001"), currentText);
    sequence->addRequest(SoftwareEnable);
    if (p.modeAgain)
        sequence->addRequest(OperatingMode, 0, mode);
    for (int i = 0; i < p.currentWrites; ++i)
        sequence->addWrite(QStringLiteral("1001"), currentText);

    QPushButton *toggle = toggleOf(ui, page);
    const bool started = runStep(sequence, [this, page, toggle, p, currentBox, amperes] {
        m_enabling = nullptr;
        toggle->setText(kDisableText);
        if (p.testCurrent)
            currentBox->setValue(amperes);
        switch (page) {
        case 0:
            ui->pushButton_13->setEnabled(false);
            ui->pushButton_14->setEnabled(false);
            ui->pushButton_19->setEnabled(true);
            break;
        case 1:
            ui->pushButton_21->setEnabled(false);
            ui->pushButton_26->setEnabled(true);
            break;
        case 3:
            ui->pushButton_42->setEnabled(true);
            break;
        default:
            break;
        }
    });
    if (started) {
        m_enabling = sequence;
        connect(sequence, &WriteSequence::finished, this, [this, sequence] {
            if (m_enabling == sequence)
                m_enabling = nullptr;
        });
    }
}

void WizardMainWindow::disableTestRun(int page)
{
    // The motor is switched off even when the link check refuses (its notice
    // is shown): the check only counts failed polls, the disable is kept
    // while the link is lost and goes out as soon as it answers again.
    mainWindow->linkGate(this);
    // An enable still on its way queues nothing more after this disable.
    if (m_enabling)
        m_enabling->cancel();
    if (mainWindow->requestTimer)
        mainWindow->requestTimer->setInterval(mainWindow->serialTimeouts[0]);
    mainWindow->enqueueRequest(SoftwareDisable);

    toggleOf(ui, page)->setText(kEnableText);
    switch (page) {
    case 0:
        ui->pushButton_13->setEnabled(true);
        ui->pushButton_14->setEnabled(true);
        ui->pushButton_19->setEnabled(false);
        break;
    case 1:
        ui->pushButton_21->setEnabled(true);
        ui->pushButton_26->setEnabled(false);
        break;
    case 3:
        ui->pushButton_42->setEnabled(false);
        break;
    default:
        break;
    }
}

// ---- Test runs: set values ----------------------------------------------------------------

void WizardMainWindow::on_pushButton_18_clicked()
{
    sendSetValue(0);
}

void WizardMainWindow::on_pushButton_20_clicked()
{
    sendSetValue(1);
}

void WizardMainWindow::on_pushButton_36_clicked()
{
    sendSetValue(2);
}

void WizardMainWindow::on_pushButton_49_clicked()
{
    sendSetValue(3);
}

void WizardMainWindow::on_pushButton_50_clicked()
{
    sendSetValue(4);
}

void WizardMainWindow::on_pushButton_51_clicked()
{
    sendSetValue(5);
}

void WizardMainWindow::sendSetValue(int button)
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    QString address;
    QString text;
    int which = 0;
    switch (button) {
    case 0:
    case 1:
    case 2: {
        const QDoubleSpinBox *box = button == 0 ? ui->doubleSpinBox_7
            : button == 1                       ? ui->doubleSpinBox_12
                                                : ui->doubleSpinBox_8;
        address = QStringLiteral("1001");
        text = tenthsText(box->value());
        which = 0;
        break;
    }
    case 3:
    case 4:
        address = QStringLiteral("1002");
        text = QString::number((button == 3 ? ui->spinBox_9 : ui->spinBox_10)->value());
        which = 1;
        break;
    default:
        address = QStringLiteral("1008");
        text = QString::number(ui->spinBox_11->value());
        which = 2;
        break;
    }
    // The set value stands on its own: it is sent whatever a step or a
    // toggle is doing, behind what is already queued.
    auto *sequence = new WriteSequence(mainWindow, this);
    sequence->addWrite(address, text);
    connect(sequence, &WriteSequence::finished, sequence, &QObject::deleteLater);
    if (!sequence->start()) {
        delete sequence;
        return;
    }
    // The monitor shows the value only once it is on its way.
    mainWindow->setMonitorSetValue(which, text);
}

// ---- Test runs: checks ---------------------------------------------------------------------

void WizardMainWindow::on_pushButton_19_clicked()
{
    runCheck(0);
}

void WizardMainWindow::on_pushButton_26_clicked()
{
    runCheck(1);
}

void WizardMainWindow::on_pushButton_42_clicked()
{
    runCheck(3);
}

void WizardMainWindow::runCheck(int page)
{
    if (!mainWindow)
        return;
    WizardTestDialog *dialog = testResultDialog;
    dialog->showCheckResult(WizardTestDialog::Reset, 0, 0, QString(), 0);
    dialog->nextResultRow = 0;

    // A value missing from the table, or not a number, reads as 0 and so
    // fails its rule.
    auto value = [this](const char *address) {
        return mainWindow->parameterValue(QLatin1String(address)).value_or(0.0);
    };
    if (int(value("1000")) != EnabledBySoftware) {
        dialog->showCheckResult(WizardTestDialog::NotEnabled, 0, 0, QString(), 0);
        dialog->show();
        return;
    }
    const double setCurrent = value("1001") / 10.0;
    // An empty or unreadable field counts as 0.
    const double measured = ui->lineEdit->text().trimmed().toDouble();
    if (page == 0) {
        const double speedValue = ui->lineEdit_2->text().trimmed().toDouble();
        const int speed = std::isfinite(speedValue)
            ? int(qBound(-2147483647.0, std::trunc(speedValue), 2147483647.0))
            : 0;
        dialog->showCheckResult(WizardTestDialog::FaultWord, 0, 0, ui->lineEdit_11->text(), 0);
        dialog->showCheckResult(WizardTestDialog::SpeedSign, speed, 0, QString(), 0);
        dialog->showCheckResult(WizardTestDialog::SpeedPlausibility, int(value("1295")), speed,
            QString(), int(value("1184")));
        dialog->showCurrentCheckResult(0, setCurrent, measured);
    } else if (page == 1) {
        dialog->showCurrentCheckResult(0, setCurrent, measured);
    }
    dialog->showCheckResult(WizardTestDialog::Verdict, 0, 0, QString(), 0);
    dialog->show();
}
