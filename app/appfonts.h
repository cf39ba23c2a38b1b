#pragma once

#include <QStringList>

// The forms ask for Windows fonts by name (SimSun, Microsoft YaHei, MS Shell
// Dlg ...). Linux has none of them, and fontconfig answers SimSun with a Latin
// serif face that has no Chinese glyphs. Each such name is mapped to an
// installed CJK sans face instead (Noto Sans CJK from fonts-noto-cjk, or
// WenQuanYi).
namespace appfonts
{

// The CJK families tried for a Windows font name, in order of preference.
QStringList cjkFamilies();

// The Windows font names that get the substitutes.
QStringList windowsFontNames();

// Installs the substitutions; call once after the application object exists.
void installSubstitutions();

} // namespace appfonts
