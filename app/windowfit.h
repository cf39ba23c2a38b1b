#pragma once

#include <QMargins>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Windows are given sizes and places meant for one large screen; on a laptop
// screen or at 150 % scale they would run off it. These helpers keep the
// wanted size and place where they fit and otherwise shrink the window (never
// below what its contents need) and move it inside.
namespace windowfit
{

// The part of the screen windows may use: the available geometry of the
// widget's screen (the primary screen without a widget). A non-empty area set
// with setAvailableArea is used instead, so the tests and the picture run can
// stand for a given screen.
QRect availableArea(const QWidget *widget = nullptr);
void setAvailableArea(const QRect &area);

// Where a window that wants `wanted` goes inside `area`: the wanted rectangle
// where it fits; else each side shrunk to the area (not below `minimum`) and
// moved so that it lies inside, or starts at the area's top left when even
// the minimum is larger.
QRect fitInside(const QRect &wanted, const QSize &minimum, const QRect &area);

// The frame a window manager adds around a top-level window: the real one
// once the window has been shown, an allowance for a title bar before.
QMargins frameMargins(const QWidget *window);

// Resizes and moves a top-level window so that it and its frame lie inside
// the available area: `framePos` is where move() would put the frame,
// `clientSize` what resize() would give the window.
void placeTopLevel(QWidget *window, const QPoint &framePos, const QSize &clientSize);

// The least size of an MDI sub-window: what it and the window inside it
// need, with its frame and title bar.
QSize subWindowMinimum(const QMdiSubWindow *sub);

// Lets the contents of a tool window scroll inside it, so that the window
// can be made smaller than its contents need: a main window's central widget,
// or every other window's layout and children, go into a frameless scroll
// area that is as large as the contents where there is room. The contents
// keep their objects and names; a fixed size becomes the largest size. Done
// once: a second call does nothing. Returns whether the contents scroll.
bool scrollContents(QWidget *window);

// Keeps an MDI sub-window inside the visible part of its area: the same rule
// for its current geometry against the area's viewport. A window whose
// contents need more than the area gets them scrolling inside it first
// (scrollContents), so it never reaches past the area.
void keepInsideArea(QMdiSubWindow *sub, QMdiArea *area);

} // namespace windowfit
