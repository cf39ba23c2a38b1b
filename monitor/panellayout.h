#pragma once

#include <QRect>

// The monitor's panels take fixed shares of the monitor window's own size;
// every division truncates toward zero.
struct PanelSizes {
    int dialWidth; // both angle dials: W/6
    int dialHeight; // H/3
    int controlHeight; // control buttons: H/5
    int temperatureWidth; // W/4
    int temperatureHeight; // H/3
    int stateHeight; // Real State 1 and Real Fault 1: H/2
    int state2Height; // Real State 2 and Real Fault 2: H/4
    int enabledTimeWidth; // W/4
    int enabledTimeHeight; // H/10
};

PanelSizes panelSizes(int width, int height);

// The shares above are starting sizes; a panel never gets less than its
// floor (what its contents need to be read whole). extraWidth and
// extraHeight are what the window has beyond its natural size (every panel
// at its floor): the growth of the panels towards their shares is scaled
// down to fit in it, row by row and column by column, so the panels never
// ask for more than the window has.
PanelSizes fitPanelSizes(
    const PanelSizes &shares, const PanelSizes &floors, int extraWidth, int extraHeight);

// The angle text sits in the middle of its dial box, a fifth of its height
// tall and half its width wide, but never smaller than its text (`text`,
// kept centred on the same point).
QRect angleLabelGeometry(int boxWidth, int boxHeight, const QSize &text = QSize());
