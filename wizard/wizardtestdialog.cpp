/*
 * Turns values handed in by the caller into red failure lines or one green verdict. A run starts
 * with Reset and nextResultRow set to 0, then the rules, then Verdict. Each failed rule takes the
 * next label through addFailedLine, so nextResultRow is both the next free row and the sign that
 * something failed. The query methods read the same state back from the labels.
 */
#include "wizard/wizardtestdialog.h"

#include "ui_wizardtestdialog.h"

#include <QFontMetrics>
#include <QLabel>

namespace
{

const QString kNotEnabled = QStringLiteral("当前未开启使能，请开启使能之后重试！");
const QString kFaultWord = QStringLiteral("故障码不为0，请查看监视器右侧显示的具体故障类型");
const QString kSpeedNegative
    = QStringLiteral("当前转速为负转，请检查电机动力线U与驱动器的接口是否相符");
const QString kSpeedZero
    = QStringLiteral("当前转速为0，请检查反馈线是否接触良好或反馈类型是否选择正确");
const QString kImplausible
    = QStringLiteral("转速波动很大，请检查输入的电机极对数是否与电机参数匹配");
const QString kCurrentDeviation
    = QStringLiteral("反馈电流波动幅度较大，请检查电机动力线是否接触良好");

// A rule text added above must join this list too, or the constructor's font fitting ignores its
// width.
int widestRule(const QFont &font)
{
    const QFontMetrics m(font);
    int widest = 0;
    for (const QString &t :
        { kNotEnabled, kFaultWord, kSpeedNegative, kSpeedZero, kImplausible, kCurrentDeviation })
        widest = qMax(widest, m.horizontalAdvance(t));
    return widest;
}

const QString kRed = QStringLiteral("color: rgb(255, 0, 0);");
const QString kGreen = QStringLiteral("color: rgb(0, 255, 0);");

} // namespace

WizardTestDialog::WizardTestDialog(QWidget *parent) : QDialog(parent), ui(new Ui_WizardTestDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("检测结果"));
    setFixedSize(466, 282);
    // Row 5 is label_7 because label_6 holds the verdict.
    resultLabels = { { 0, ui->label }, { 1, ui->label_2 }, { 2, ui->label_3 }, { 3, ui->label_4 },
        { 4, ui->label_5 }, { 5, ui->label_7 } };
    nextResultRow = 0;
    // The form's lines are 401 pixels wide: every rule text is shown whole.
    QFont font = ui->label->font();
    // Shrinks a point at a time and stops at 6, even if a text is still wider.
    while (font.pointSize() > 6 && widestRule(font) > 401)
        font.setPointSize(font.pointSize() - 1);
    for (QLabel *line : qAsConst(resultLabels)) {
        line->setFont(font);
        line->resize(line->width(), qMax(line->height(), QFontMetrics(font).height() + 2));
    }
    // The lines and the verdict share a place: a check run shows the one or
    // the other, and nothing stands there before the first run.
    showCheckResult(Reset, 0, 0, QString(), 0);
}

WizardTestDialog::~WizardTestDialog()
{
    delete ui;
}

void WizardTestDialog::on_pushButton_clicked()
{
    close();
}

void WizardTestDialog::addFailedLine(const QString &text)
{
    // Six lines are enough for every check; a seventh failure has no line.
    QLabel *line = resultLabels.value(nextResultRow, nullptr);
    if (!line)
        return;
    line->setText(text);
    line->setStyleSheet(kRed);
    line->show();
    ++nextResultRow;
}

void WizardTestDialog::showCheckResult(int kind, int a, int b, const QString &text, int c)
{
    switch (kind) {
    case Reset:
        // Hides the lines but leaves nextResultRow alone; the caller sets it to 0, as runCheck
        // does.
        for (QLabel *line : qAsConst(resultLabels))
            line->hide();
        ui->label_6->hide();
        break;
    case FaultWord:
        // The match is exact: an empty field or "0" counts as a failure.
        if (text != QLatin1String("0000"))
            addFailedLine(kFaultWord);
        break;
    case SpeedSign:
        if (a < 0)
            addFailedLine(kSpeedNegative);
        else if (a == 0)
            addFailedLine(kSpeedZero);
        break;
    case SpeedPlausibility: {
        // Without pole pairs the speed cannot be compared: the rule fails.
        bool fails = c == 0;
        if (!fails) {
            // Widened to 64 bits so that a * 30 cannot overflow. With a = 200, c = 4 and b = 1500,
            // x is 0 and passes; b = 1489 gives 11 and fails.
            const qint64 x = qint64(a) * 30 / c - b;
            fails = x < -10 || x > 10;
        }
        if (fails)
            addFailedLine(kImplausible);
        break;
    }
    case NotEnabled:
        addFailedLine(kNotEnabled);
        break;
    case Verdict:
        if (nextResultRow == 0) {
            ui->label_6->setStyleSheet(kGreen);
            ui->label_6->show();
        } else {
            ui->label_6->hide();
        }
        break;
    default:
        break;
    }
}

void WizardTestDialog::showCurrentCheckResult(int kind, double setCurrent, double measuredCurrent)
{
    if (kind != 0)
        return;
    const double d = setCurrent - measuredCurrent;
    // For 10 A set, 8 A measured still passes and 7.9 A fails. With 0 A set, any difference fails.
    if (d < -0.2 * setCurrent || d > 0.2 * setCurrent)
        addFailedLine(kCurrentDeviation);
}

QStringList WizardTestDialog::shownLines() const
{
    QStringList lines;
    for (int i = 0; i < nextResultRow; ++i) {
        // isHidden asks about the label itself, so the answer holds even before the dialog is on
        // screen.
        if (QLabel *line = resultLabels.value(i, nullptr); line && !line->isHidden())
            lines << line->text();
    }
    return lines;
}

bool WizardTestDialog::verdictShown() const
{
    return !ui->label_6->isHidden();
}
