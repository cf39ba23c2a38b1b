// The tool-window registry of the shell: the MDI area with its seventeen
// sub-windows and the operations through which windows show, hide, find,
// move and decorate each other.
#include "app/mainmainwindow.h"

#include "alarms/alarmmainwindow.h"
#include "app/helpmainwindow.h"
#include "app/popinforform.h"
#include "app/toolsubwindow.h"
#include "app/windowfit.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "wizard/wizardmainwindow.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "factory/intelligenttoolmainwindow.h"
#include "factory/nj_productdialog.h"
#include "factory/test1dialog.h"
#include "factory/versionnumberwritemainwindow.h"
#include "fieldbus/activecanopendialog.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardtestdialog.h"
#include "paramtable/initreadtablewindow.h"
#include "paramtable/itemeditors.h"
#include "paramtable/logindialog.h"
#include "paramtable/readonlyparatablemainwindow.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace
{

// How each sub-window is sized, framed and placed when the area is built.
struct SubWindowLayout {
    enum Sizing { Adjust, Resize, Fixed, Keep };
    Sizing sizing;
    QSize size;
    Qt::WindowFlags flags; // empty: the default frame
    bool moveToOrigin;
};

const Qt::WindowFlags dialogWithMinimise = Qt::Dialog | Qt::WindowMinimizeButtonHint;

const SubWindowLayout subWindowLayouts[MdiWindowCount] = {
    { SubWindowLayout::Adjust, {}, {}, false }, // monitor
    { SubWindowLayout::Resize, { 870, 640 }, {}, false }, // parameter table
    { SubWindowLayout::Adjust, {}, {}, false }, // alarms
    { SubWindowLayout::Resize, { 820, 640 }, {}, false }, // oscilloscope
    { SubWindowLayout::Fixed, { 241, 331 }, dialogWithMinimise, false }, // link window
    { SubWindowLayout::Fixed, { 627, 352 }, dialogWithMinimise, false }, // help
    { SubWindowLayout::Adjust, {}, {}, false }, // DI/DO configuration
    { SubWindowLayout::Resize, { 675, 760 }, {}, false }, // read-only table
    { SubWindowLayout::Fixed, { 1020, 670 }, dialogWithMinimise, true }, // wizard
    { SubWindowLayout::Resize, { 430, 240 }, dialogWithMinimise, false }, // link-choice form
    { SubWindowLayout::Resize, { 800, 600 }, {}, false }, // spectrum
    { SubWindowLayout::Fixed, { 380, 100 }, Qt::Dialog, false }, // pop-up notice
    { SubWindowLayout::Resize, { 1160, 480 }, dialogWithMinimise, false }, // CANopen mapping
    { SubWindowLayout::Fixed, { 510, 235 }, Qt::Dialog, false }, // discharge
    { SubWindowLayout::Keep, {}, {}, false }, // intelligent tool
    { SubWindowLayout::Keep, {}, {}, false }, // version writing
    { SubWindowLayout::Keep, {}, {}, false }, // EtherCAT mapping
};

} // namespace

QWidget *MainMainWindow::builtToolWindow(int index) const
{
    return toolWindowAt(index, false);
}

QWidget *MainMainWindow::toolWindow(int index) const
{
    return toolWindowAt(index, true);
}

QWidget *MainMainWindow::toolWindowAt(int index, bool build) const
{
    const auto pick = [build](const auto &lazy) -> QWidget * {
        return build ? lazy.get() : lazy.peek();
    };
    MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr;
    switch (index) {
    case MonitorIndex:
        return mainWindow1;
    case ParameterTableIndex:
        return hub;
    case AlarmIndex:
        return pick(alarmWindow);
    case OscilloscopeIndex:
        return pick(oscWindow);
    case LinkWindowIndex:
        return pick(tongxinWindow);
    case HelpIndex:
        return pick(helpWindow);
    case DiDoConfigIndex:
        return mainWindow1 ? pick(mainWindow1->dixDoxConfigDialog) : nullptr;
    case ReadOnlyTableIndex:
        return mainWindow1 ? pick(mainWindow1->readOnlyTableWindow) : nullptr;
    case WizardIndex:
        return hub ? pick(hub->wizardWindow) : nullptr;
    case LinkChoiceFormIndex:
        return hub ? pick(hub->linkChoiceForm) : nullptr;
    case SpectrumIndex:
        return pick(fftWindow);
    case NoticeIndex:
        return pick(popInforForm);
    case CanopenMappingIndex:
        return hub ? pick(hub->canopenMappingWindow) : nullptr;
    case DischargeIndex:
        return hub ? pick(hub->dischargeForm) : nullptr;
    case FixtureTestIndex:
        return hub ? pick(hub->fixtureTestWindow) : nullptr;
    case VersionWriteIndex:
        return hub ? pick(hub->versionWriteWindow) : nullptr;
    case EcatMappingIndex:
        return hub ? pick(hub->ecatMappingWindow) : nullptr;
    default:
        return nullptr;
    }
}

void MainMainWindow::buildAllToolWindows()
{
    for (int i = 0; i < MdiWindowCount; ++i)
        toolWindow(i);
}

void MainMainWindow::buildEveryWindow()
{
    buildAllToolWindows();
    exitDialog.get();
    if (mainWindow1 && mainWindow1->paraTableWindow)
        mainWindow1->paraTableWindow->buildAllWindows();
}

void MainMainWindow::buildMdiArea()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);

    // Every tool window has its frame from the start, in the fixed order, so
    // that the area's creation order is the windows' order; a window not
    // built yet goes into its frame when it is. The frames never delete
    // their windows (see ToolSubWindow), so the pointers that every window
    // keeps stay valid for the whole run.
    for (int i = 0; i < MdiWindowCount; ++i) {
        QWidget *window = builtToolWindow(i);
        auto *frame = new ToolSubWindow(window);
        m_frames[i] = frame;
        mdiArea->addSubWindow(frame);
        frame->setVisible(false);
        if (window) {
            window->setVisible(false);
            applySubWindowLayout(i);
        }
    }
    m_frames[MonitorIndex]->setVisible(true);
    mainWindow1->setVisible(true);
    m_frames[MonitorIndex]->move(5, 4);
}

void MainMainWindow::adoptToolWindow(int index, QWidget *window)
{
    if (!mdiArea || index < 0 || index >= MdiWindowCount || !window)
        return;
    QMdiSubWindow *frame = m_frames[index];
    if (frame->widget() == window)
        return;
    // A frame takes the icon of the window it is given only while it has
    // none, and one inside the area already has the shell's: a window with
    // an icon of its own gives it, as to a frame made with it.
    frame->setWidget(window);
    if (window->testAttribute(Qt::WA_SetWindowIcon))
        frame->setWindowIcon(window->windowIcon());
    // And the size its window asks for, which a frame made with its window
    // starts with (the table below may set another).
    frame->resize(frame->sizeHint());
    frame->setVisible(false);
    window->setVisible(false);
    applySubWindowLayout(index);
    if (index <= ReadOnlyTableIndex && mainWindow1)
        mainWindow1->windowMap[index] = window;
}

void MainMainWindow::applySubWindowLayout(int index)
{
    QMdiSubWindow *sub = m_frames[index];
    const SubWindowLayout &layout = subWindowLayouts[index];
    switch (layout.sizing) {
    case SubWindowLayout::Adjust:
        sub->adjustSize();
        break;
    case SubWindowLayout::Resize:
        sub->resize(layout.size);
        break;
    case SubWindowLayout::Fixed:
        sub->setFixedSize(layout.size);
        break;
    case SubWindowLayout::Keep:
        break;
    }
    if (layout.flags)
        sub->setWindowFlags(layout.flags);
    if (layout.moveToOrigin)
        sub->move(0, 0);
}

void MainMainWindow::registerWindows()
{
    for (int i = 0; i <= ReadOnlyTableIndex; ++i)
        if (QWidget *window = builtToolWindow(i))
            mainWindow1->windowMap[i] = window;
}

QMdiSubWindow *MainMainWindow::subWindow(int index) const
{
    if (!mdiArea || index < 0 || index >= MdiWindowCount)
        return nullptr;
    toolWindow(index);
    return m_frames[index];
}

void MainMainWindow::showSubWindow(int mode, QWidget *widget)
{
    if ((mode != 0 && mode != 1) || !widget || !mdiArea)
        return;
    QMdiSubWindow *sub = nullptr;
    for (QMdiSubWindow *candidate : m_frames) {
        if (candidate->widget() == widget) {
            sub = candidate;
            break;
        }
    }
    if (!sub)
        return;

    if (mode == 0) {
        sub->setVisible(false);
        widget->setVisible(false);
        return;
    }

    if (sub->isHidden()) {
        const int w = width();
        const int h = height();
        if (qobject_cast<TongxinMainWindow *>(widget))
            sub->move(w / 2 - 150, h / 2 - 210);
        else if (auto *wizard = qobject_cast<WizardMainWindow *>(widget))
            wizard->prepareForShow();
        else if (qobject_cast<ComConfigForm *>(widget))
            sub->move(w / 2 - w / 4, h / 2 - h / 3);
        else
            sub->move(5, 4);
    }
    if (sub->isHidden()) {
        fitSubWindow(sub);
        sub->activateWindow();
        sub->setVisible(true);
        sub->showNormal();
    }
    if (sub->isMinimized())
        sub->showNormal();
    sub->raise();
    widget->setVisible(true);
    // A window put into its frame after the frame joined the area has no
    // child chosen for the keyboard yet: the first that takes Tab gets it,
    // as it does in a window that was in its frame from the start. One whose
    // contents scroll inside it leaves the keyboard on the frame, as such a
    // window always did.
    if (!widget->focusWidget()) {
        for (QWidget *w = widget->nextInFocusChain(); w && w != widget; w = w->nextInFocusChain()) {
            if (!widget->isAncestorOf(w))
                continue;
            if (w->objectName() == QLatin1String("windowfit_scroll"))
                break;
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(widget)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

void MainMainWindow::fitSubWindow(QMdiSubWindow *sub)
{
    if (!sub || !mdiArea)
        return;
    if (sub->widget() == mainWindow1) {
        // The monitor fills the area from its place at (5, 4), never below
        // the size its panels need.
        const QSize area = mdiArea->viewport()->size();
        const QSize natural = sub->minimumSizeHint().expandedTo(sub->sizeHint());
        sub->resize(natural.expandedTo(area - QSize(2 * sub->x(), 2 * sub->y())));
    }
    windowfit::keepInsideArea(sub, mdiArea);
}

void MainMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_monitorFitted || !mdiArea)
        return;
    m_monitorFitted = true;
    QTimer::singleShot(100, this, [this] {
        if (QMdiSubWindow *monitor = subWindow(MonitorIndex))
            if (monitor->isVisible())
                fitSubWindow(monitor);
    });
}

QWidget *MainMainWindow::findSubWindow(QWidget *widget) const
{
    if (mdiArea)
        for (QMdiSubWindow *sub : m_frames)
            if (sub->widget() == widget)
                return sub;
    return widget;
}

QRect MainMainWindow::subWindowGeometry(int index) const
{
    const QMdiSubWindow *sub = subWindow(index);
    return sub ? sub->geometry() : QRect();
}

void MainMainWindow::moveSubWindow(int x, int y, int index)
{
    if (QMdiSubWindow *sub = subWindow(index))
        sub->move(x, y);
}

void MainMainWindow::setSubWindowIcon(const QString &path, int index)
{
    if (QMdiSubWindow *sub = subWindow(index))
        sub->setWindowIcon(QIcon(path));
}

void MainMainWindow::moveNoticeWindow(int x, int y)
{
    moveSubWindow(x, y, NoticeIndex);
}

// Sweeps come only from a sampling the oscilloscope started, so a scope
// that has not been built has nothing to draw.
void MainMainWindow::scopeDrawChannel(int channel)
{
    if (OSC_MAIN *scope = oscWindow.peek())
        scope->drawScopeChannel(channel);
}

bool MainMainWindow::scopeChannelSelected(int channel)
{
    OSC_MAIN *scope = oscWindow.peek();
    return scope && scope->isChannelSelected(channel);
}

void MainMainWindow::scopeReplot()
{
    if (OSC_MAIN *scope = oscWindow.peek())
        scope->replotScope();
}
