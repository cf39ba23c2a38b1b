#include "paramtable/logindialog.h"

#include "ui_logindialog.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"
#include "table/signin.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

loginDialog::loginDialog(QWidget *parent)
    : QDialog(parent), owner(qobject_cast<MainWindow *>(parent)), ui(new Ui::loginDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Sign in"));
    ui->pushButton->setText(QStringLiteral("Sign in"));
    // Enter on the button is handled by the event filter alone: as the
    // dialog's default button it would be pressed a second time, and the
    // second check would find the password field already cleared.
    ui->pushButton->setAutoDefault(false);
    ui->pushButton->setDefault(false);

    installEventFilter(this);
    ui->pushButton->installEventFilter(this);

    ui->lineEdit_2->setEchoMode(QLineEdit::Password);
    for (QWidget *w : { static_cast<QWidget *>(ui->pushButton),
             static_cast<QWidget *>(ui->lineEdit), static_cast<QWidget *>(ui->lineEdit_2) })
        w->setFocusPolicy(Qt::WheelFocus);
    ui->lineEdit_2->setFocus();

    ui->lineEdit->setText(signin::acceptedAccount());
    connect(ui->lineEdit, &QLineEdit::returnPressed, this, &loginDialog::lineEditReturnPressed);
    connect(ui->lineEdit_2, &QLineEdit::returnPressed, this, &loginDialog::lineEdit_2ReturnPressed);

    ui->lineEdit->setPlaceholderText(QStringLiteral("Enter your account number"));
    ui->lineEdit_2->setPlaceholderText(QStringLiteral("Input a password"));
    ui->label_2->setText(QStringLiteral("账号"));
    ui->label_3->setText(QStringLiteral("密码"));
    adjustSize();
    hide();
}

loginDialog::~loginDialog()
{
    delete ui;
}

void loginDialog::on_pushButton_clicked()
{
    // Enter reaches here through the event filter even while the button is
    // held back.
    if (!ui->pushButton->isEnabled())
        return;
    const QString account = ui->lineEdit->text();
    const QString password = ui->lineEdit_2->text();
    if (account.isEmpty() || password.isEmpty()) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("The account number or password is empty, please re-enter"));
        return;
    }
    const bool ok = signin::credentialsMatch(account, password);
    ui->lineEdit_2->clear();
    if (ok) {
        emit emitIsLogin(true);
        signedInFlag = true;
        hide();
        return;
    }
    // A short pause before the next try makes guessing slow; the window
    // stays responsive (no sleep), only the sign-in is held back.
    holdBackSignIn();
    dialogs::critical(this, QStringLiteral("error"),
        QStringLiteral("Wrong account or password, please re-enter"));
}

void loginDialog::holdBackSignIn()
{
    ui->pushButton->setEnabled(false);
    QTimer::singleShot(wrongPasswordPauseMs, this, [this] { ui->pushButton->setEnabled(true); });
}

void loginDialog::lineEdit_2ReturnPressed() { }

void loginDialog::lineEditReturnPressed() { }

bool loginDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == ui->pushButton && (key == Qt::Key_Return || key == Qt::Key_Enter))
            on_pushButton_clicked();
        else if (watched == this && key == Qt::Key_Escape)
            close();
    }
    return QDialog::eventFilter(watched, event);
}

void loginDialog::closeEvent(QCloseEvent *event)
{
    if (!signedInFlag)
        emit emitIsLogin(false);
    signedInFlag = false;
    event->ignore();
    hide();
}
