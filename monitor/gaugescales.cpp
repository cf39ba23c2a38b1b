// The monitor's set-point boxes, gauge maxima and DI enable mark from the
// parameter table, after every table read.
#include "monitor/mainwindow1.h"

#include "app/dialogseam.h"
#include "monitor/qmeter.h"
#include "hub/mainwindow.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QSpinBox>
#include <QStandardItem>

#include <cmath>

void MainWindow1::updateGaugeScales()
{
    MainWindow *hub = paraTableWindow;
    if (!hub)
        return;
    // The value as a whole number of its type, from the register value the
    // cell keeps (its text may show decimals); nullopt for a missing address,
    // after its box.
    auto value = [this, hub](const char *address) -> std::optional<int> {
        const QString a = QLatin1String(address);
        if (!hub->modelOf(a)) {
            // A refused table has been reported once, by its own box.
            if (!hub->tableRefused)
                dialogs::critical(this, QStringLiteral("参数表"),
                    QStringLiteral("初始化UI没有该地址，不符合规则！") + a, QMessageBox::Ok);
            return std::nullopt;
        }
        const std::optional<double> v = hub->parameterValue(a);
        return v ? int(std::trunc(*v)) : 0;
    };
    auto setBox = [this](int row, int v) {
        if (QSpinBox *box = setValueBoxes[row])
            box->setValue(v);
    };

    if (const auto v = value("1001"))
        setBox(0, *v);
    if (const auto v = value("1002"))
        setBox(1, *v);
    // A maximum of 0 (or less) is refused by the gauge: the scale stays.
    if (const auto v = value("1182"); v && meters[2]) {
        meters[2]->setMaxValue(*v);
        meters[2]->setThreshold(*v * 0.8);
    }
    if (const auto v = value("100E"); v && meters[1]) {
        const double m = *v / 10.0;
        meters[1]->setMaxValue(m);
        meters[1]->setThreshold(m * 0.8);
    }
    if (const auto v = value("1008"))
        setBox(2, *v);
    if (hub->modelOf(QStringLiteral("1000"))) {
        showDiEnable(hub->valueText(QStringLiteral("1000")).startsWith(QLatin1Char('0')));
    } else {
        value("1000");
    }
}
