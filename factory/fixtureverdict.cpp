/*
 * Turns a fixture test's 32-bit result word into coloured verdict lines, and wraps a line in HTML
 * for a text view. Each board has its own judging function because the bits mean different things
 * on the two boards; both return the faults found, or a single passed line. Neither looks at the
 * running bit, so the caller must test that first.
 */
#include "factory/fixtureverdict.h"

namespace fixtureverdict {

namespace {

bool set(std::uint32_t word, int bit)
{
    return (word >> bit) & 1u;
}

} // namespace

// A word of 1 has bit 1 clear and gives just the power circuit fault; a word of 3 passes.
QList<Line> powerBoard(std::uint32_t r)
{
    QList<Line> lines;
    if (!set(r, 0))
        lines << Line{QStringLiteral("硬件泄放电路异常"), Fault};
    if (!set(r, 1))
        lines << Line{QStringLiteral("硬件功率电路异常"), Fault};
    if (set(r, 0) && set(r, 1))
        lines << Line{QStringLiteral("功率板测试正常！"), Passed};
    return lines;
}

// A word of 0 gives 17 lines: 15 from the clear pass bits in the table and two from encoder bits
// 15 and 19.
QList<Line> controlBoard(std::uint32_t r)
{
    // Pass bits (clear = fault), then the fault bits (set = fault), in the
    // order the operator reads them.
    const struct {
        int bit;
        bool faultWhenSet;
        const char *text;
    } checks[] = {
        {2, false, "DI0或DO0异常"},
        {3, false, "DI1或DO1异常"},
        {4, false, "DI2或DO2异常"},
        {5, false, "DI3或DO3异常"},
        {26, false, "DI3或DO2异常"},
        {27, false, "模拟输入0通道或DO3异常"},
        {28, false, "模拟输入1通道或DO3异常"},
        {11, false, "RS422 异常"},
        {12, false, "RS485 异常"},
        {24, false, "方向+脉冲输入（正） 异常"},
        {25, false, "方向+脉冲输入（反） 异常"},
        {13, false, "CAN 异常"},
        {14, false, "编码器SSI 异常"},
        {20, true, "Hall 异常"},
        {21, true, "速度反馈波动大， 异常"},
        {16, false, "差分编码器ABZ Z脉冲 异常"},
        {17, false, "非差分编码器ABZ Z脉冲 异常"},
        {23, true, "检测到有故障发生 异常"},
    };
    QList<Line> lines;
    for (const auto &c : checks)
        if (set(r, c.bit) == c.faultWhenSet)
            lines << Line{QString::fromUtf8(c.text), Fault};
    // Taken before the encoder lines are added; their branches exclude the passed line by
    // themselves.
    const bool faulty = !lines.isEmpty();
    const Line nonDifferential{QStringLiteral("非差分编码器ABZ异常,无法继续"), Fault};
    if (!set(r, 15)) {
        lines << Line{QStringLiteral("差分编码器异常,无法继续"), Fault};
        if (!set(r, 19))
            lines << nonDifferential;
    } else if (!set(r, 19)) {
        lines << nonDifferential;
    } else if (!faulty) {
        lines << Line{QStringLiteral("控制板 测试正常！"), Passed};
    }
    return lines;
}

QString lineHtml(const QString &text, int colour)
{
    static const char *colours[] = {"#0000ff", "#ff0000", "#22ff00"};
    if (colour < 0 || colour > 2)
        return text;
    // arg() fills in the opening tag before the text is joined on, so a percent sign in the text
    // is never taken for a place marker.
    return QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                          "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span "
                          "style=\" font-size:22pt; color:%1;\">")
               .arg(QLatin1String(colours[colour]))
        + text + QStringLiteral("</span></p>\n");
}

} // namespace fixtureverdict
