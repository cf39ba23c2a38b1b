#include "app/versioninfordialog.h"

#include "app/drivemodels.h"
#include "app/windowfit.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItem>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

void Ui_VersionInforDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VersionInforDialog"));
    dialog->resize(641, 434);
    horizontalLayout = new QHBoxLayout(dialog);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    verticalLayout_2 = new QVBoxLayout(groupBox);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    label_2 = new QLabel(groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    QFont font;
    font.setPointSize(11);
    font.setUnderline(true);
    label_2->setFont(font);
    verticalLayout->addWidget(label_2);
    textEdit = new QTextEdit(groupBox);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setReadOnly(true);
    verticalLayout->addWidget(textEdit);
    verticalLayout_2->addLayout(verticalLayout);
    horizontalLayout->addWidget(groupBox);

    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_VersionInforDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("VersionInforDialog", "Dialog"));
    groupBox->setTitle(QCoreApplication::translate("VersionInforDialog", "当前驱动器型号"));
    label_2->setText(QCoreApplication::translate("VersionInforDialog", "未检测"));
}

namespace
{

// The value text of a register's row, empty when the table lacks it.
QString cellText(const MainWindow *hub, const char *address)
{
    const QStandardItem *item = hub->valueItem(QLatin1String(address));
    return item ? item->text() : QString();
}

// The register value kept beside the cell's text: the display text may be
// decimal or hexadecimal by the row's type and mark, the number is not.
quint32 cellNumber(const MainWindow *hub, const char *address)
{
    const QString key = QLatin1String(address);
    return paramcells::rowRegisterValue(hub->modelOf(key), hub->rowOf(key)).value_or(0);
}

} // namespace

VersionInforDialog::VersionInforDialog(QWidget *parent)
    : QDialog(parent), paraTableWindow(qobject_cast<MainWindow *>(parent)),
      ui(new Ui_VersionInforDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Version information"));
    ui->groupBox->setTitle(QStringLiteral("Current drive model"));
    ui->groupBox->hide();
    // Room for the description's lines without wrapping each one; the text
    // box grows with the dialog.
    setMinimumSize(600, 300);
    hide();
}

void VersionInforDialog::fitToText()
{
    // Measured on a copy: the box's own document follows the width the box
    // was laid out at, which a dialog just built has not been yet.
    const std::unique_ptr<QTextDocument> doc(ui->textEdit->document()->clone());
    doc->setDefaultFont(ui->textEdit->font());
    doc->setTextWidth(-1); // each paragraph on one line
    const QSize text = doc->size().toSize();
    // The box's own frame around its text.
    const int border = 2 * ui->textEdit->frameWidth();
    const QSize frame(border, border);
    // What the dialog needs around the text box: its layouts and the label.
    const QSize around = sizeHint() - ui->textEdit->sizeHint();
    const QRect screen = windowfit::availableArea(this);
    const QSize wanted = (text + frame + around + QSize(8, 8))
                             .expandedTo(minimumSize())
                             .boundedTo(screen.size() - QSize(8, 40));
    resize(wanted);
}

VersionInforDialog::~VersionInforDialog()
{
    delete ui;
}

void VersionInforDialog::showDriveVersion(QString *text)
{
    if (!paraTableWindow || !text)
        return;
    MainWindow *hub = paraTableWindow;
    const DriveModel *model = findDriveModel(cellNumber(hub, "133E"));
    if (!model) {
        hub->driveModelText = QStringLiteral("Identification error");
        ui->groupBox->hide();
        return;
    }
    ui->groupBox->show();
    ui->label_2->setTextFormat(Qt::PlainText);
    ui->label_2->setText(model->name);
    hub->driveModelText = model->name;

    DriveIdentity identity;
    identity.versionNumber = cellText(hub, "1338");
    identity.versionDate = cellText(hub, "133C");
    identity.factoryNumber = cellNumber(hub, "1334");
    identity.manufactureDate = cellText(hub, "133A");
    identity.productEncoding = cellText(hub, "1336");
    identity.encodingDate = cellText(hub, "1340");
    *text = driveVersionText(*model, identity);
    // The identity block comes round with every poll cycle and hardly ever
    // changes: the text is laid out again, and the dialog fitted, only when
    // it did.
    if (*text == m_shownVersionText)
        return;
    m_shownVersionText = *text;
    // Texts read from the drive, shown as they are.
    ui->textEdit->setPlainText(*text);
    // An open dialog keeps the size the user gave it; a hidden one is fitted
    // to its text: every line whole, as far as the screen allows.
    if (!isVisible())
        fitToText();
}
