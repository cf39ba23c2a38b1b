#include "app/initloadparadialog.h"

#include "ui_initloadparadialog.h"

#include <QLayout>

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
    // The long English note wraps rather than widen the dialog past a
    // laptop screen at 150 %.
    ui->label_3->setWordWrap(true);
    ui->label_4->setWordWrap(true);
    adjustSize();
    // A dialog's size does not follow the height a wrapped label needs at
    // the width it got: ask for it, then fit again.
    // A few rounds settle width and height.
    for (int round = 0; round < 3; ++round) {
        layout()->activate();
        for (QLabel *note : { ui->label_3, ui->label_4 })
            note->setMinimumHeight(note->heightForWidth(note->width()));
        adjustSize();
    }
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
