#include "app/helpmainwindow.h"

#include "app/documents.h"
#include "app/mainmainwindow.h"
#include "table/datafiles.h"

#include "ui_helpmainwindow.h"

#include <QCloseEvent>
#include <QDir>

#include <algorithm>

namespace
{

const char *const makerSite = "http://www.kelvo.example/";

// Paths are taken at the moment of the click: the working directory's data
// folder, else the one beside the program.
QString fileFolder()
{
    return datafiles::folder() + QLatin1Char('/');
}

} // namespace

HelpMainWindow::HelpMainWindow(QWidget *parent)
    : QMainWindow(parent), mainMainWindow(qobject_cast<MainMainWindow *>(parent)),
      ui(new Ui::HelpMainWindow)
{
    ui->setupUi(this);
    // The form's captions are a few pixels narrower than their Chinese texts
    // in the CJK fonts found on Linux; they may take the room up to the
    // fields beside them (x = 120).
    for (QLabel *caption : { ui->label, ui->label_2, ui->label_5 })
        caption->resize(std::max(caption->width(), 118 - caption->x()), caption->height());
    const QString site = QString::fromLatin1(makerSite);
    ui->label_7->setStyleSheet(QStringLiteral("color: rgb(20, 60, 225);"));
    ui->label_7->setOpenExternalLinks(true);
    ui->label_7->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(site));
    ui->pushButton_5->hide();
    ui->pushButton_7->hide();
    setFixedSize(607, 308);
    setWindowTitle(QStringLiteral("帮助"));
    setStyleSheet(QStringLiteral("background-color: rgb(248,248,255);"));
    hide();
}

HelpMainWindow::~HelpMainWindow()
{
    delete ui;
}

QString HelpMainWindow::manualFolder()
{
    return fileFolder() + QStringLiteral("Driver_instruction_manual/");
}

QString HelpMainWindow::softwareManualPath()
{
    return fileFolder() + QStringLiteral("通用伺服控制器v1.0.A用户手册.pdf");
}

QString HelpMainWindow::canopenManualPath()
{
    return manualFolder() + QStringLiteral("Kelvo伺服驱动器CANOPEN说明.pdf");
}

void HelpMainWindow::on_pushButton_clicked()
{
    close();
}

void HelpMainWindow::on_pushButton_2_clicked()
{
    documents::open(this, softwareManualPath());
}

void HelpMainWindow::on_pushButton_3_clicked()
{
    documents::open(this, manualFolder());
}

void HelpMainWindow::on_pushButton_5_clicked()
{
    documents::open(this, manualFolder());
}

void HelpMainWindow::on_pushButton_6_clicked()
{
    documents::open(this, canopenManualPath());
}

void HelpMainWindow::on_pushButton_7_clicked()
{
    documents::open(this, manualFolder() + QStringLiteral("单轴简易版自定义CAN协议.pdf"));
}

void HelpMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (mainMainWindow)
        mainMainWindow->showSubWindow(0, this);
    else
        hide();
}
