#include "wizard/wizardpages.h"

#include "ui_wizardmainwindow.h"

#include <QFontMetrics>

#include <algorithm>

namespace wizardpages
{

namespace
{

// The English panel takes the place of its Chinese twin, which is hidden.
void showInstead(QTextEdit *chinese, QTextEdit *english, int top, int width, int height)
{
    chinese->hide();
    english->setGeometry(chinese->x(), top, width, height);
}

// Labels of one column: wrapped onto two lines where a text is wider than
// the column, each centred on its row.
void wrapLabels(std::initializer_list<QLabel *> labels, int left, int width)
{
    for (QLabel *label : labels) {
        const int centre = label->geometry().center().y();
        const int wanted = QFontMetrics(label->font()).horizontalAdvance(label->text());
        const int height = wanted > width ? 2 * label->fontMetrics().height() + 6 : label->height();
        label->setWordWrap(wanted > width);
        label->setGeometry(left, centre - height / 2, width, height);
    }
}

// A motor group whose title is wider than the group grows; the encoder group
// beside it and the group round both move over by as much.
void widenForTitle(QGroupBox *motor, QGroupBox *encoder)
{
    const int needed = QFontMetrics(motor->font()).horizontalAdvance(motor->title()) + 24;
    const int grow = needed - motor->width();
    if (grow <= 0)
        return;
    motor->resize(needed, motor->height());
    encoder->move(encoder->x() + grow, encoder->y());
    QWidget *outer = motor->parentWidget();
    outer->resize(outer->width() + grow, outer->height());
}

} // namespace

void applyRatingsTexts(Ui_WizardMainWindow *ui)
{
    ui->groupBox_2->setTitle(QStringLiteral("Set current related parameters"));
    ui->groupBox_3->setTitle(QStringLiteral("Set speed related parameters"));
    ui->label_4->setText(QStringLiteral("Rated current"));
    ui->label_5->setText(QStringLiteral("Maximum current output"));
    ui->label_10->setText(QStringLiteral("Calculate the maximum overload current"));
    ui->label_63->setText(QStringLiteral("Overload time(unit:s)"));
    ui->label_6->setText(QStringLiteral("Rated speed"));
    ui->label_8->setText(QStringLiteral("Maximum speed"));
    ui->label_7->setText(QStringLiteral("(unit:Amps)"));
    ui->label_9->setText(QStringLiteral("(unit:RPM)"));
    ui->label_130->setText(QStringLiteral(
        "Please fill in the following parameters according to the actual parameters of motor "
        "and driver"));
    ui->pushButton_5->setText(QStringLiteral("Ok"));
    ui->pushButton_8->setText(QStringLiteral("Ok"));
}

void layOutPages(Ui_WizardMainWindow *ui)
{
    // The step tabs inside the window's 1000 x 650 with its menu and status
    // bars: the pages keep more room than their lowest widget needs.
    ui->tabWidget->resize(980, 612);

    // Motor type and feedback: the motor groups of the absolute and
    // Hall-less pages carry a longer title than the form gave them room for.
    widenForTitle(ui->groupBox_31, ui->groupBox_67);
    widenForTitle(ui->groupBox_34, ui->groupBox_68);
    widenForTitle(ui->groupBox_63, ui->groupBox_64);
    widenForTitle(ui->groupBox_37, ui->groupBox_38);

    // Ratings: the English help in the Chinese help's place; the field
    // labels wrap where the English text is longer than the column.
    showInstead(ui->textEdit_10, ui->textEdit_11, 30, 311, 281);
    showInstead(ui->textEdit_12, ui->textEdit_13, 30, 311, 281);
    wrapLabels({ ui->label_4, ui->label_5, ui->label_10, ui->label_63 }, 318, 196);
    wrapLabels({ ui->label_6, ui->label_8 }, 318, 196);

    // Test run: the English step note over the test pages, and in each test
    // group the English help below the group's title.
    showInstead(ui->textEdit_14, ui->textEdit_15, 4, 612, 54);
    const int titleBottom = QFontMetrics(ui->groupBox_4->font()).height() + 4;
    for (const auto &pair : { std::make_pair(ui->textEdit_16, ui->textEdit_17),
             std::make_pair(ui->textEdit_18, ui->textEdit_19),
             std::make_pair(ui->textEdit_20, ui->textEdit_21),
             std::make_pair(ui->textEdit_22, ui->textEdit_23),
             std::make_pair(ui->textEdit_24, ui->textEdit_25) }) {
        QWidget *group = pair.first->parentWidget();
        showInstead(pair.first, pair.second, titleBottom, group->width() - 2 * pair.first->x(),
            110 - titleBottom);
    }

    // Application configuration: the English note at the page's top; the
    // dialog buttons as wide as their texts and icons.
    showInstead(ui->textEdit_26, ui->textEdit_27, 3, 750, 24);
    // One line that fits its width: no scroll bar beside it.
    ui->textEdit_27->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->pushButton->adjustSize();
    ui->pushButton_4->adjustSize();
    ui->pushButton_4->move(std::max(ui->pushButton_4->x(), ui->pushButton->geometry().right() + 20),
        ui->pushButton_4->y());
    // The switch groups carry no title of their own: the form's ones
    // ("减速度" over the position-clearing switch, that switch's text over
    // the power-on enable) named the wrong thing and lay under the boxes.
    for (QGroupBox *box : { ui->groupBox_42, ui->groupBox_61, ui->groupBox_53, ui->groupBox_62,
             ui->groupBox_60 })
        box->setTitle(QString());
    // Custom CAN: wider arrival groups for their titles, the switches wide
    // enough for their texts, and the reserved notice once, in English,
    // inside the page.
    for (QGroupBox *box : { ui->groupBox_48, ui->groupBox_49, ui->groupBox_50, ui->groupBox_51 }) {
        const int needed = QFontMetrics(box->font()).horizontalAdvance(box->title()) + 24;
        box->resize(std::max(box->width(), needed), box->height());
    }
    for (QGroupBox *box : { ui->groupBox_53, ui->groupBox_62 })
        box->setGeometry(590, box->y(), 215, box->height());
    for (QCheckBox *box : { ui->checkBox_2, ui->checkBox_5 })
        box->resize(195, box->height());
    ui->label->hide();
    ui->label_11->setGeometry(50, 287, 631, 38);
}

} // namespace wizardpages
