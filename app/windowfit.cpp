#include "app/windowfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

namespace windowfit
{

namespace
{
QRect g_area;

int fitSpan(int wantedStart, int wantedLength, int minimum, int areaStart, int areaLength,
    int *start)
{
    const int length = std::max(std::min(wantedLength, areaLength), minimum);
    if (length >= areaLength) {
        *start = areaStart;
    } else {
        // Keep the wanted place when the window fits there, else move it
        // back just enough.
        *start = std::clamp(wantedStart, areaStart, areaStart + areaLength - length);
    }
    return length;
}
} // namespace

QRect availableArea(const QWidget *widget)
{
    if (!g_area.isEmpty())
        return g_area;
    QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void setAvailableArea(const QRect &area)
{
    g_area = area;
}

QRect fitInside(const QRect &wanted, const QSize &minimum, const QRect &area)
{
    int x = 0;
    int y = 0;
    const int w = fitSpan(wanted.x(), wanted.width(), minimum.width(), area.x(), area.width(), &x);
    const int h
        = fitSpan(wanted.y(), wanted.height(), minimum.height(), area.y(), area.height(), &y);
    return QRect(x, y, w, h);
}

QMargins frameMargins(const QWidget *window)
{
    if (window->isVisible() && window->frameGeometry() != window->geometry()) {
        const QRect f = window->frameGeometry();
        const QRect g = window->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
            f.bottom() - g.bottom());
    }
    // Not shown yet: a title bar and thin borders, as common window managers
    // draw them.
    return QMargins(4, 30, 4, 4);
}

void placeTopLevel(QWidget *window, const QPoint &framePos, const QSize &clientSize)
{
    const QMargins m = frameMargins(window);
    // Fit the framed rectangle, then take the frame off again.
    const QRect framed = fitInside(QRect(framePos, clientSize.grownBy(m)),
        window->minimumSize().expandedTo(window->minimumSizeHint()).grownBy(m),
        availableArea(window));
    window->resize(framed.size().shrunkBy(m));
    window->move(framed.topLeft());
}

QSize subWindowMinimum(const QMdiSubWindow *sub)
{
    QSize minimum = sub->minimumSize().expandedTo(sub->minimumSizeHint());
    const QWidget *inside = sub->widget();
    if (inside) {
        // The frame and title bar, as the style draws them round the window.
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const QSize frame(2 * border, title + border);
        minimum = minimum.expandedTo(
            inside->minimumSize().expandedTo(inside->minimumSizeHint()) + frame);
    }
    return minimum;
}

void keepInsideArea(QMdiSubWindow *sub, QMdiArea *area)
{
    if (!sub || !area)
        return;
    const QRect visible(QPoint(0, 0), area->viewport()->size());
    if (visible.isEmpty())
        return;
    // A fixed size never smaller than the window inside needs with its
    // frame: the sizes were given for another style's frame.
    if (sub->minimumSize() == sub->maximumSize()) {
        const QSize needed = subWindowMinimum(sub).expandedTo(sub->size());
        if (needed != sub->size())
            sub->setFixedSize(needed);
    }
    // A window of fixed size that does not fit may shrink to what its
    // contents need.
    if (sub->minimumSize() == sub->maximumSize()
        && (sub->width() > visible.width() || sub->height() > visible.height()))
        sub->setMinimumSize(sub->minimumSizeHint());
    const QSize minimum = subWindowMinimum(sub);
    QRect fitted = fitInside(sub->geometry(), minimum, visible);
    // Larger than the area even at its minimum: the area scrolls, and the
    // window keeps its place on that side.
    if (fitted.width() > visible.width())
        fitted.moveLeft(std::max(0, sub->x()));
    if (fitted.height() > visible.height())
        fitted.moveTop(std::max(0, sub->y()));
    if (fitted.size() != sub->size())
        sub->resize(fitted.size());
    if (fitted.topLeft() != sub->pos())
        sub->move(fitted.topLeft());
}

} // namespace windowfit
