// Every window of the started program, shown at its starting size on a
// 1366 x 768 screen, shows its texts whole and keeps its children inside.
// The same executable runs a second time under QT_SCALE_FACTOR=1.5 (see
// tests/CMakeLists.txt), where that screen has 910 x 512 logical pixels.
//
// The windows are found, not listed: every MDI sub-window the shell
// registers and every dialog or window of the program that exists after the
// start, so a window that lands later is walked without touching this file.
// The wizard's step pages, hidden until a guide starts, are walked page by
// page as a guide in skilled mode shows them.
//
// Beyond each text against its own box: no two visible widgets that show
// text or take input share pixels unless one holds the other, and every
// window lies inside the shell's window area (tool windows) or the screen's
// available area (the shell and dialogs).
#include "app/appfonts.h"
#include "app/mainmainwindow.h"
#include "app/windowfit.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "shellfixture.h"
#include "alarms/alarmmainwindow.h"
#include "ui_wizardmainwindow.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/wizardmainwindow.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLCDNumber>
#include <QLineEdit>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace
{

const QSize kScreen(1366, 768);

QString shown(QString text)
{
    // "&&" is a literal ampersand; a single one marks the shortcut letter.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// A widget inside a scroll area's viewport may be larger than what is seen:
// the user scrolls to it.
bool scrolled(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
            if (area->viewport() == p)
                return true;
    return false;
}

QString nameOf(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char(' ') + w->objectName();
    return name;
}

void checkLabel(const QLabel *label, QStringList &problems)
{
    if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
        return;
    const QRect cr = label->contentsRect().adjusted(
        label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics fm = label->fontMetrics();
    QString text = label->text();
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            problems << QStringLiteral("%1 \"%2\": wrapped text needs %3 px of height, has %4")
                            .arg(nameOf(label), text)
                            .arg(needed)
                            .arg(label->height());
        return;
    }
    const int width = widestLine(fm, text);
    if (width > cr.width())
        problems << QStringLiteral("%1 \"%2\": text %3 px wide, room for %4")
                        .arg(nameOf(label), text)
                        .arg(width)
                        .arg(cr.width());
    const int lines = text.count(QLatin1Char('\n')) + 1;
    // The descent of the last line may touch the edge: the letters are whole.
    const int height = lines * fm.height() - fm.descent();
    if (height > cr.height())
        problems << QStringLiteral("%1 \"%2\": text %3 px tall, room for %4")
                        .arg(nameOf(label), text)
                        .arg(height)
                        .arg(cr.height());
}

void checkButton(const QAbstractButton *button, QStringList &problems)
{
    const QString text = shown(button->text());
    if (text.isEmpty())
        return;
    const QFontMetrics fm = button->fontMetrics();
    int room = button->width();
    QStyleOptionButton option;
    option.initFrom(button);
    if (qobject_cast<const QPushButton *>(button)) {
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                   .width();
        if (!button->icon().isNull())
            room -= button->iconSize().width() + 4;
    } else if (qobject_cast<const QCheckBox *>(button)) {
        room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button)
                   .width();
    } else if (qobject_cast<const QRadioButton *>(button)) {
        room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button)
                   .width();
    } else if (auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            room -= tool->iconSize().width();
    }
    const int width = widestLine(fm, text);
    if (width > room)
        problems << QStringLiteral("%1 \"%2\": text %3 px wide, room for %4")
                        .arg(nameOf(button), text)
                        .arg(width)
                        .arg(room);
    if (fm.height() - fm.descent() > button->height())
        problems << QStringLiteral("%1 \"%2\": %3 px tall, text needs %4")
                        .arg(nameOf(button), text)
                        .arg(button->height())
                        .arg(fm.height());
}

void checkGroupTitle(const QGroupBox *box, QStringList &problems)
{
    const QString title = shown(box->title());
    if (title.isEmpty())
        return;
    // The title starts a little in from the frame's left edge.
    const int width = box->fontMetrics().horizontalAdvance(title) + 8;
    if (width > box->width())
        problems << QStringLiteral("%1 title \"%2\": %3 px wide, box %4")
                        .arg(nameOf(box), title)
                        .arg(width)
                        .arg(box->width());
}

void checkHeader(const QHeaderView *header, QStringList &problems)
{
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QAbstractItemModel *model = header->model();
        const QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        const QVariant font = model->headerData(section, Qt::Horizontal, Qt::FontRole);
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
        // The style's header margin on each side.
        const int width = fm.horizontalAdvance(text)
            + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (width > header->sectionSize(section))
            problems << QStringLiteral("%1 column %2 \"%3\": %4 px wide, section %5")
                            .arg(nameOf(header->parentWidget()))
                            .arg(section)
                            .arg(text)
                            .arg(width)
                            .arg(header->sectionSize(section));
    }
}


// Where a widget shows text or takes input, in the window's coordinates and
// cut to what its parents let show; empty for any other widget. A group
// box counts by its title only: its frame holds other widgets.
QRect textArea(const QWidget *w, const QWidget *window)
{
    QRect own;
    if (auto *box = qobject_cast<const QGroupBox *>(w)) {
        if (box->title().isEmpty() && !box->isCheckable())
            return QRect();
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        own = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
            QStyle::SC_GroupBoxLabel, box);
        if (box->isCheckable())
            own |= box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                QStyle::SC_GroupBoxCheckBox, box);
    } else if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return QRect();
        own = label->rect();
    } else if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QLCDNumber *>(w)
        || qobject_cast<const QProgressBar *>(w) || qobject_cast<const QMenuBar *>(w)) {
        own = w->rect();
    } else {
        return QRect();
    }
    QRect seen(w->mapTo(window, own.topLeft()), own.size());
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return seen;
}

// The tool windows inside the shell are walked on their own.
bool insideSubWindow(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(p))
            return true;
    return false;
}

// No two widgets that show text or take input share pixels, unless one
// holds the other (a group box and its check box, a spin box and its edit).
void checkOverlaps(const QWidget *window, const QList<QWidget *> &children, QStringList &problems)
{
    QList<QPair<const QWidget *, QRect>> areas;
    for (const QWidget *w : children) {
        if (!w->isVisibleTo(window) || w->isWindow() || insideSubWindow(w, window)
            || qobject_cast<const QTabBar *>(w->parentWidget()))
            continue;
        const QRect area = textArea(w, window);
        if (!area.isEmpty())
            areas.append({ w, area });
    }
    for (int i = 0; i < areas.size(); ++i) {
        for (int j = i + 1; j < areas.size(); ++j) {
            const QWidget *a = areas.at(i).first;
            const QWidget *b = areas.at(j).first;
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect common = areas.at(i).second & areas.at(j).second;
            if (!common.isEmpty())
                problems << QStringLiteral("%1 and %2 overlap in %3 x %4 px at (%5, %6)")
                                .arg(nameOf(a), nameOf(b))
                                .arg(common.width())
                                .arg(common.height())
                                .arg(common.x())
                                .arg(common.y());
        }
    }
}

// Every text of the window whole, every child inside its parent, and no
// text over another.
QStringList fitProblems(QWidget *window)
{
    QStringList problems;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    checkOverlaps(window, children, problems);
    for (QWidget *w : children) {
        if (!w->isVisibleTo(window) || w->isWindow() || scrolled(w, window)
            || insideSubWindow(w, window))
            continue;
        const QWidget *parent = w->parentWidget();
        if (!qobject_cast<const QAbstractScrollArea *>(parent)
            && !parent->rect().contains(w->geometry()))
            problems << QStringLiteral("%1 at (%2, %3) %4 x %5 lies outside %6 (%7 x %8)")
                            .arg(nameOf(w))
                            .arg(w->x())
                            .arg(w->y())
                            .arg(w->width())
                            .arg(w->height())
                            .arg(nameOf(parent))
                            .arg(parent->width())
                            .arg(parent->height());
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, problems);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button, problems);
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            checkGroupTitle(box, problems);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            checkHeader(header, problems);
    }
    return problems;
}

// The program's own windows and dialogs, not Qt's helpers (menus, tips, the
// desktop, the MDI area's title-bar controls).
bool isProgramWindow(const QWidget *w)
{
    if (!w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
        return false;
    const QString className = QString::fromLatin1(w->metaObject()->className());
    return qobject_cast<const QDialog *>(w) || qobject_cast<const QMainWindow *>(w)
        || !className.startsWith(QLatin1Char('Q'));
}


// The relative luminance and contrast ratio of the web's accessibility
// guidelines: 4.5 to 1 is what normal text needs to be read with ease.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
        + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a widget's text is drawn on: its own face for buttons and digit
// displays, else the nearest of it and its parents that paints a background
// of its own (a style sheet's background or a filled one), else the window.
QColor backgroundOf(const QWidget *w)
{
    if (qobject_cast<const QPushButton *>(w) && !w->styleSheet().contains(QLatin1String("background")))
        return w->palette().color(QPalette::Button);
    for (const QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (p->styleSheet().contains(QLatin1String("background")) || p->autoFillBackground())
            return p->palette().color(p->backgroundRole());
    return w->window()->palette().color(QPalette::Window);
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void substitutesChineseFonts_data();
    void substitutesChineseFonts();
    void everyWindowFits_data();
    void everyWindowFits();

    void wizardPagesFit_data();
    void wizardPagesFit();
    void textsStandOut_data();
    void textsStandOut();
    void largeWindowScrollsInsideItsFrame_data();
    void largeWindowScrollsInsideItsFrame();

private:
    QRect screenArea() const;
    // The window inside the shell's window area (a tool window) or inside
    // the screen's available area (the shell, a dialog).
    QStringList placeProblems(QWidget *window) const;

    std::unique_ptr<StartedShell> started;
    QList<QPointer<QWidget>> windows; // the windows found after the start
};

QRect TestWindowFit::screenArea() const
{
    // QT_SCALE_FACTOR leaves fewer logical pixels on the same screen.
    const qreal scale = qApp->devicePixelRatio();
    return QRect(0, 0, int(kScreen.width() / scale), int(kScreen.height() / scale));
}

QStringList TestWindowFit::placeProblems(QWidget *window) const
{
    QStringList problems;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window)) {
        // Whole in the visible area: a window larger than the area scrolls
        // inside its own frame, not the area behind it.
        const QMdiArea *mdi = sub->mdiArea();
        const QRect area(QPoint(0, 0), mdi->viewport()->size());
        if (!area.contains(sub->geometry()))
            problems << QStringLiteral("sub-window at (%1, %2) %3 x %4 outside the area %5 x %6")
                            .arg(sub->x())
                            .arg(sub->y())
                            .arg(sub->width())
                            .arg(sub->height())
                            .arg(area.width())
                            .arg(area.height());
    } else if (!screenArea().contains(window->frameGeometry())) {
        const QRect g = window->frameGeometry();
        problems << QStringLiteral("window at (%1, %2) %3 x %4 runs off the screen %5 x %6")
                        .arg(g.x())
                        .arg(g.y())
                        .arg(g.width())
                        .arg(g.height())
                        .arg(screenArea().width())
                        .arg(screenArea().height());
    }
    return problems;
}

void TestWindowFit::initTestCase()
{
    appfonts::installSubstitutions();
    started = std::make_unique<StartedShell>(0, false, screenArea());
    MainMainWindow *shell = started->shell.get();
    QVERIFY(QTest::qWaitForWindowExposed(shell));
    QVERIFY(shell->mainWindow1->paraTableWindow->uiReady);

    // The shell first, then the tool windows in its order, then every other
    // window of the program, each built now if no step of the start has
    // needed it yet.
    shell->buildEveryWindow();
    windows << shell;
    for (QMdiSubWindow *sub : shell->mdiArea->subWindowList(QMdiArea::CreationOrder))
        windows << sub;
    for (QWidget *w : QApplication::allWidgets())
        if (isProgramWindow(w) && w != shell && !windows.contains(w))
            windows << w;
}

void TestWindowFit::cleanupTestCase()
{
    started.reset();
    windowfit::setAvailableArea(QRect());
}

void TestWindowFit::substitutesChineseFonts_data()
{
    QTest::addColumn<QString>("asked");
    QTest::newRow("SimSun") << QStringLiteral("SimSun");
    QTest::newRow("宋体") << QStringLiteral("宋体");
    QTest::newRow("Microsoft YaHei") << QStringLiteral("Microsoft YaHei");
}

void TestWindowFit::substitutesChineseFonts()
{
    QFETCH(QString, asked);
    const QString family = QFontInfo(QFont(asked)).family();
    QVERIFY2(appfonts::cjkFamilies().contains(family), qPrintable(family));
}

void TestWindowFit::everyWindowFits_data()
{
    QTest::addColumn<int>("index");
    QSet<QString> names;
    for (int i = 0; i < windows.size(); ++i) {
        QWidget *w = windows.at(i);
        if (!w)
            continue;
        QWidget *named = qobject_cast<QMdiSubWindow *>(w) ? static_cast<QMdiSubWindow *>(w)->widget() : w;
        QString name = nameOf(named);
        while (names.contains(name))
            name += QLatin1Char('\'');
        names.insert(name);
        QTest::newRow(qPrintable(name)) << i;
    }
}

void TestWindowFit::everyWindowFits()
{
    QFETCH(int, index);
    QWidget *window = windows.value(index);
    QVERIFY(window);
    MainMainWindow *shell = started->shell.get();
    const bool inShell = qobject_cast<QMdiSubWindow *>(window) != nullptr;
    if (inShell)
        shell->showSubWindow(1, static_cast<QMdiSubWindow *>(window)->widget());
    else
        window->show();
    QVERIFY(QTest::qWaitForWindowExposed(inShell ? static_cast<QWidget *>(shell) : window));
    QCoreApplication::processEvents();

    QStringList problems = fitProblems(window) + placeProblems(window);
    if (inShell) {
        if (window != shell->subWindow(MonitorIndex))
            shell->showSubWindow(0, static_cast<QMdiSubWindow *>(window)->widget());
    } else if (window != shell) {
        window->hide();
    }
    // QTest cuts long messages: one line per problem.
    for (const QString &problem : problems)
        qInfo("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems").arg(problems.size())));
}

// Every page of the wizard's steps, as a started guide in skilled mode shows
// them: each top tab with each page of the tab widgets on it.
void TestWindowFit::wizardPagesFit_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("page");
    WizardMainWindow *wizard = started->shell->mainWindow1->paraTableWindow->wizardWindow;
    QTabWidget *steps = wizard->ui->tabWidget;
    for (int step = 0; step < steps->count(); ++step) {
        QTest::newRow(qPrintable(QStringLiteral("step %1").arg(step))) << step << QString() << 0;
        for (QTabWidget *pages : steps->widget(step)->findChildren<QTabWidget *>()) {
            for (int page = 0; page < pages->count(); ++page)
                if (pages->isTabEnabled(page) || pages == wizard->ui->tabWidget_5)
                    QTest::newRow(qPrintable(QStringLiteral("step %1 %2 page %3")
                                                 .arg(step)
                                                 .arg(pages->objectName())
                                                 .arg(page)))
                        << step << pages->objectName() << page;
        }
    }
}

void TestWindowFit::wizardPagesFit()
{
    QFETCH(int, step);
    QFETCH(QString, pages);
    QFETCH(int, page);
    MainMainWindow *shell = started->shell.get();
    WizardMainWindow *wizard = shell->mainWindow1->paraTableWindow->wizardWindow;
    Ui_WizardMainWindow *ui = wizard->ui;
    shell->showSubWindow(1, wizard);
    ui->groupBox_config->hide();
    wizard->setStepTabs(1, 0);
    wizard->setStepTabs(3, 0);
    wizard->setStepTabs(5, 0);
    ui->tabWidget->show();
    ui->tabWidget->setCurrentIndex(step);
    if (!pages.isEmpty()) {
        auto *tabs = wizard->findChild<QTabWidget *>(pages);
        QVERIFY(tabs);
        // The link pages open as their combo is chosen; shown here one by one.
        tabs->setTabEnabled(page, true);
        tabs->setCurrentIndex(page);
        // The pages that hold this tab widget shown too.
        for (QWidget *w = tabs; w && w != ui->tabWidget; w = w->parentWidget())
            if (auto *outer = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                if (outer->indexOf(w) >= 0) {
                    outer->setTabEnabled(outer->indexOf(w), true);
                    outer->setCurrentWidget(w);
                }
    }
    QVERIFY(QTest::qWaitForWindowExposed(shell));
    QCoreApplication::processEvents();
    QWidget *sub = shell->findSubWindow(wizard);
    const QStringList problems = fitProblems(sub) + placeProblems(sub);
    shell->showSubWindow(0, wizard);
    for (const QString &problem : problems)
        qInfo("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems").arg(problems.size())));
}

// A tool window larger than the area: its contents scroll inside its frame,
// which lies in the area; the contents keep their widgets and names; a window
// that fits is left as it is.
void TestWindowFit::largeWindowScrollsInsideItsFrame_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<bool>("withLayout");
    QTest::addColumn<QSize>("contents");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("main window, placed children") << true << false << QSize(900, 700) << true;
    QTest::newRow("dialog, layout") << false << true << QSize(900, 700) << true;
    QTest::newRow("dialog, placed children") << false << false << QSize(300, 900) << true;
    QTest::newRow("dialog that fits") << false << true << QSize(300, 200) << false;
}

void TestWindowFit::largeWindowScrollsInsideItsFrame()
{
    QFETCH(bool, mainWindow);
    QFETCH(bool, withLayout);
    QFETCH(QSize, contents);
    QFETCH(bool, scrolls);
    QMdiArea area;
    area.resize(640, 480);
    QWidget *window = mainWindow ? static_cast<QWidget *>(new QMainWindow) : new QDialog;
    QWidget *holder = window;
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        holder = new QWidget;
        main->setCentralWidget(holder);
    }
    auto *field = new QLineEdit(holder);
    field->setObjectName(QStringLiteral("field"));
    auto *hidden = new QLabel(QStringLiteral("later"), holder);
    hidden->hide();
    // A dialog the window owns, with a widget of the same name: a search by
    // name still finds the window's own first.
    auto *owned = new QDialog(window);
    new QLineEdit(owned);
    owned->findChild<QLineEdit *>()->setObjectName(QStringLiteral("field"));
    if (withLayout) {
        auto *layout = new QVBoxLayout(holder);
        layout->addWidget(field);
        field->setMinimumSize(contents);
    } else {
        field->setGeometry(QRect(QPoint(10, 10), contents));
    }
    QMdiSubWindow *sub = area.addSubWindow(window);
    sub->resize(contents + QSize(40, 60));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    windowfit::keepInsideArea(sub, &area);
    windowfit::keepInsideArea(sub, &area); // once more, as each show does
    QCoreApplication::processEvents();

    const QRect visible(QPoint(0, 0), area.viewport()->size());
    QVERIFY2(visible.contains(sub->geometry()), qPrintable(QStringLiteral("%1 x %2")
                                                              .arg(sub->width())
                                                              .arg(sub->height())));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("field")), field);
    QVERIFY(field->isVisible());
    QVERIFY(hidden->isHidden());
    QCOMPARE(field->size().expandedTo(contents), field->size());
    auto *scroll = window->findChild<QScrollArea *>();
    QCOMPARE(scroll != nullptr, scrolls);
    if (scrolls) {
        QVERIFY(scroll->widget()->isAncestorOf(field));
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0
            || scroll->horizontalScrollBar()->maximum() > 0);
    }
}

// The texts, digits and lamps of the alarm window, the monitor and the
// initial-set chooser against what lies behind them.
void TestWindowFit::textsStandOut_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("alarms") << QStringLiteral("AlarmMainWindow");
    QTest::newRow("monitor") << QStringLiteral("MainWindow1");
    QTest::newRow("initial-set chooser") << QStringLiteral("InitPataConfigMotorDialog");
}

void TestWindowFit::textsStandOut()
{
    QFETCH(QString, window);
    MainMainWindow *shell = started->shell.get();
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    QWidget *w = nullptr;
    if (window == QLatin1String("AlarmMainWindow"))
        w = shell->alarmWindow;
    else if (window == QLatin1String("MainWindow1"))
        w = shell->mainWindow1;
    else {
        hub->initSetDialog->buildInitChoices();
        w = hub->initSetDialog;
    }
    QVERIFY(w);
    // A fault lit on the alarm window and the monitor, as the drive reports it.
    shell->alarmWindow->showFaultLamps(QStringLiteral("0009"), 0);
    QStringList problems;
    for (QWidget *child : w->findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(child))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(child))
            text = button->text();
        else if (qobject_cast<QLCDNumber *>(child))
            text = QStringLiteral("digits");
        if (text.isEmpty() || !child->isEnabled())
            continue;
        child->ensurePolished();
        const QColor fg = child->palette().color(child->foregroundRole());
        const QColor bg = backgroundOf(child);
        const double ratio = contrast(fg, bg);
        if (ratio < 4.5)
            problems << QStringLiteral("%1 \"%2\": %3 on %4, %5 : 1")
                            .arg(nameOf(child), text, fg.name(), bg.name())
                            .arg(ratio, 0, 'f', 2);
    }
    for (const QString &problem : problems)
        qInfo("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems").arg(problems.size())));
}

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
