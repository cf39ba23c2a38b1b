#pragma once

class MainWindow;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace dashboard
{

// The set-point parameters whose stored values fill the monitor's set-value
// rows, in row order: current, speed, position.
inline constexpr const char *setPointAddresses[3] = { "1001", "1002", "1008" };

// Copies the value texts of the set-point parameters from the parameter table
// into the set-value edits, then their decimal values into the spin boxes
// (0 for a text that is not a decimal number; each box clamps to its range).
// An address the table does not hold gets one critical box on boxParent
// naming it, and its edit and box are left as they are.
void fillSetValues(const MainWindow *table, QWidget *boxParent, QLineEdit *const edits[3],
    QSpinBox *const boxes[3]);

} // namespace dashboard
