/*
 * Builds a fixed 342 by 189 pixel message box with one centred, wrapping text and one button. The
 * button only hides the box, so the wizard window can create it once and show the same instance
 * after each save.
 */
#include "wizard/wizard1dialog.h"

#include <QLabel>
#include <QPushButton>

Wizard1Dialog::Wizard1Dialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Wizard1Dialog"));
    setWindowTitle(QStringLiteral("提示"));
    setFixedSize(342, 189);
    label = new QLabel(QStringLiteral("保存成功！已配置的参数重上后仍然有效。"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(20, 40, 302, 60);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    pushButton = new QPushButton(QStringLiteral("确定"), this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    QFont font = pushButton->font();
    font.setPointSize(12);
    pushButton->setFont(font);
    pushButton->setGeometry(121, 125, 100, 32);
    connect(pushButton, &QPushButton::clicked, this, &QWidget::hide);
}
