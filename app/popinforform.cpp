#include "app/popinforform.h"

#include "ui_popinforform.h"

#include "app/mainmainwindow.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

PoPInforForm::PoPInforForm(MainMainWindow *parent)
    : QWidget(parent), owner(parent), ui(new Ui::PoPInforForm)
{
    ui->setupUi(this);
    ui->label->setGeometry(5, 10, 395, 46);
    // A button of its own: a notice must be closable wherever its frame has
    // no close button (a window manager without one, a full-screen shell).
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
    timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, &PoPInforForm::set_time1);
    timer->stop();
    placeButton();
    setWindowIcon(QIcon(QStringLiteral("://images2/错误1.png")));
    setWindowTitle(QStringLiteral("Error"));
}

PoPInforForm::~PoPInforForm()
{
    delete ui;
}

void PoPInforForm::showPopup(int mode, int, const QString &title, const QString &text)
{
    placePopup();
    // A hidden notice must stay hidden: without this the next tick of the
    // keep-raised timer would show it again.
    if (mode == 0)
        timer->stop();
    setWindowTitle(title);
    // Notices carry outside texts (file names, drive texts): never markup.
    ui->label->setTextFormat(Qt::PlainText);
    ui->label->setText(text);
    placeButton();
}

void PoPInforForm::placeButton()
{
    ui->label->adjustSize();
    okButton->adjustSize();
    const QRect text = ui->label->geometry();
    const int right = qMax(text.right(), okButton->width() + 10);
    okButton->move(right - okButton->width(), text.bottom() + 8);
    adjustSize();
}

void PoPInforForm::placePopup()
{
    if (owner)
        owner->moveNoticeWindow(owner->width() / 2 - 150, owner->height() / 4);
    timer->start();
}

void PoPInforForm::set_time1()
{
    if (owner)
        owner->showSubWindow(1, this);
    placePopup();
}

void PoPInforForm::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (owner)
        owner->showSubWindow(0, this);
    else
        hide();
    timer->stop();
}
