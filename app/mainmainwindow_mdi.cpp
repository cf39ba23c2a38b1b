// The tool-window registry of the shell: the MDI area with its seventeen
// sub-windows and the operations through which windows show, hide, find,
// move and decorate each other.
#include "app/mainmainwindow.h"

#include "alarms/alarmmainwindow.h"
#include "app/helpmainwindow.h"
#include "app/popinforform.h"
#include "app/toolsubwindow.h"
#include "app/windowfit.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "factory/factoryplaceholders.h"
#include "fieldbus/fieldbusplaceholders.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "paramtable/paramtableplaceholders.h"
#include "scope/scopeplaceholders.h"
#include "wizard/wizardplaceholders.h"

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

QWidget *MainMainWindow::toolWindow(int index) const
{
    MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr;
    switch (index) {
    case MonitorIndex:
        return mainWindow1;
    case ParameterTableIndex:
        return hub;
    case AlarmIndex:
        return alarmWindow;
    case OscilloscopeIndex:
        return oscWindow;
    case LinkWindowIndex:
        return tongxinWindow;
    case HelpIndex:
        return helpWindow;
    case DiDoConfigIndex:
        return mainWindow1 ? mainWindow1->dixDoxConfigDialog : nullptr;
    case ReadOnlyTableIndex:
        return mainWindow1 ? mainWindow1->readOnlyTableWindow : nullptr;
    case WizardIndex:
        return hub ? hub->wizardWindow : nullptr;
    case LinkChoiceFormIndex:
        return hub ? hub->linkChoiceForm : nullptr;
    case SpectrumIndex:
        return fftWindow;
    case NoticeIndex:
        return popInforForm;
    case CanopenMappingIndex:
        return hub ? hub->canopenMappingWindow : nullptr;
    case DischargeIndex:
        return hub ? hub->dischargeForm : nullptr;
    case FixtureTestIndex:
        return hub ? hub->fixtureTestWindow : nullptr;
    case VersionWriteIndex:
        return hub ? hub->versionWriteWindow : nullptr;
    case EcatMappingIndex:
        return hub ? hub->ecatMappingWindow : nullptr;
    default:
        return nullptr;
    }
}

void MainMainWindow::buildMdiArea()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);

    // The frames never delete their windows (see ToolSubWindow), so the
    // pointers that every window keeps stay valid for the whole run.
    for (int i = 0; i < MdiWindowCount; ++i) {
        QWidget *window = toolWindow(i);
        Q_ASSERT(window);
        mdiArea->addSubWindow(new ToolSubWindow(window));
    }

    const QList<QMdiSubWindow *> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        sub->setVisible(false);
        sub->widget()->setVisible(false);
    }
    subs.at(MonitorIndex)->setVisible(true);
    subs.at(MonitorIndex)->widget()->setVisible(true);

    for (int i = 0; i < MdiWindowCount; ++i) {
        QMdiSubWindow *sub = subs.at(i);
        const SubWindowLayout &layout = subWindowLayouts[i];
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
    subs.at(MonitorIndex)->move(5, 4);
}

void MainMainWindow::registerWindows()
{
    for (int i = 0; i <= ReadOnlyTableIndex; ++i)
        if (QMdiSubWindow *sub = subWindow(i))
            mainWindow1->windowMap[i] = sub->widget();
}

QMdiSubWindow *MainMainWindow::subWindow(int index) const
{
    if (!mdiArea || index < 0 || index >= MdiWindowCount)
        return nullptr;
    const QList<QMdiSubWindow *> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    return index < subs.size() ? subs.at(index) : nullptr;
}

void MainMainWindow::showSubWindow(int mode, QWidget *widget)
{
    if ((mode != 0 && mode != 1) || !widget || !mdiArea)
        return;
    QMdiSubWindow *sub = nullptr;
    const QList<QMdiSubWindow *> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *candidate : subs) {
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
    if (mdiArea) {
        const QList<QMdiSubWindow *> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow *sub : subs)
            if (sub->widget() == widget)
                return sub;
    }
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

void MainMainWindow::scopeDrawChannel(int channel)
{
    if (oscWindow)
        oscWindow->drawScopeChannel(channel);
}

bool MainMainWindow::scopeChannelSelected(int channel)
{
    return oscWindow && oscWindow->isChannelSelected(channel);
}

void MainMainWindow::scopeReplot()
{
    if (oscWindow)
        oscWindow->replotScope();
}
