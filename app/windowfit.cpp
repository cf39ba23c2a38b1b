#include "app/windowfit.h"

#include <QGuiApplication>
#include <QBoxLayout>
#include <QLayout>
#include <QMdiArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScrollArea>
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

// A scroll area that asks for all its contents want: the plain one asks for
// at most a few dozen lines, which would shrink every window it holds.
class ContentsScrollArea : public QScrollArea
{
public:
    explicit ContentsScrollArea(QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("windowfit_scroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

    QSize sizeHint() const override
    {
        const QWidget *inside = widget();
        if (!inside)
            return QScrollArea::sizeHint();
        QSize wanted = inside->sizeHint().expandedTo(inside->minimumSize());
        if (!wanted.isValid())
            wanted = inside->size();
        return wanted + QSize(2 * frameWidth(), 2 * frameWidth());
    }

    QSize minimumSizeHint() const override { return QSize(120, 80); }
};

// The room the children of a widget without a layout take, from its top
// left corner.
QSize childrenExtent(const QWidget *w)
{
    QRect extent;
    for (const QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            extent |= child->geometry(); // hidden ones too: they show later
    return QSize(std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1));
}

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
// Contents placed by coordinates cannot shrink: they only get cut.
bool placedContents(const QWidget *window)
{
    if (auto *main = qobject_cast<const QMainWindow *>(window))
        return main->centralWidget() && !main->centralWidget()->layout();
    return !window->layout();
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

bool scrollContents(QWidget *window)
{
    if (!window)
        return false;
    if (window->findChild<QScrollArea *>(QStringLiteral("windowfit_scroll"),
            Qt::FindDirectChildrenOnly))
        return true;
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        QWidget *central = main->centralWidget();
        if (!central)
            return false;
        if (!central->layout())
            central->setMinimumSize(central->minimumSize().expandedTo(childrenExtent(central)));
        auto *scroll = new ContentsScrollArea(main);
        main->takeCentralWidget();
        scroll->setWidget(central);
        main->setCentralWidget(scroll);
        // First among the window's children, where the contents were: a
        // search by name finds the window's own widgets before those of the
        // dialogs it owns.
        scroll->lower();
    } else {
        auto *inside = new QWidget;
        inside->setObjectName(QStringLiteral("windowfit_contents"));
        QList<QPair<QWidget *, bool>> children;
        for (QWidget *child :
            window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isWindow())
                children.append({ child, child->isHidden() });
        if (QLayout *layout = window->layout()) {
            // The layout and the widgets it holds move over.
            inside->setLayout(layout);
        } else {
            inside->setMinimumSize(childrenExtent(window));
        }
        for (const auto &child : qAsConst(children)) {
            if (child.first->parentWidget() != inside)
                child.first->setParent(inside);
            child.first->setHidden(child.second);
        }
        auto *scroll = new ContentsScrollArea(window);
        scroll->setWidget(inside);
        scroll->lower();
        auto *outer = new QVBoxLayout(window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
    }
    // The size it was given is what it wants; smaller, it scrolls.
    if (window->minimumSize() == window->maximumSize())
        window->setMinimumSize(0, 0);
    else
        window->setMinimumSize(window->minimumSize().boundedTo(QSize(120, 80)));
    return true;
}

void keepInsideArea(QMdiSubWindow *sub, QMdiArea *area)
{
    if (!sub || !area)
        return;
    const QRect visible(QPoint(0, 0), area->viewport()->size());
    if (visible.isEmpty())
        return;
    // Contents that need more than the area scroll inside the window.
    if (sub->widget()) {
        const QSize needed = subWindowMinimum(sub);
        const bool scrolledBefore = sub->widget()->findChild<QScrollArea *>(
            QStringLiteral("windowfit_scroll"), Qt::FindDirectChildrenOnly);
        QSize wanted = needed;
        if (placedContents(sub->widget()))
            wanted = wanted.expandedTo(sub->size());
        if ((wanted.width() > visible.width() || wanted.height() > visible.height())
            && scrollContents(sub->widget())) {
            if (sub->minimumSize() == sub->maximumSize())
                sub->setMinimumSize(0, 0);
            sub->setMinimumSize(sub->minimumSizeHint().boundedTo(visible.size()));
            // Room for the vertical scroll bar beside contents that were as
            // wide as the window, where the area has it.
            if (!scrolledBefore && wanted.height() > visible.height())
                sub->resize(sub->width() + sub->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                    sub->height());
        }
    }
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
    // Shrunk to the area: it keeps its place where the rest of the area
    // still holds what its contents need.
    if (fitted.width() >= visible.width() && sub->x() > 0
        && visible.width() - sub->x() >= minimum.width())
        fitted = QRect(sub->x(), fitted.y(), visible.width() - sub->x(), fitted.height());
    if (fitted.height() >= visible.height() && sub->y() > 0
        && visible.height() - sub->y() >= minimum.height())
        fitted = QRect(fitted.x(), sub->y(), fitted.width(), visible.height() - sub->y());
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
