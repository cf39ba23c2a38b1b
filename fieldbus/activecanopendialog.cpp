#include "fieldbus/activecanopendialog.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "ui_activecanopendialog.h"

ActiveCanopenDialog::ActiveCanopenDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::ActiveCanopenDialog)
{
    ui->setupUi(this);
    paraTableWindow = qobject_cast<MainWindow *>(parent);
    setWindowTitle(QStringLiteral("Active Canopen/EtherCAT application"));
    ui->textEdit->hide();
    ui->label_5->setText(QStringLiteral("Select the default working mode:"));
    ui->pushButton->setText(QStringLiteral("Active config"));
    hide();
    adjustSize();
    resize(600, 300);
}

ActiveCanopenDialog::~ActiveCanopenDialog()
{
    delete ui;
}

int ActiveCanopenDialog::modeNumber(int index)
{
    static const std::uint16_t modes[] = { 1, 3, 4, 6, 8, 9, 10 };
    return index >= 0 && index < 7 ? modes[index] : -1;
}

bool ActiveCanopenDialog::writeRunning() const
{
    return m_sequence && m_sequence->isRunning();
}

void ActiveCanopenDialog::on_pushButton_clicked()
{
    if (!paraTableWindow)
        return;
    // A second press while the four writes run starts nothing.
    if (writeRunning()) {
        dialogs::warning(this, QStringLiteral("Tips"),
            QStringLiteral("The configuration is still being written to the drive; "
                           "please wait until it is done."));
        return;
    }
    if (paraTableWindow->linkGate(this) != 0)
        return;
    const int mode = modeNumber(ui->comboBox_5->currentIndex());
    if (mode < 0)
        return;
    const QString value = paraTableWindow->formatHexPadded(QString::number(mode), 1);
    // Another family's table may lack the mode parameters: all that are
    // missing are named, and nothing is sent.
    QStringList missing;
    for (const char *address : { "1000", "5002", "5003" })
        if (!paraTableWindow->valueItem(QLatin1String(address)))
            missing << QLatin1String(address);
    if (!missing.isEmpty()) {
        dialogs::critical(nullptr, QStringLiteral("error"),
            QStringLiteral("The parameter table holds no parameter at %1; nothing was sent to "
                           "the drive.")
                .arg(missing.join(QStringLiteral(", "))));
        return;
    }

    auto *sequence = new WriteSequence(paraTableWindow, this);
    // Disabled under software control first, so the mode changes while the
    // drive stands; the fieldbus control source last.
    sequence->addWrite(QStringLiteral("1000"), QStringLiteral("1"));
    sequence->addWrite(QStringLiteral("5002"), value);
    sequence->addWrite(QStringLiteral("5003"), value);
    sequence->addWrite(QStringLiteral("1000"), QStringLiteral("3"));
    connect(sequence, &WriteSequence::finished, this, [sequence](bool allAcknowledged, int) {
        sequence->deleteLater();
        // A write that failed has shown its link error; the tip would claim
        // a configuration the drive does not hold.
        if (allAcknowledged)
            dialogs::information(nullptr, QStringLiteral("Tips"),
                QStringLiteral("When the writing is completed, you need to click \"EEPROM\" "
                               ",make the power on again still work."));
    });
    // start() refuses a value the table's row does not take, naming it, and
    // sends nothing then.
    if (!sequence->start()) {
        sequence->deleteLater();
        return;
    }
    m_sequence = sequence;
}
