#include "monitor/panellayout.h"

#include <algorithm>

PanelSizes panelSizes(int width, int height)
{
    PanelSizes s;
    s.dialWidth = width / 6;
    s.dialHeight = height / 3;
    s.controlHeight = height / 5;
    s.temperatureWidth = width / 4;
    s.temperatureHeight = height / 3;
    s.stateHeight = height / 2;
    s.state2Height = height / 4;
    s.enabledTimeWidth = width / 4;
    s.enabledTimeHeight = height / 10;
    return s;
}

QRect angleLabelGeometry(int boxWidth, int boxHeight, const QSize &text)
{
    QRect r(
        boxWidth / 2 - boxWidth / 4, boxHeight / 2 - boxHeight / 10, boxWidth / 2, boxHeight / 5);
    if (text.width() > r.width() || text.height() > r.height()) {
        const QPoint centre = r.center();
        r.setSize(r.size().expandedTo(text));
        r.moveCenter(centre);
    }
    return r;
}

namespace
{

int growth(int share, int floor)
{
    return std::max(0, share - floor);
}

// The factor by which the growths of one row or column are scaled so that
// together they stay within the room left.
double scaleFor(int totalGrowth, int room)
{
    if (totalGrowth <= 0 || totalGrowth <= room)
        return 1.0;
    return room <= 0 ? 0.0 : double(room) / totalGrowth;
}

int grown(int floor, int share, double factor)
{
    return floor + int(growth(share, floor) * factor);
}

} // namespace

PanelSizes fitPanelSizes(
    const PanelSizes &shares, const PanelSizes &floors, int extraWidth, int extraHeight)
{
    PanelSizes r;
    // One row across: the two dials side by side, then the temperature
    // column (temperatures above the enabled time, both of one width).
    const int columnFloor = std::max(floors.temperatureWidth, floors.enabledTimeWidth);
    const int columnShare = std::max(shares.temperatureWidth, shares.enabledTimeWidth);
    const double fw = scaleFor(
        2 * growth(shares.dialWidth, floors.dialWidth) + growth(columnShare, columnFloor),
        extraWidth);
    r.dialWidth = grown(floors.dialWidth, shares.dialWidth, fw);
    r.temperatureWidth = grown(columnFloor, columnShare, fw);
    r.enabledTimeWidth = r.temperatureWidth;

    // Columns down: dials over the control box; temperatures over the
    // enabled time; the first status words; the second ones, two boxes high.
    const double f1 = scaleFor(growth(shares.dialHeight, floors.dialHeight)
            + growth(shares.controlHeight, floors.controlHeight),
        extraHeight);
    r.dialHeight = grown(floors.dialHeight, shares.dialHeight, f1);
    r.controlHeight = grown(floors.controlHeight, shares.controlHeight, f1);
    const double f2 = scaleFor(growth(shares.temperatureHeight, floors.temperatureHeight)
            + growth(shares.enabledTimeHeight, floors.enabledTimeHeight),
        extraHeight);
    r.temperatureHeight = grown(floors.temperatureHeight, shares.temperatureHeight, f2);
    r.enabledTimeHeight = grown(floors.enabledTimeHeight, shares.enabledTimeHeight, f2);
    r.stateHeight = grown(floors.stateHeight, shares.stateHeight,
        scaleFor(growth(shares.stateHeight, floors.stateHeight), extraHeight));
    r.state2Height = grown(floors.state2Height, shares.state2Height,
        scaleFor(2 * growth(shares.state2Height, floors.state2Height), extraHeight));
    return r;
}
