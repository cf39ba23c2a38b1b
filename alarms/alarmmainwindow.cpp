// The alarm window: its form, the fault lamps, Refresh, Close and the title.
#include "alarms/alarmmainwindow.h"

#include "app/dialogseam.h"
#include "app/mainmainwindow.h"
#include "hub/restyle.h"
#include "hub/linkguards.h"
#include "monitor/mainwindow1.h"
#include "table/jobqueue.h"
#include "hub/mainwindow.h"

#include "ui_alarmmainwindow.h"

#include <QCloseEvent>
#include <QTimer>

namespace
{

// Sets up the alarm window on its form and turns fault words into lamp colours and LCD texts. The
// constructor finds the labels and check boxes by object name and stores them in maps keyed by bit
// number, and the later display code works through those maps instead of form names. A fault word
// enters as text through showFaultLamps, is parsed once, and then colours sixteen lamps. The hub
// is looked up through the parent windows at the time of use and may be null. Refresh only arms a
// timer of the hub, and closing hands the window back to the main window.
const QString RestingTitle = QStringLiteral("Alarm configuration");
// Key of the dynamic property that showOnLcd writes and lcdText reads; both have to use the same
// one.
const char *const LcdTextProperty = "alarmLcdText";

// The key is the position in `names`, so the order of the list decides which bit a widget stands
// for. A name the form does not have leaves its bit out of the map, and value(bit) then gives a
// null pointer.
template<class T> QMap<int, T *> mapOf(QWidget *form, const QStringList &names)
{
    QMap<int, T *> map;
    for (int bit = 0; bit < names.size(); ++bit)
        if (T *w = form->findChild<T *>(names[bit]))
            map.insert(bit, w);
    return map;
}

// Keeps the order of `numbers`, because mapOf turns positions into bits: numbered("label", { 69,
// 73 }) gives label_69 for bit 0 and label_73 for bit 1.
QStringList numbered(const char *prefix, std::initializer_list<int> numbers)
{
    QStringList names;
    for (int n : numbers)
        names << QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(n);
    return names;
}

// Sixteen check boxes numbered from `first` ("checkBox" has no number).
QStringList boxRun(int first)
{
    // boxRun(17), for example, gives checkBox_17 for bit 0 up to checkBox_32 for bit 15.
    QStringList names;
    for (int n = first; n < first + 16; ++n)
        names << (n == 1 ? QStringLiteral("checkBox") : QStringLiteral("checkBox_%1").arg(n));
    return names;
}

} // namespace

// The order matters: the form first, then the maps, then the styles that use them. The hub has to
// be reachable by now, because the connection that reports finished mask writes is made only here.
AlarmMainWindow::AlarmMainWindow(MainMainWindow *parent)
    : QMainWindow(parent), mainMainWindow(parent), ui(new Ui::AlarmMainWindow)
{
    ui->setupUi(this);
    // Needs the widgets setupUi has just created, and has to come before the loop below, which
    // reads the maps.
    buildAlarmLamps();

    checkBoxStyles.insert(0, QStringLiteral("background-color: rgb(122, 222, 255);"));
    checkBoxStyles.insert(1, QStringLiteral("background-color: rgb(224, 224, 224);"));
    // The pointers are used unchecked, so the form must have a widget for all 16 bits of these
    // four maps. The second set of mask boxes gets its style later, from showMaskWord.
    for (int bit = 0; bit < 16; ++bit) {
        for (const QMap<int, QCheckBox *> *boxes :
            { &warningShieldBoxes1, &faultShieldBoxes1, &faultLockBoxes1 })
            boxes->value(bit)->setStyleSheet(checkBoxStyles.value(1));
        realFault1Lamps.value(bit)->setStyleSheet(alarmwords::initialRealFault1Style());
    }

    titleTimer = new QTimer(this);
    titleTimer->setInterval(1000);
    connect(titleTimer, &QTimer::timeout, this, &AlarmMainWindow::set_timer1);

    // Has to exist before resetHistoryModel, which clears it and attaches it to the table view. As
    // a child of this window it needs no delete in the destructor.
    historyModel = new QStandardItemModel(this);
    historyRowColours.insert(0, QColor(179, 198, 255));
    historyRowColours.insert(1, QColor(179, 198, 255));
    resetHistoryModel();
    historyCount = 0;

    ui->groupBox_7->setTitle(QStringLiteral("Real Fault 1"));
    ui->groupBox_10->setTitle(QStringLiteral("Real Fault 2"));
    ui->groupBox_8->setTitle(QStringLiteral("Internal Fault 1"));
    ui->groupBox_9->setTitle(QStringLiteral("Internal Fault 2"));
    ui->tabWidget->setTabText(0, QStringLiteral("Read-only parameter"));
    ui->tabWidget->setTabText(1, QStringLiteral("Configuration parameter"));
    ui->tabWidget_2->setTabText(0, QStringLiteral("Real Fault 1"));
    ui->tabWidget_2->setTabText(1, QStringLiteral("Real Fault 2"));
    for (QGroupBox *g : { ui->groupBox, ui->groupBox_4 })
        g->setTitle(QStringLiteral("Warning shield"));
    for (QGroupBox *g : { ui->groupBox_2, ui->groupBox_5 })
        g->setTitle(QStringLiteral("Fault shielding"));
    for (QGroupBox *g : { ui->groupBox_3, ui->groupBox_6 })
        g->setTitle(QStringLiteral("Fault lock-in"));
    ui->pushButton_17->setText(QStringLiteral("Refresh"));
    ui->pushButton_18->setText(QStringLiteral("Close"));
    ui->pushButton_19->setText(QStringLiteral("Clear"));
    ui->pushButton_20->setText(QStringLiteral("Save"));

    for (QPushButton *b :
        { ui->pushButton_17, ui->pushButton_18, ui->pushButton_19, ui->pushButton_20 })
        b->setStyleSheet(QStringLiteral("background-color: rgb(225,225,225);"));
    // Flat black digits: the outlined ones were pale on the pale orange.
    for (QLCDNumber *lcd : findChildren<QLCDNumber *>()) {
        lcd->setSegmentStyle(QLCDNumber::Flat);
        lcd->setStyleSheet(
            QStringLiteral("background-color: rgb(255, 224, 153); color: rgb(0, 0, 0);"));
    }

    // The select-all boxes take no part in the masks.
    ui->checkBox_49->hide();
    ui->checkBox_50->hide();
    ui->checkBox_51->hide();
    ui->tabWidget->setCurrentIndex(0);
    ui->tabWidget_2->setCurrentIndex(0);

    MainWindow *h = hub();
    if (!h || !h->modelOf(QStringLiteral("122C")))
        dialogs::critical(this, QStringLiteral("参数表"),
            QStringLiteral("初始化UI没有该地址，不符合规则！") + QStringLiteral("122C"));
    // The queue reports commands of other windows here too; maskWriteFinished picks out its own by
    // id. With `this` as context, the connection ends when the window is destroyed.
    if (h)
        connect(h->commandQueue, &JobQueue::finished, this,
            [this](int id, int, bool acknowledged) { maskWriteFinished(id, acknowledged); });

    // The pages' layouts cached their size hints with the form's shorter
    // Chinese captions; the English names need the room they take.
    for (QLayout *layout : findChildren<QLayout *>())
        layout->invalidate();
    setWindowIcon(QIcon(QStringLiteral("://images2/警报1.png")));
    // Comes after the captions, the hidden boxes and the history table's minimum width, since the
    // size is worked out from them.
    adjustSize();
    setWindowTitle(RestingTitle);
    hide();
}

AlarmMainWindow::~AlarmMainWindow()
{
    // Frees only the struct of pointers. The widgets, the timer and the history model are children
    // of the window, and Qt deletes them with it.
    delete ui;
}

// Walks from the main window through the monitor to the parameter table window. A null link on the
// way gives null, so callers test the result; nothing is cached.
MainWindow *AlarmMainWindow::hub() const
{
    return mainMainWindow && mainMainWindow->mainWindow1
        ? mainMainWindow->mainWindow1->paraTableWindow
        : nullptr;
}

// The label numbers are listed in bit order, which is not their numeric order: bit 1 of Real Fault
// 2 is label_73 and bit 2 is label_70. Sorting a list would put captions and colours on the wrong
// lamps.
void AlarmMainWindow::buildAlarmLamps()
{
    using namespace alarmwords;
    realFault1Lamps = mapOf<QLabel>(this,
        numbered("label", { 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 40, 41, 42 }));
    realFault2Lamps = mapOf<QLabel>(this,
        numbered("label", { 69, 73, 70, 72, 71, 76, 74, 77, 79, 75, 80, 81, 78, 84, 82, 83 }));
    internalFault1Lamps = mapOf<QLabel>(this,
        numbered("label", { 34, 38, 35, 37, 36, 44, 39, 45, 47, 43, 48, 49, 46, 52, 50, 51 }));
    internalFault2Lamps = mapOf<QLabel>(this,
        numbered("label", { 53, 57, 54, 56, 55, 60, 58, 61, 63, 59, 64, 65, 62, 68, 66, 67 }));
    warningShieldBoxes1 = mapOf<QCheckBox>(this, boxRun(1));
    faultShieldBoxes1 = mapOf<QCheckBox>(this, boxRun(17));
    faultLockBoxes1 = mapOf<QCheckBox>(this, boxRun(33));
    // Bit 0 of 1245 is checkBox_68; bits 1-15 are checkBox_52 to checkBox_66.
    QStringList warning2 = boxRun(51);
    // boxRun(51) puts checkBox_51 at position 0, but that is one of the hidden select-all boxes,
    // so the name is replaced before the lookup.
    warning2[0] = QStringLiteral("checkBox_68");
    warningShieldBoxes2 = mapOf<QCheckBox>(this, warning2);
    faultShieldBoxes2 = mapOf<QCheckBox>(this, boxRun(69));
    // Starts at 86 because the run before it ends with checkBox_84; checkBox_85 belongs to
    // neither.
    faultLockBoxes2 = mapOf<QCheckBox>(this, boxRun(86));

    for (int kind = 0; kind < LampWordCount; ++kind)
        for (auto it = lampsOf(kind)->cbegin(); it != lampsOf(kind)->cend(); ++it)
            it.value()->setText(bitNames(kind).value(it.key()));
    // A mask box takes the caption of the fault bit it masks: maskedWord gives the fault word that
    // belongs to the mask word.
    for (int word = 0; word < MaskWordCount; ++word)
        for (auto it = boxesOf(word)->cbegin(); it != boxesOf(word)->cend(); ++it)
            it.value()->setText(bitNames(maskedWord(word)).value(it.key()));
}

// Null for an unknown kind; showFaultLamps relies on this to ignore such calls before it touches a
// lamp or an LCD.
const QMap<int, QLabel *> *AlarmMainWindow::lampsOf(int kind) const
{
    switch (kind) {
    case alarmwords::RealFault1:
        return &realFault1Lamps;
    case alarmwords::InternalFault1:
        return &internalFault1Lamps;
    case alarmwords::InternalFault2:
        return &internalFault2Lamps;
    case alarmwords::RealFault2:
        return &realFault2Lamps;
    default:
        return nullptr;
    }
}

QLCDNumber *AlarmMainWindow::lampLcd(int kind) const
{
    switch (kind) {
    case alarmwords::RealFault1:
        return ui->lcdNumber_4;
    case alarmwords::InternalFault1:
        return ui->lcdNumber_5;
    case alarmwords::InternalFault2:
        return ui->lcdNumber_6;
    case alarmwords::RealFault2:
        return ui->lcdNumber_7;
    default:
        return nullptr;
    }
}

// An empty style from lampStyle means no change: the lamp keeps the colour it has.
void AlarmMainWindow::setLampColour(QWidget *lamp, int colour)
{
    const QString style = alarmwords::lampStyle(colour);
    if (!style.isEmpty())
        restyle(lamp, style);
}

void AlarmMainWindow::showFaultLamps(const QString &wordText, int kind)
{
    const QMap<int, QLabel *> *lamps = lampsOf(kind);
    if (!lamps)
        return;
    // A text that is not a word shows every lamp grey, and itself on the LCD.
    const quint16 word = alarmwords::wordOrZero(wordText);
    for (int bit = 0; bit < 16; ++bit)
        setLampColour(lamps->value(bit), alarmwords::lampColour(kind, word, bit));
    showOnLcd(lampLcd(kind), wordText);
}

void AlarmMainWindow::showOnLcd(QLCDNumber *lcd, const QString &text)
{
    lcd->display(text);
    lcd->setProperty(LcdTextProperty, text);
}

QString AlarmMainWindow::lcdText(const QLCDNumber *lcd)
{
    return lcd ? lcd->property(LcdTextProperty).toString() : QString();
}

// `checked` is the state after the click, as Qt has already flipped the box when clicked()
// arrives. A refused click that checked the box therefore ends in setChecked(false). Callers must
// stop when this returns false.
bool AlarmMainWindow::checkAlarmLink(bool checked, QCheckBox *box)
{
    MainWindow *h = hub();
    if (h && linkguards::checkLink(*h) == 0)
        return true;
    putBack(box, checked);
    return false;
}

void AlarmMainWindow::on_pushButton_17_clicked()
{
    MainWindow *h = hub();
    if (!h || linkguards::checkLink(*h) != 0)
        return;
    // The hub's alarm-mask job reads 122C-122E at its next tick and reports
    // the read to the monitor, which reopens this window with the new words.
    // A second press while the job runs only re-arms it: one read per press.
    h->alarmMaskTimer->setInterval(h->serialTimeouts[1]);
    if (!h->alarmMaskTimer->isActive())
        h->alarmMaskTimer->start();
    // Setting these after start() is early enough: the timer can fire only once control is back in
    // the event loop.
    h->alarmMaskMode = 1;
    h->alarmMaskRetryCount = 0;
}

// Stopping the timer here makes the repeating one-second timer act once per start.
void AlarmMainWindow::set_timer1()
{
    setWindowTitle(RestingTitle);
    titleTimer->stop();
}

void AlarmMainWindow::on_pushButton_18_clicked()
{
    close();
}

// The event is ignored so that Qt does not carry out the close itself. The window object lives on
// with its history and its pending mask clicks, and the main window decides what happens to the
// sub-window.
void AlarmMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (mainMainWindow)
        mainMainWindow->showSubWindow(0, this);
}
