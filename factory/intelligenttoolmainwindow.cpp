/*
 * Runs the fixture test window: the operator picks a board, a button writes the start code, and
 * two timers then poll the drive and animate a row of dots. A poll tick starts an asynchronous
 * read, whose reply either shows the waiting line or ends the test and prints the verdict lines.
 * The chosen kind selects the tab, the text view and the judging function, so a reply is matched
 * against it before use. Stopping from the window takes two steps, the stop code to the drive and
 * then stopFixtureTest() for the local state.
 */
#include "factory/intelligenttoolmainwindow.h"

#include "app/dialogseam.h"
#include "factory/fixtureverdict.h"
#include "link/usblink.h"
#include "hub/mainwindow.h"
#include "ui_intelligenttoolchoosedialog.h"
#include "ui_intelligenttoolmainwindow.h"
#include "wizard/wizardmainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QTimer>
#include <QToolBar>

namespace
{

constexpr std::uint16_t ResultRegister = 0x138C;
const QString CommandAddress = QStringLiteral("1024");
const QString StartPowerBoard = QStringLiteral("5671");
const QString StartControlBoard = QStringLiteral("5670");
const QString StopTest = QStringLiteral("5672");

} // namespace

IntelligenttoolchooseDialog::IntelligenttoolchooseDialog(QWidget *parent) : QDialog(parent)
{
    ui = new Ui::IntelligenttoolchooseDialog;
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("选择"));
    adjustSize();
}

IntelligenttoolchooseDialog::~IntelligenttoolchooseDialog()
{
    delete ui;
}

// With no radio button checked, chosenKind keeps the value the caller set before opening the
// dialog.
void IntelligenttoolchooseDialog::on_pushButton_clicked()
{
    if (ui->radioButton->isChecked())
        chosenKind = 0;
    if (ui->radioButton_2->isChecked())
        chosenKind = 1;
    if (ui->radioButton_3->isChecked())
        chosenKind = 2;
    if (ui->radioButton_4->isChecked())
        chosenKind = 3;
    hide();
    // The chooser runs through the dialog seam, which may not have started
    // an event loop of its own.
    done(QDialog::Accepted);
}

IntelligenttoolMainWindow::IntelligenttoolMainWindow(MainWindow *owner)
    : QMainWindow(owner), paraTableWindow(owner)
{
    ui = new Ui::IntelligenttoolMainWindow;
    ui->setupUi(this);
    createChooseAction();
    chooseDialog = new IntelligenttoolchooseDialog(this);
    testKind = PowerBoard;
    enableTestTab(PowerBoard);
    testRunning = 0;
    for (QTextEdit *edit : { ui->textEdit, ui->textEdit_2, ui->textEdit_3, ui->textEdit_4 })
        edit->setReadOnly(true);
    // Both timers are created stopped; startOrStop() starts them together and stopFixtureTest()
    // stops them together.
    resultTimer = new QTimer(this);
    resultTimer->setInterval(90);
    connect(resultTimer, &QTimer::timeout, this, &IntelligenttoolMainWindow::set_time1);
    dotsTimer = new QTimer(this);
    dotsTimer->setInterval(300);
    connect(dotsTimer, &QTimer::timeout, this, &IntelligenttoolMainWindow::set_time2);
    testResult = 0;
    for (QLabel *label : { ui->label, ui->label_2, ui->label_3, ui->label_4 })
        label->clear();
    ui->tabWidget->adjustSize();
    adjustSize();
    setWindowIcon(QIcon(QStringLiteral("://images2/版本号1.png")));
    setWindowTitle(QStringLiteral("工装测试"));
}

IntelligenttoolMainWindow::~IntelligenttoolMainWindow()
{
    // The timers, the chooser and the tool bar have this window as parent and are deleted by Qt;
    // the ui object has no parent.
    delete ui;
}

void IntelligenttoolMainWindow::createChooseAction()
{
    chooseAction = new QAction(QStringLiteral("选择"), this);
    toolBar = new QToolBar(QStringLiteral("MainMenu"), this);
    toolBar->addAction(chooseAction);
    addToolBar(toolBar);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->raise();
    toolBar->setStyleSheet(QStringLiteral("background-color:rgb(220, 220, 220);"));
    // The default context menu of a QMainWindow can hide tool bars, and this one holds the way
    // into the chooser.
    setContextMenuPolicy(Qt::NoContextMenu);
    QFont font = chooseAction->font();
    font.setPointSize(15);
    font.setBold(true);
    chooseAction->setFont(font);
    connect(chooseAction, &QAction::triggered, this,
        &IntelligenttoolMainWindow::m_monitorAction_clicked);
}

void IntelligenttoolMainWindow::m_monitorAction_clicked()
{
    // Reset before the dialog opens, so that closing it without a choice is not mistaken for the
    // previous choice.
    chooseDialog->chosenKind = NothingChosen;
    dialogs::seam().execDialog(chooseDialog);
    const int chosen = chooseDialog->chosenKind;
    // Choosing the current kind again leaves a running test alone.
    if (chosen == NothingChosen || chosen == testKind)
        return;
    // A running test belongs to the board it was started on: judging it by
    // another board's table would report faults that are not there, so it
    // is stopped on the drive and here before the kind changes.
    if (testRunning && (testKind == PowerBoard || testKind == ControlBoard)) {
        writePara(CommandAddress, StopTest);
        stopFixtureTest(testKind);
    }
    testKind = chosen;
    enableTestTab(testKind);
}

// The kind doubles as the tab index. Values outside 0 to 3, NothingChosen among them, change
// nothing.
void IntelligenttoolMainWindow::enableTestTab(int kind)
{
    if (kind < 0 || kind > 3)
        return;
    for (int i = 0; i < 4; ++i)
        ui->tabWidget->setTabEnabled(i, i == kind);
    ui->tabWidget->setCurrentIndex(kind);
}

// Without a wizard window nothing is written, and the caller is not told.
void IntelligenttoolMainWindow::writePara(const QString &address, const QString &value)
{
    if (paraTableWindow->wizardWindow)
        paraTableWindow->wizardWindow->writeParaByAddress(address, value);
}

void IntelligenttoolMainWindow::on_pushButton_clicked()
{
    startOrStop(PowerBoard);
}

void IntelligenttoolMainWindow::on_pushButton_2_clicked()
{
    startOrStop(ControlBoard);
}

// One button both starts and stops, decided by testRunning. The link check comes first and holds
// back both directions, so a refused stop leaves the test running here.
void IntelligenttoolMainWindow::startOrStop(int kind)
{
    if (paraTableWindow->linkGate(this) != 0)
        return;
    if (testRunning) {
        writePara(CommandAddress, StopTest);
        stopFixtureTest(kind);
        return;
    }
    (kind == PowerBoard ? ui->pushButton : ui->pushButton_2)->setText(QStringLiteral("停止测试"));
    writePara(CommandAddress, kind == PowerBoard ? StartPowerBoard : StartControlBoard);
    testRunning = 1;
    // The timers fire from the event loop, so the two resets below still come before the first
    // tick.
    resultTimer->start();
    dotsTimer->start();
    dotsStep = 0;
    testResult = 0;
}

// Resets the window only and sends nothing to the drive, so callers that break off a test write
// StopTest themselves. For the reserved kinds it returns before touching the flag or the timers.
void IntelligenttoolMainWindow::stopFixtureTest(int kind)
{
    if (kind == PowerBoard) {
        ui->pushButton->setText(QStringLiteral("开启测试"));
        testRunning = 0;
        ui->label->clear();
    } else if (kind == ControlBoard) {
        ui->pushButton_2->setText(QStringLiteral("开启测试"));
        testRunning = 0;
        ui->label_2->clear();
    } else {
        return;
    }
    resultTimer->stop();
    dotsTimer->stop();
}

// Maps every kind but PowerBoard to the control board's view, so callers must have ruled out the
// reserved kinds.
QTextEdit *IntelligenttoolMainWindow::resultEdit(int kind) const
{
    return kind == PowerBoard ? ui->textEdit : ui->textEdit_2;
}

void IntelligenttoolMainWindow::set_time1()
{
    if (testKind != PowerBoard && testKind != ControlBoard)
        return;
    // One read on the line at a time; its outcome comes from the event loop.
    if (m_resultReadInFlight)
        return;
    // A refused link check ends the test in the window without writing a stop code.
    if (paraTableWindow->linkGate(this) != 0) {
        stopFixtureTest(testKind);
        return;
    }
    // One read of both result registers; a reply that is short, late or
    // echoes another register is no result, and the next tick asks again.
    DriveLink &link = paraTableWindow->link();
    // Captured by value, so the reply is tied to the board it was asked for even if the choice
    // changes meanwhile.
    const int kind = testKind;
    // The guard takes the return value: if it is false, the next tick tries again.
    m_resultReadInFlight
        = link.startExchange(ExchangeRequest::read(ResultRegister, 2, link.serialTimeouts[1]), this,
            [this, kind](const ExchangeOutcome &out) {
                // Cleared before the reply is judged, because takeResult() can return early and a
                // guard left set would end the polling.
                m_resultReadInFlight = false;
                takeResult(kind, out);
            });
}

void IntelligenttoolMainWindow::takeResult(int kind, const ExchangeOutcome &out)
{
    // The test was stopped or another one started while the read was on the
    // line: its result belongs to nobody.
    if (kind != testKind || !resultTimer->isActive())
        return;
    if (!out.answered() || usblink::echoedRegister(out.reply) != ResultRegister)
        return;
    // The first register is the low half. 0x0003 and 0x8000 combine to 0x80000003, still running;
    // 0x0003 and 0x0000 give 3, which passes the power board.
    testResult = std::uint32_t(readReplyRegister(out.reply, 0))
        | (std::uint32_t(readReplyRegister(out.reply, 1)) << 16);
    QTextEdit *edit = resultEdit(kind);
    if (testResult & fixtureverdict::RunningBit) {
        // Cleared on each poll, or the waiting line would pile up about every 90 ms.
        edit->clear();
        appendResultLineTo(QStringLiteral("正在测试中，请等待……"), fixtureverdict::Progress, edit);
        return;
    }
    // The drive has finished by itself, so no stop code is written; stopping the timer here keeps
    // another poll from overwriting the verdict.
    stopFixtureTest(kind);
    edit->clear();
    appendResultLineTo(QStringLiteral("已经测试完成！"), fixtureverdict::Progress, edit);
    const auto lines = kind == PowerBoard ? fixtureverdict::powerBoard(testResult)
                                          : fixtureverdict::controlBoard(testResult);
    for (const auto &line : lines)
        appendResultLineTo(line.text, line.colour, edit);
}

void IntelligenttoolMainWindow::set_time2()
{
    QLabel *labels[] = { ui->label, ui->label_2, ui->label_4, ui->label_3 };
    if (testKind >= 0 && testKind <= 3) {
        // Steps 0 to 5 show one to six dots, then the row starts again at one. The unsigned cast
        // sends a negative step back to 0 as well.
        if (unsigned(dotsStep) > 5)
            dotsStep = 0;
        labels[testKind]->setText(QString(dotsStep + 1, QLatin1Char('.')));
    }
    ++dotsStep;
}

void IntelligenttoolMainWindow::appendResultLine(const QString &text, int colour)
{
    appendResultLineTo(text, colour, ui->textEdit);
}

void IntelligenttoolMainWindow::appendResultLineTo(const QString &text, int colour, QTextEdit *edit)
{
    edit->append(fixtureverdict::lineHtml(text, colour));
}

void IntelligenttoolMainWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps Qt from closing the window; the hub is asked to change its
    // visibility instead. The test state and timers are not touched here.
    event->ignore();
    paraTableWindow->setToolWindowShown(0, this);
}
