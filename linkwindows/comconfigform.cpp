#include "linkwindows/comconfigform.h"

#include "hub/mainwindow.h"

#include "ui_comconfigform.h"

#include <QCloseEvent>

ComConfigForm::ComConfigForm(QWidget *parent)
    : QWidget(parent), paraTableWindow(qobject_cast<MainWindow *>(parent)),
      ui(new Ui::ComConfigForm)
{
    ui->setupUi(this);
    ui->radioButton_2->setChecked(true);
    ui->radioButton->setChecked(false);
    setWindowTitle(QStringLiteral("选择连接驱动器的方式"));
    resize(420, 220);
    hide();
}

ComConfigForm::~ComConfigForm()
{
    delete ui;
}

void ComConfigForm::closeEvent(QCloseEvent *event)
{
    // The form lives for the whole run: closing hides its sub-window and,
    // with it, the form.
    event->ignore();
    if (paraTableWindow)
        paraTableWindow->setToolWindowShown(0, this);
    hide();
}
