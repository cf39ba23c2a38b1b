#pragma once

#include <QDialog>
#include <QMap>

class QLabel;
class Ui_WizardTestDialog;

// The verdict of a test-run check: one red line per failed rule, filled from
// the top in the order the rules ran, or a large green "检测正常" when none
// failed. It judges values the program already has and sends nothing.
class WizardTestDialog : public QDialog
{
    Q_OBJECT
public:
    // The first argument of showCheckResult.
    enum CheckKind {
        FaultWord = 0,
        SpeedSign = 1,
        SpeedPlausibility = 2,
        NotEnabled = 55,
        Reset = 66,
        Verdict = 67,
    };

    explicit WizardTestDialog(QWidget *parent = nullptr);
    ~WizardTestDialog() override;

    // FaultWord: `text` must be "0000". SpeedSign: `a` is the speed.
    // SpeedPlausibility: x = a * 30 / c - b (integer division towards zero)
    // within -10..10, with a the electrical frequency word (1295), b the
    // speed and c the pole pairs; 0 pole pairs cannot be judged and fails.
    // Other kinds do nothing.
    void showCheckResult(int kind, int a, int b, const QString &text, int c);
    // Kind 0: the measured current may differ from the set one by at most
    // 20 % of the set current (amperes). Other kinds do nothing.
    void showCurrentCheckResult(int kind, double setCurrent, double measuredCurrent);

    // Texts of the lines shown now, top first (for the tests and the checks'
    // callers).
    QStringList shownLines() const;
    bool verdictShown() const;

    QMap<int, QLabel *> resultLabels;
    int nextResultRow = 0;
    Ui_WizardTestDialog *ui = nullptr;

private slots:
    void on_pushButton_clicked();

private:
    void addFailedLine(const QString &text);
};
