#pragma once

#include <QtGlobal>

// The drive's motor type and feedback word (register 117D): bits 0-3 the
// feedback code, bits 4-5 the motor type (0 three-phase, 1 brushed DC; 2 and
// 3 have no meaning here), bits 6-15 written as 0. The wizard's feedback tabs
// stand for the codes below; the motor-type combo's item index is the motor
// type field itself.
namespace motorfeedback
{

constexpr int TabCount = 9;
constexpr int ThreePhase = 0;
constexpr int DcBrush = 1;

// Feedback code of a feedback tab (0 ABZ+UVW ... 8 SSI); -1 for a tab
// outside 0-8.
int codeOfTab(int tab);
// Feedback tab of a code; -1 for the codes without a tab (6, 7, 0xB-0xF).
int tabOfCode(int code);

struct Decoded {
    int motorType = -1; // ThreePhase, DcBrush, or -1 for the two unused values
    int tab = -1; // -1: the code has no tab
};
Decoded decode(quint16 word);
// The word for a motor type and a feedback tab; the tab must be 0-8.
quint16 encode(int motorType, int tab);

} // namespace motorfeedback
