/*
 * Gives each Windows font name in windowsFontNames the whole cjkFamilies list as its Qt
 * substitutes.
 */
#include "app/appfonts.h"

#include <QFont>

namespace appfonts
{

QStringList cjkFamilies()
{
    return { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Droid Sans Fallback") };
}

// Several fonts appear under both their English and their Chinese name, because a substitution is
// looked up by the name a form uses.
QStringList windowsFontNames()
{
    return { QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("宋体"),
        QStringLiteral("新宋体"), QStringLiteral("SimHei"), QStringLiteral("黑体"),
        QStringLiteral("Microsoft YaHei"), QStringLiteral("Microsoft YaHei UI"),
        QStringLiteral("微软雅黑"), QStringLiteral("KaiTi"), QStringLiteral("楷体"),
        QStringLiteral("FangSong"), QStringLiteral("仿宋"), QStringLiteral("MS Shell Dlg"),
        QStringLiteral("MS Shell Dlg 2") };
}

void installSubstitutions()
{
    const QStringList families = cjkFamilies();
    for (const QString &name : windowsFontNames()) {
        // insertSubstitutions adds to an existing list, so older entries would otherwise stay
        // ahead of these families.
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, families);
    }
}

} // namespace appfonts
