/*
 * Completes the generated form: setupUi builds the widgets and then has retranslateUi fill the
 * combo boxes that positionCombos lists, with texts taken from ecat::objectText.
 */
#include "fieldbus/ecatmappingform.h"

#include "fieldbus/ecatpdo.h"

#include <QCoreApplication>

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("ECAT_PAO_MAPMainWindow", text);
}

} // namespace

void Ui_ECAT_PAO_MAPMainWindow::setupUi(QMainWindow *window)
{
    Ui_ECAT_PAO_MAPMainWindowForm::setupUi(window);
    // Needed although the base setupUi translates too: neither method is virtual, so the base
    // reaches only its own retranslateUi and these items would be missing.
    retranslateUi(window);
    tabWidget->setCurrentIndex(0);
    tabWidget_2->setCurrentIndex(0);
}

void Ui_ECAT_PAO_MAPMainWindow::retranslateUi(QMainWindow *window)
{
    Ui_ECAT_PAO_MAPMainWindowForm::retranslateUi(window);
    for (const bool tx : { false, true }) {
        // An empty item first: no object at that position.
        QStringList items { QString() };
        // Object n becomes combo item n + 1, so 1600 is item 1 and 1607 is item 8.
        for (int n = 0; n < ecat::Objects; ++n)
            items << tr(qPrintable(ecat::objectText(tx, n)));
        for (QComboBox *combo : positionCombos(tx)) {
            combo->clear();
            combo->insertItems(0, items);
        }
    }
    comboBox_17->clear();
    comboBox_17->insertItems(0, { tr("Not selected"), tr("CSP"), tr("CSV"), tr("CST") });
}

QList<QComboBox *> Ui_ECAT_PAO_MAPMainWindow::positionCombos(bool tx) const
{
    if (tx)
        return { comboBox_9, comboBox_10, comboBox_11, comboBox_12, comboBox_13, comboBox_14,
            comboBox_15, comboBox_16 };
    return { comboBox, comboBox_2, comboBox_3, comboBox_4, comboBox_5, comboBox_6, comboBox_7,
        comboBox_8 };
}
