#include "wizard/motorfeedback.h"

namespace motorfeedback
{

namespace
{
    // Index: feedback tab; value: the code the drive uses for it.
    constexpr int kCodeOfTab[TabCount] = { 0x1, 0x9, 0x2, 0x3, 0x0, 0x4, 0x5, 0x8, 0xA };
} // namespace

int codeOfTab(int tab)
{
    return tab >= 0 && tab < TabCount ? kCodeOfTab[tab] : -1;
}

int tabOfCode(int code)
{
    for (int tab = 0; tab < TabCount; ++tab) {
        if (kCodeOfTab[tab] == code)
            return tab;
    }
    return -1;
}

Decoded decode(quint16 word)
{
    Decoded d;
    // 0x13 & 0x30 is 0x10: a brushed DC motor, whatever the feedback code.
    switch (word & 0x30) {
    case 0x00:
        d.motorType = ThreePhase;
        break;
    case 0x10:
        d.motorType = DcBrush;
        break;
    default:
        break;
    }
    d.tab = tabOfCode(word & 0x0F);
    return d;
}

quint16 encode(int motorType, int tab)
{
    const quint16 type = motorType == DcBrush ? 0x10 : 0x00;
    const int code = codeOfTab(tab);
    return quint16(type | (code < 0 ? 0 : code));
}

} // namespace motorfeedback
