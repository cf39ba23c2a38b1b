/*
 * Builds a panel with two labels, styled by its type, and keeps three numbers for it. setField
 * stores a number and shows only field 0; field reads them back.
 */
#include "monitor/form.h"

#include "ui_form.h"

#include <QLabel>

Form::Form(QWidget *parent, int type, MainWindow1 *owner)
    : QWidget(parent), type(type), owner(owner), ui(new Ui::Form)
{
    ui->setupUi(this);
    valueLabel = new QLabel(this);
    captionLabel = new QLabel(this);
    valueLabel->setAlignment(Qt::AlignLeft);

    struct Placement {
        int x, y, w, h;
    };
    // Indexed by type, so the range check below must come before any use.
    static const Placement placements[4]
        = { { 65, 114, 70, 18 }, { 69, 114, 65, 18 }, { 65, 114, 75, 18 }, { 76, 114, 109, 18 } };
    // Another type skips the fixed size, the placement and the dashes, and gets only the plain
    // blue text.
    const bool known = type >= 0 && type <= 3;
    if (known) {
        setFixedSize(240, 165);
        captionLabel->hide();
        QFont valueFont = valueLabel->font();
        valueFont.setPointSize(12);
        valueFont.setWeight(89);
        valueLabel->setFont(valueFont);
        const Placement &p = placements[type];
        valueLabel->setGeometry(p.x, p.y, p.w, p.h);
        valueLabel->setAlignment(Qt::AlignHCenter);
        valueLabel->setText(QStringLiteral("-----"));
    }

    // For a known type the next style sheet replaces this one entirely, as a widget holds one
    // sheet at a time.
    valueLabel->setStyleSheet(QStringLiteral("color: rgb(10, 10, 255);"));
    if (known)
        valueLabel->setStyleSheet(
            QStringLiteral("color:rgb(0, 0, 255);background-color:rgb(255, 228, 181);"));
    if (type >= 1 && type <= 3)
        captionLabel->setStyleSheet(
            QStringLiteral("color:rgb(255, 255, 255);background-color:rgb(61, 61, 255);"));
}

Form::~Form()
{
    delete ui;
}

void Form::mouseDoubleClickEvent(QMouseEvent *) { }

void Form::setField(int field, double value)
{
    // Keeps the index inside the three-element array.
    if (field < 0 || field > 2)
        return;
    m_fields[field] = value;
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 1500.0 as 1500.
    if (field == 0)
        valueLabel->setText(QString::number(value, 'g', 12));
}

double Form::field(int field) const
{
    return field >= 0 && field <= 2 ? m_fields[field] : 0.0;
}
