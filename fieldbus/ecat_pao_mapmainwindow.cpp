#include "fieldbus/ecat_pao_mapmainwindow.h"

#include "app/dialogseam.h"
#include "fieldbus/ecatmappingform.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "wizard/wizardmainwindow.h"

#include <QCloseEvent>
#include <QRegularExpressionValidator>
#include <QStandardItem>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// A box names at most this many addresses, then how many more there are.
constexpr int NamedAddresses = 10;

QString addressList(const QStringList &addresses)
{
    QString text = addresses.mid(0, NamedAddresses).join(QStringLiteral(", "));
    if (addresses.size() > NamedAddresses)
        text += QStringLiteral(" and %1 more").arg(addresses.size() - NamedAddresses);
    return text;
}

} // namespace

ECAT_PAO_MAPMainWindow::ECAT_PAO_MAPMainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::ECAT_PAO_MAPMainWindow)
{
    ui->setupUi(this);
    paraTableWindow = qobject_cast<MainWindow *>(parent);
    buildEcatAddressTable();
    ui->tabWidget->setCurrentIndex(0);
    ui->tabWidget_2->setCurrentIndex(0);
    // The form places its layout on a fixed-size container; held in a
    // layout of the central widget both group boxes fill and follow the
    // window.
    auto *fill = new QVBoxLayout(ui->centralwidget);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(ui->layoutWidget);
    // The recommended configuration is not offered.
    ui->checkBox->hide();
    ui->comboBox_17->hide();
    adjustSize();
    ui->checkBox->setText(QStringLiteral("Use recommended configuration"));
    ui->pushButton->setText(QStringLiteral("Detection rules"));
    ui->pushButton_2->setText(QStringLiteral("Config"));
    setWindowTitle(QStringLiteral("EtherCAT PDO Map Config"));
}

ECAT_PAO_MAPMainWindow::~ECAT_PAO_MAPMainWindow()
{
    delete ui;
}

void ECAT_PAO_MAPMainWindow::buildEcatAddressTable()
{
    for (const bool tx : { false, true }) {
        EcatPdoDirection &side = tx ? txSide : rxSide;
        side = EcatPdoDirection();
        side.assignedCountSpin = findChild<QSpinBox *>(tx ? "spinBox_2" : "spinBox");
        side.assignedCountAddress = ecat::assignedCountAddress(tx);
        const QList<QComboBox *> combos = ui->positionCombos(tx);
        const int firstLabel = tx ? 107 : 2;
        for (int p = 0; p < ecat::Positions; ++p) {
            side.slotCombos.insert(p, combos.at(p));
            side.slotLabels.insert(
                p, findChild<QLabel *>(QStringLiteral("label_%1").arg(firstLabel + p)));
            side.slotAddresses.insert(p, ecat::positionAddress(tx, p));
        }
        // The form numbers its widgets per object: entry-count spin box
        // 3 + n (11 + n), entries from line edit 9 + 12n (113 + 12n).
        for (int n = 0; n < ecat::Objects; ++n) {
            EcatMapObject object;
            object.mapCountSpin
                = findChild<QSpinBox *>(QStringLiteral("spinBox_%1").arg((tx ? 11 : 3) + n));
            object.mapCountAddress = ecat::mapCountAddress(tx, n);
            for (int k = 0; k < ecat::Entries; ++k) {
                object.entryEdits.insert(k,
                    findChild<QLineEdit *>(
                        QStringLiteral("lineEdit_%1").arg((tx ? 113 : 9) + 12 * n + k)));
                object.entryAddresses.insert(k, ecat::entryAddress(tx, n, k));
            }
            side.mapObjects.insert(n, object);
        }
    }
    for (int n = 0; n < ecat::Objects; ++n)
        for (int k = 0; k < ecat::Entries; ++k) {
            setHexValidator(txSide.mapObjects[n].entryEdits.value(k));
            setHexValidator(rxSide.mapObjects[n].entryEdits.value(k));
        }
    // A count the user sets is no longer one the table could not give.
    for (const EcatPdoDirection *side : { &rxSide, &txSide }) {
        QList<QSpinBox *> spins { side->assignedCountSpin };
        for (const EcatMapObject &o : side->mapObjects)
            spins << o.mapCountSpin;
        for (QSpinBox *spin : spins)
            connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, spin] { m_unreadCounts.remove(spin); });
    }
}

void ECAT_PAO_MAPMainWindow::setHexValidator(QLineEdit *edit)
{
    // Up to eight hex digits of either case: one 32-bit entry. Only typing
    // is filtered; texts the table gives are shown as they are.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,8}")), edit));
}

void ECAT_PAO_MAPMainWindow::loadEcatMapping()
{
    if (!paraTableWindow)
        return;
    // Looked up without inserting; an address the table lacks (another
    // family's workbook) leaves its field as it is.
    const auto tableText = [this](const QString &address, QString *text) {
        const QStandardItem *item = paraTableWindow->valueItem(address);
        if (!item)
            return false;
        *text = item->data(Qt::DisplayRole).toString();
        return true;
    };
    const auto loadCount = [&](QSpinBox *spin, const QString &address) {
        QString text;
        if (!tableText(address, &text))
            return;
        bool isNumber = false;
        spin->setValue(ecat::countFromText(text, &isNumber));
        if (isNumber)
            m_unreadCounts.remove(spin);
        else
            m_unreadCounts.insert(spin, address);
    };
    loadCount(txSide.assignedCountSpin, txSide.assignedCountAddress);
    loadCount(rxSide.assignedCountSpin, rxSide.assignedCountAddress);
    for (int p = 0; p < ecat::Positions; ++p)
        for (const EcatPdoDirection *side : { &txSide, &rxSide }) {
            QString text;
            if (!tableText(side->slotAddresses.value(p), &text))
                continue;
            // Exact match only; a text no item carries keeps the selection.
            QComboBox *combo = side->slotCombos.value(p);
            const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                combo->setCurrentIndex(index);
        }
    for (int n = 0; n < ecat::Objects; ++n) {
        loadCount(txSide.mapObjects[n].mapCountSpin, txSide.mapObjects[n].mapCountAddress);
        loadCount(rxSide.mapObjects[n].mapCountSpin, rxSide.mapObjects[n].mapCountAddress);
        for (int k = 0; k < ecat::Entries; ++k)
            for (const EcatPdoDirection *side : { &txSide, &rxSide }) {
                const EcatMapObject &o = side->mapObjects[n];
                QString text;
                if (tableText(o.entryAddresses.value(k), &text))
                    o.entryEdits.value(k)->setText(text);
            }
    }
}

void ECAT_PAO_MAPMainWindow::writePara(const QString &address, const QString &value)
{
    if (paraTableWindow && paraTableWindow->wizardWindow)
        paraTableWindow->wizardWindow->writeParaByAddress(address, value);
}

ecat::SideState ECAT_PAO_MAPMainWindow::sideState(bool tx) const
{
    const EcatPdoDirection &side = tx ? txSide : rxSide;
    const QTabWidget *tabs = tx ? ui->tabWidget_2 : ui->tabWidget;
    ecat::SideState s;
    s.assigned = side.assignedCountSpin->value();
    for (int p = 0; p < ecat::Positions; ++p) {
        s.positions[p] = side.slotCombos.value(p)->currentText();
        s.positionLabels[p] = side.slotLabels.value(p)->text();
    }
    for (int n = 0; n < ecat::Objects; ++n) {
        const EcatMapObject &o = side.mapObjects[n];
        s.mapCounts[n] = o.mapCountSpin->value();
        for (int k = 0; k < ecat::Entries; ++k)
            s.entries[n][k] = o.entryEdits.value(k)->text();
        s.tabTexts[n] = tabs->tabText(n);
    }
    return s;
}

int ECAT_PAO_MAPMainWindow::checkEcatPdoRules()
{
    const ecat::RuleFailure failure = ecat::checkPdoRules(sideState(false), sideState(true));
    if (!failure.failed())
        return 0;
    // The offending entries come on screen before the box.
    if (failure.tab >= 0)
        (failure.tx ? ui->tabWidget_2 : ui->tabWidget)->setCurrentIndex(failure.tab);
    dialogs::critical(nullptr, QStringLiteral("error"), failure.message);
    return 1;
}

void ECAT_PAO_MAPMainWindow::on_pushButton_clicked()
{
    if (checkEcatPdoRules() != 0)
        return;
    dialogs::information(nullptr, QStringLiteral("Tips"),
        QStringLiteral("Detection completed, PDO configuration in line with the rules! \n"
                       "However, the mapped object rules are not checked,\n"
                       "Users are required to follow the Application Manual (if the mapping is "
                       "wrong, \neven if it is written into the drive, it will not take effect)"));
}

QVector<ecat::Write> ECAT_PAO_MAPMainWindow::pendingWrites() const
{
    return ecat::mappingWrites(sideState(false), sideState(true));
}

QStringList ECAT_PAO_MAPMainWindow::missingAddresses(const QVector<ecat::Write> &writes) const
{
    QStringList missing;
    for (const ecat::Write &w : writes)
        if (!paraTableWindow->valueItem(w.address) && !missing.contains(w.address))
            missing << w.address;
    return missing;
}

QStringList ECAT_PAO_MAPMainWindow::unreadCounts(const QVector<ecat::Write> &writes) const
{
    QStringList unread;
    for (auto it = m_unreadCounts.cbegin(); it != m_unreadCounts.cend(); ++it) {
        const bool written = std::any_of(writes.cbegin(), writes.cend(),
            [&it](const ecat::Write &w) { return w.address == it.value(); });
        if (written)
            unread << it.value();
    }
    unread.sort();
    return unread;
}

bool ECAT_PAO_MAPMainWindow::confirmUnreadCounts(const QVector<ecat::Write> &writes)
{
    const QStringList unread = unreadCounts(writes);
    if (unread.isEmpty())
        return true;
    // 0 stands in for a text that was not a number; sent unasked it would
    // empty the drive's assignment or mapping.
    const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("Tips"),
        QStringLiteral("The parameter table holds no number at %1; the window shows 0 there.\n"
                       "Write 0 to the drive?")
            .arg(addressList(unread)),
        { QStringLiteral("Write 0"), QStringLiteral("return") });
    return answer == 0;
}

bool ECAT_PAO_MAPMainWindow::writeRunning() const
{
    return m_sequence && m_sequence->isRunning();
}

void ECAT_PAO_MAPMainWindow::on_pushButton_2_clicked()
{
    // A second press while the writes run starts nothing.
    if (writeRunning()) {
        dialogs::warning(this, QStringLiteral("Tips"),
            QStringLiteral("The mapping is still being written to the drive; "
                           "please wait until it is done."));
        return;
    }
    if (checkEcatPdoRules() != 0)
        return;
    if (!paraTableWindow || paraTableWindow->linkGate(this) != 0)
        return;
    const QVector<ecat::Write> writes = pendingWrites();
    // Asked only about what can be written.
    const QStringList missing = missingAddresses(writes);
    if (!missing.isEmpty()) {
        dialogs::critical(nullptr, QStringLiteral("error"),
            QStringLiteral("The parameter table holds no parameter at %1; nothing was sent to "
                           "the drive.")
                .arg(addressList(missing)));
        return;
    }
    if (!confirmUnreadCounts(writes))
        return;
    const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("Tips"),
        QStringLiteral("The driver has not detected whether the object parameters in PDO map "
                       "exist or whether the rules are correct?\nUser manual detection is "
                       "required."),
        { QStringLiteral("Write to drive"), QStringLiteral("return") });
    if (answer != 0)
        return;
    writeEcatMapping();
}

void ECAT_PAO_MAPMainWindow::writeEcatMapping()
{
    if (!paraTableWindow || writeRunning())
        return;
    auto *sequence = new WriteSequence(paraTableWindow, this);
    for (const ecat::Write &w : pendingWrites())
        sequence->addWrite(w.address, w.value);
    connect(sequence, &WriteSequence::finished, this, [sequence](bool allAcknowledged, int) {
        sequence->deleteLater();
        // A write that failed has shown its link error; the drive then does
        // not hold the mapping the tip speaks of.
        if (allAcknowledged)
            dialogs::information(nullptr, QStringLiteral("Tips"),
                QStringLiteral("When the writing is completed, you need to click \"save after "
                               "power off\" to power on again."));
    });
    // start() refuses an address the table lacks or a value its type does
    // not take (an entry the table gave that is not hex), naming it, and
    // sends nothing then.
    if (!sequence->start()) {
        sequence->deleteLater();
        return;
    }
    m_sequence = sequence;
}

void ECAT_PAO_MAPMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (paraTableWindow)
        paraTableWindow->setToolWindowShown(0, this);
}
