#include "monitor/mainwindow1.h"

#include "ui_mainwindow1.h"

#include "monitor/dashboard.h"
#include "monitor/form.h"
#include "monitor/knobbox.h"
#include "monitor/qmeter.h"
#include "monitor/wheelbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace
{

// Where the widgets of one set-value row sit in their gauge frame before a
// double click shows them in the frame's layout, and what they accept.
struct SetValueRow {
    const char *tip;
    QRect label;
    QRect edit;
    const char *pattern;
    QPoint success;
    QRect box;
    int minimum;
    int maximum;
};

const SetValueRow kRows[3] = {
    { "The pink pointer represents the current setting value, and the blue pointer represents "
      "the current feedback value",
        QRect(1, 172, 103, 16), QRect(116, 170, 75, 16), "[-][0-9]{1,8}", QPoint(146, 3),
        QRect(106, 169, 75, 16), -32768, 32767 },
    { "The pink pointer represents the speed setting value, and the blue pointer represents the "
      "speed feedback value",
        QRect(1, 172, 103, 16), QRect(115, 170, 74, 16), "[-][0-9]{1,8}", QPoint(146, 2),
        QRect(106, 170, 75, 16), -1000000, 1000000 },
    { "The pink pointer represents the position setting value, and the blue pointer represents "
      "the position feedback value",
        QRect(1, 172, 123, 16), QRect(142, 170, 80, 18), "[-][0-9]{1,11}", QPoint(200, 3),
        QRect(126, 170, 90, 18), std::numeric_limits<int>::min(), std::numeric_limits<int>::max() },
};

const QString kSetValueStyle
    = QStringLiteral("color:rgb(255, 255, 255);background-color:rgb(61, 61, 255);");

} // namespace

void MainWindow1::buildDashboard()
{
    QFont rowFont;
    rowFont.setPointSize(11);
    rowFont.setWeight(60);

    // Gauge frames: voltage, current, speed, position. Each holds a hidden
    // painted panel and the gauge that is seen; the last three also hold the
    // set-value row of their quantity, hidden until a double click on the
    // gauge.
    QWidget *frames[4] = { ui->widget, ui->widget_2, ui->widget_3, ui->widget_4 };
    const QRect frameGeometry[4] = { QRect(2, 2, 207, 191), QRect(212, 2, 207, 191),
        QRect(422, 2, 202, 191), QRect(627, 2, 260, 191) };
    for (int type = 0; type < 4; ++type) {
        QWidget *frame = frames[type];
        frame->resize(frameGeometry[type].size());
        frame->move(frameGeometry[type].topLeft());
        // In the monitor's layout the frame grows with the window. Its
        // starting width, and a height at which the dial's figures still
        // read well while the whole monitor fits the shell on a 1366 x 768
        // screen, are the least it gets.
        frame->setMinimumSize(frameGeometry[type].width(), 165);

        forms[type] = new Form(frame, type, this);
        if (type > 0) {
            const QString tip = QString::fromLatin1(kRows[type - 1].tip);
            forms[type]->setToolTip(tip);
            forms[type]->setStatusTip(tip);
        }
        forms[type]->hide();

        meters[type] = new QMeter(this, type);
        auto *layout = new QVBoxLayout(frame);
        layout->addWidget(meters[type]);
        if (type == 0)
            continue;

        const int r = type - 1;
        const SetValueRow &row = kRows[r];
        auto *caption = new QLabel(frame);
        caption->setText(QStringLiteral("setting:"));
        caption->setGeometry(row.label);
        caption->setAlignment(Qt::AlignRight);
        setValueLabels[r] = caption;

        auto *edit = new QLineEdit(frame);
        edit->setGeometry(row.edit);
        caption->hide();
        edit->hide();
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString::fromLatin1(row.pattern)), edit));
        caption->setFont(rowFont);
        edit->setFont(rowFont);
        caption->setAlignment(Qt::AlignRight);
        edit->setAlignment(Qt::AlignCenter);
        setValueEdits[r] = edit;

        auto *success = new QLabel(frame);
        success->setText(QStringLiteral("Success"));
        success->move(row.success);
        success->hide();
        successLabels[r] = success;

        if (type == 3) {
            checkBox3 = new QCheckBox(frame);
            checkBox3->move(15, 169);
            checkBox3->setFixedSize(20, 20);
            checkBox3->hide();
            checkBox3->setEnabled(false);
        }

        auto *box = new QSpinBox(frame);
        box->setGeometry(row.box);
        box->setRange(row.minimum, row.maximum);
        box->setAlignment(Qt::AlignCenter);
        box->hide();
        box->setStyleSheet(kSetValueStyle);
        // Enter in a set-value box sends the set-point; the monitor sees the
        // key first.
        box->installEventFilter(this);
        setValueBoxes[r] = box;

        if (type == 1) {
            speedSetLabel = new QLabel(this);
            speedSetLabel->setText(QStringLiteral("速度设定值"));
            speedSetLabel->adjustSize();
            speedSetLabel->setFixedSize(speedSetLabel->size() + QSize(6, 6));
            speedSetLabel->hide();
            speedSetLabel->setStyleSheet(
                QStringLiteral("color:rgb(255, 255, 255);background-color:rgb(200, 0, 0);"));
        }

        // Shown, the caption and the box sit in a row under the gauge.
        auto *rowLayout = new QHBoxLayout;
        rowLayout->addWidget(caption);
        rowLayout->addWidget(box);
        layout->addLayout(rowLayout);
    }

    QFont angleFont = rowFont;
    angleFont.setPointSize(12);
    struct Dial {
        QGroupBox *box;
        int type;
        KnobBox **knob;
        QLabel **label;
    };
    const Dial dials[2] = { { ui->groupBox_10, 4, &electricAngleKnob, &electricAngleLabel },
        { ui->groupBox_9, 5, &mechanicalAngleKnob, &mechanicalAngleLabel } };
    for (const Dial &dial : dials) {
        *dial.knob = new KnobBox(dial.box, dial.type, this);
        auto *layout = new QVBoxLayout(dial.box);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(*dial.knob);
        // Over the dial, outside the layout: layoutPanels keeps it centred.
        auto *label = new QLabel(dial.box);
        label->setText(QStringLiteral("-----"));
        label->setFont(angleFont);
        label->setAlignment(Qt::AlignCenter);
        *dial.label = label;
        angleLabels[dial.type] = label;
    }

    cpuTemperatureWheel = new WheelBox(Qt::Vertical, 0, ui->widget_6);
    driveTemperatureWheel = new WheelBox(Qt::Vertical, 1, ui->widget_5);
    for (WheelBox *wheel : { cpuTemperatureWheel, driveTemperatureWheel }) {
        QWidget *container = wheel->parentWidget();
        auto *layout = new QVBoxLayout(container);
        layout->setContentsMargins(1, 0, 1, 0);
        layout->addWidget(wheel);
        container->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        // Room for the scale's figures beside the column.
        container->setMinimumSize(80, 151);
    }
    const QString temperatureStyle
        = QStringLiteral("color:rgb(0, 0, 255);background-color:rgb(255, 228, 181);");
    for (QLineEdit *edit : { ui->lineEdit, ui->lineEdit_2 }) {
        edit->setStyleSheet(temperatureStyle);
        edit->setMinimumSize(61, 31);
    }
    ui->label_34->setText(QStringLiteral("CPU"));
    ui->label_35->setText(QStringLiteral("Driver"));
    // Each temperature in its own column: caption, thermometer, value.
    auto *temperatures = new QGridLayout(ui->groupBox_2);
    temperatures->setContentsMargins(4, 4, 4, 4);
    temperatures->setSpacing(4);
    const struct {
        QLabel *caption;
        QWidget *column;
        QLineEdit *value;
    } columns[2] = { { ui->label_34, ui->widget_6, ui->lineEdit },
        { ui->label_35, ui->widget_5, ui->lineEdit_2 } };
    for (int c = 0; c < 2; ++c) {
        temperatures->addWidget(columns[c].caption, 0, c, Qt::AlignHCenter);
        temperatures->addWidget(columns[c].column, 1, c);
        temperatures->addWidget(columns[c].value, 2, c, Qt::AlignHCenter);
    }
    temperatures->setRowStretch(1, 1);

    ui->groupBox_9->setTitle(QStringLiteral("Mechanical angle"));
    ui->groupBox_10->setTitle(QStringLiteral("Electric angle"));
}
