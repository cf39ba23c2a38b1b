/*
 * Fills the monitor's three set-value rows from the parameter table in two passes, first the edits
 * and then the spin boxes.
 */
#include "monitor/dashboard.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItem>

namespace dashboard
{

void fillSetValues(const MainWindow *table, QWidget *boxParent, QLineEdit *const edits[3],
    QSpinBox *const boxes[3])
{
    bool present[3] = {};
    QString texts[3];
    for (int i = 0; i < 3; ++i) {
        const QString address = QString::fromLatin1(setPointAddresses[i]);
        present[i] = table && table->modelOf(address);
        if (!present[i]) {
            // (A table that was not found at all has been reported once.)
            if (!table || !table->tableMissing)
                dialogs::critical(boxParent, QStringLiteral("参数表"),
                    QStringLiteral("初始化UI没有该地址，不符合规则！") + address, QMessageBox::Ok);
            continue;
        }
        // An address that is present but has no value item leaves the text empty, which clears the
        // edit and sets the box to 0.
        if (const QStandardItem *item = table->valueItem(address))
            texts[i] = item->text();
        if (edits[i])
            edits[i]->setText(texts[i]);
    }
    // Works from the texts gathered above, so slots run by setValue cannot alter what later rows
    // get. "-20" gives -20, while "12.5" is no whole number and gives 0.
    for (int i = 0; i < 3; ++i) {
        if (!present[i] || !boxes[i])
            continue;
        bool ok = false;
        const int value = texts[i].toInt(&ok, 10);
        boxes[i]->setValue(ok ? value : 0);
    }
}

} // namespace dashboard
