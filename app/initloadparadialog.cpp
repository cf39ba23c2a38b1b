#include "app/initloadparadialog.h"

#include "ui_initloadparadialog.h"

InitLoadParaDialog::InitLoadParaDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::InitLoadParaDialog)
{
    ui->setupUi(this);
    loadType = StandardBusType;
    ui->label->hide();
    ui->label_2->hide();
    ui->pushButton->setText(QStringLiteral("Ok"));
    ui->comboBox->clear();
    ui->comboBox->addItems(
        { QStringLiteral("Standard Bus Type"), QStringLiteral("Standard Traditional Type"),
            QStringLiteral("EtherCAT Bus Type"), QStringLiteral("Internal drive servo") });
    setWindowTitle(QStringLiteral("Load Type Parameters"));
    adjustSize();
    setWindowIcon(QIcon(QStringLiteral("://images1/123.png")));
}

InitLoadParaDialog::~InitLoadParaDialog()
{
    delete ui;
}

void InitLoadParaDialog::on_pushButton_clicked()
{
    const int index = ui->comboBox->currentIndex();
    if (index < StandardBusType || index > InternalDriveServo)
        return;
    loadType = index;
    // Hiding ends exec().
    hide();
}
