#include "monitor/panellayout.h"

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

QRect angleLabelGeometry(int boxWidth, int boxHeight)
{
    return QRect(
        boxWidth / 2 - boxWidth / 4, boxHeight / 2 - boxHeight / 10, boxWidth / 2, boxHeight / 5);
}
