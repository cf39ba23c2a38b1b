#include "app/firstusetip1dialog.h"

#include "table/datafiles.h"

#include "app/dialogseam.h"
#include "app/documents.h"
#include "seam/settings.h"

#include "ui_firstusetip1dialog.h"

#include <QDir>

namespace
{

const QString DontPromptAgain = QStringLiteral("12345678");

} // namespace

FirstUseTipState firstUseTipState(const QString &stored)
{
    if (stored == QLatin1String("error"))
        return { true, false, true };
    if (stored == DontPromptAgain)
        return { false, true, false };
    return { true, false, false };
}

QString usbDriverSetupNotice()
{
    return QStringLiteral(
        "On Linux no USB driver needs to be installed: the program reaches the drive "
        "through libusb.\nIt only needs access to the drive's USB device (vendor 0x1898, "
        "product 0x1000).\nThe README (\"USB access on Linux\") gives the udev rule that "
        "grants this access.");
}

FirstUseTip1Dialog::FirstUseTip1Dialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::FirstUseTip1Dialog)
{
    ui->setupUi(this);
    ui->label->hide();
    ui->checkBox->setText(QStringLiteral("Don't prompt again"));
    ui->pushButton->setText(QStringLiteral("Open installation instructions and drivers"));

    const FirstUseTipState state = firstUseTipState(settings::read(settings::FirstUseTip));
    if (state.writeDefault)
        settings::write(settings::FirstUseTip, QStringLiteral("0"));
    showTip = state.showTip;
    ui->checkBox->setChecked(state.ticked);

    // Enter closes the tip; it must not open the installation instructions.
    ui->pushButton->setAutoDefault(false);
    ui->pushButton->setDefault(false);
    ui->pushButton_2->setDefault(true);

    setWindowTitle(QStringLiteral("Tips 1"));
    adjustSize();
    hide();
}

FirstUseTip1Dialog::~FirstUseTip1Dialog()
{
    delete ui;
}

void FirstUseTip1Dialog::showFirstUseTip()
{
    // Once a run: a second link opened later (the way back from USB, a new
    // choice) is no first use.
    if (showTip && !tipShown) {
        tipShown = true;
        show();
    }
}

QString FirstUseTip1Dialog::guidePath()
{
    const QString name = QStringLiteral("KELVO MOTOR-Upper Computer Commissioning Guidance.pdf");
    // Beside the data folder of the working directory or of the program; the
    // working directory's path (for the message) when it is in neither.
    const QString found = datafiles::locateBeside(name);
    return found.isEmpty() ? QDir::currentPath() + QLatin1Char('/') + name : found;
}

void FirstUseTip1Dialog::on_pushButton_clicked()
{
    const QString path = guidePath();
    const documents::OpenResult result = documents::open(path);
    // No installer is started: a program taken from the working directory
    // would run whatever lies there, and Linux needs none.
    QString text = usbDriverSetupNotice();
    if (result != documents::OpenResult::Opened)
        text = documents::failureText(path, result) + QStringLiteral("\n\n") + text;
    dialogs::information(this, QStringLiteral("Tips 1"), text);
}

void FirstUseTip1Dialog::on_checkBox_clicked(bool checked)
{
    settings::write(settings::FirstUseTip, checked ? DontPromptAgain : QStringLiteral("0"));
}

void FirstUseTip1Dialog::on_pushButton_2_clicked()
{
    hide();
}
