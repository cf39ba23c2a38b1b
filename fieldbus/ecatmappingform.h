#pragma once

#include "ui_ecat_pao_mapmainwindow.h"

#include <QList>

class QComboBox;
class QMainWindow;

// The form of the EtherCAT mapping window: the Designer form of
// forms/ecat_pao_mapmainwindow.ui plus the items of its seventeen combo
// boxes, which retranslateUi clears and inserts whole each time it runs (so
// every call leaves every combo box on its first item, the empty position).
class Ui_ECAT_PAO_MAPMainWindow : public Ui_ECAT_PAO_MAPMainWindowForm
{
public:
    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    // The eight position combo boxes of a side, position 1 first.
    QList<QComboBox *> positionCombos(bool tx) const;
};

namespace Ui
{
class ECAT_PAO_MAPMainWindow : public Ui_ECAT_PAO_MAPMainWindow
{
};
} // namespace Ui
