#include "fieldbus/canopenmappingmainwindow.h"

#include "app/dialogseam.h"
#include "fieldbus/edsfile.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "ui_canopenmappingmainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace
{

const QString NotConfigured = QStringLiteral("Not configured");

// Reads a fragment whole; its line ends are normalised when the file is put
// together.
bool readFragment(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

int decimalOrZero(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok)
        return 0;
    return int(qBound<qlonglong>(INT_MIN, v, INT_MAX));
}

} // namespace

CanopenMappingMainWindow::CanopenMappingMainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::CanopenMappingMainWindow)
{
    ui->setupUi(this);
    paraTableWindow = qobject_cast<MainWindow *>(parent);
    resize(1150, 460);
    hide();
    dataFolder = QDir::currentPath() + QStringLiteral("/file/CAN402DB/") + QStringLiteral("xxxx");
    bindPdoWidgets();

    ui->comboBox_33->hide();
    ui->checkBox->setStyleSheet(QStringLiteral("color:rgb(61, 61, 255);"));
    ui->label_17->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    QLabel *const separators[]
        = { ui->label_18, ui->label_19, ui->label_20, ui->label_21, ui->label_22, ui->label_23 };
    const int ys[] = { 75, 105, 135, 215, 245, 275 };
    for (int i = 0; i < 6; ++i) {
        separators[i]->setStyleSheet(QStringLiteral("background-color:rgb(61, 61, 255);"));
        separators[i]->setGeometry(57, ys[i], 1060, 1);
        separators[i]->setText(QString());
    }
    setWindowTitle(QStringLiteral("CAN402 Mapping configuration"));
    ui->checkBox->setText(QStringLiteral("Recommended"));
    ui->checkBox->adjustSize();
    ui->comboBox_33->clear();
    ui->comboBox_33->addItems(
        { QStringLiteral("No choice"), QStringLiteral("PP Mode(1)"), QStringLiteral("PV Mode(3)"),
            QStringLiteral("PT Mode(4)"), QStringLiteral("CSP Mode(8)") });
    ui->comboBox_33->adjustSize();
    ui->pushButton_2->setText(QStringLiteral("Write to driver"));
    ui->pushButton->setText(QStringLiteral("Generate EDS file"));
    ui->pushButton_2->adjustSize();
    ui->pushButton->adjustSize();

    // The form places its controls by coordinates, without a layout: the
    // central widget needs their whole extent, so a small screen scrolls the
    // window's area instead of cutting controls off.
    QRect extent;
    for (QWidget *child : centralWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        extent |= child->geometry();
    centralWidget()->setMinimumSize(extent.right() + 10, extent.bottom() + 10);
}

CanopenMappingMainWindow::~CanopenMappingMainWindow()
{
    delete ui;
}

void CanopenMappingMainWindow::bindPdoWidgets()
{
    rxPdos.clear();
    txPdos.clear();
    struct Row {
        QComboBox *entries[4];
        QSpinBox *number, *trans, *inhibit, *event;
    };
    const Row rows[8] = {
        { { ui->comboBox, ui->comboBox_2, ui->comboBox_3, ui->comboBox_4 }, ui->spinBox,
            ui->spinBox_5, ui->spinBox_9, ui->spinBox_25 },
        { { ui->comboBox_5, ui->comboBox_6, ui->comboBox_8, ui->comboBox_7 }, ui->spinBox_2,
            ui->spinBox_6, ui->spinBox_10, ui->spinBox_26 },
        { { ui->comboBox_12, ui->comboBox_9, ui->comboBox_10, ui->comboBox_11 }, ui->spinBox_3,
            ui->spinBox_7, ui->spinBox_11, ui->spinBox_27 },
        { { ui->comboBox_16, ui->comboBox_13, ui->comboBox_14, ui->comboBox_15 }, ui->spinBox_4,
            ui->spinBox_8, ui->spinBox_12, ui->spinBox_28 },
        { { ui->comboBox_17, ui->comboBox_18, ui->comboBox_26, ui->comboBox_19 }, ui->spinBox_13,
            ui->spinBox_17, ui->spinBox_21, ui->spinBox_29 },
        { { ui->comboBox_25, ui->comboBox_22, ui->comboBox_24, ui->comboBox_23 }, ui->spinBox_14,
            ui->spinBox_18, ui->spinBox_22, ui->spinBox_30 },
        { { ui->comboBox_27, ui->comboBox_30, ui->comboBox_29, ui->comboBox_21 }, ui->spinBox_15,
            ui->spinBox_19, ui->spinBox_23, ui->spinBox_31 },
        { { ui->comboBox_20, ui->comboBox_28, ui->comboBox_31, ui->comboBox_32 }, ui->spinBox_16,
            ui->spinBox_20, ui->spinBox_24, ui->spinBox_32 },
    };
    for (int i = 0; i < 8; ++i) {
        CanopenPdoControls c;
        for (int e = 0; e < 4; ++e) {
            CanopenPdoEntry entry;
            entry.combo = rows[i].entries[e];
            c.entries.insert(e, entry);
        }
        c.pdoNumberSpin = rows[i].number;
        c.transTypeSpin = rows[i].trans;
        c.inhibitTimeSpin = rows[i].inhibit;
        c.eventTimeSpin = rows[i].event;
        (i < 4 ? rxPdos : txPdos).insert(i % 4, c);
    }
    for (const auto *pdos : { &rxPdos, &txPdos })
        for (const CanopenPdoControls &c : *pdos)
            for (const CanopenPdoEntry &e : c.entries)
                e.combo->clear();
    loadConfigWorkbook();
}

void CanopenMappingMainWindow::loadConfigWorkbook()
{
    rxObjects.clear();
    txObjects.clear();
    const QString path = dataFolder + QLatin1Char('/') + canopen::configFileName();
    CanopenConfig config;
    QString error;
    switch (canopen::readConfigWorkbook(path, &config, &error)) {
    case canopen::ConfigRead::Missing:
        dialogs::critical(nullptr, QStringLiteral("Error"), path + QStringLiteral("\nnot exit!"));
        return;
    case canopen::ConfigRead::Refused:
        // Nothing of a refused workbook is taken: the window works with the
        // table's values, as without a workbook.
        dialogs::critical(nullptr, QStringLiteral("Error"), error);
        return;
    case canopen::ConfigRead::Ok:
        break;
    }
    for (int i = 0; i < 4; ++i) {
        for (const bool tx : { false, true }) {
            const CanopenPdoAddresses &a = tx ? config.tx[i] : config.rx[i];
            CanopenPdoControls &c = (tx ? txPdos : rxPdos)[i];
            for (int e = 0; e < 4; ++e)
                c.entries[e].address = a.entries[e];
            c.transTypeAddress = a.transType;
            c.inhibitTimeAddress = a.inhibitTime;
            c.eventTimeAddress = a.eventTime;
            c.pdoNumberAddress = a.pdoNumber;
        }
    }
    rxNotConfiguredIndex = 0;
    txNotConfiguredIndex = 0;
    for (const bool tx : { false, true }) {
        const QVector<CanopenMappableObject> &list = tx ? config.txObjects : config.rxObjects;
        QMap<int, CanopenMappableObject> &objects = tx ? txObjects : rxObjects;
        QMap<QString, QString> &texts = tx ? txValueTexts : rxValueTexts;
        qint32 &count = tx ? txNotConfiguredIndex : rxNotConfiguredIndex;
        QMap<int, CanopenPdoControls> &pdos = tx ? txPdos : rxPdos;
        for (const CanopenMappableObject &o : list) {
            objects.insert(count, o);
            texts.insert(o.valueText, o.displayText);
            for (const CanopenPdoControls &c : pdos)
                for (const CanopenPdoEntry &e : c.entries)
                    e.combo->addItem(o.displayText);
            ++count;
        }
        for (const CanopenPdoControls &c : pdos)
            for (const CanopenPdoEntry &e : c.entries) {
                e.combo->addItem(NotConfigured);
                e.combo->setCurrentText(NotConfigured);
            }
    }
}

void CanopenMappingMainWindow::loadCanopenMapping()
{
    if (!paraTableWindow)
        return;
    // Addresses the table lacks (none at all without a workbook) leave their
    // control as it is.
    const auto tableValue = [this](const QString &address, QString *text) {
        const QStandardItem *item = paraTableWindow->valueItem(address);
        if (!item)
            return false;
        *text = item->text();
        return true;
    };
    const auto setSpin = [&](QSpinBox *spin, const QString &address) {
        QString text;
        if (tableValue(address, &text))
            spin->setValue(decimalOrZero(text));
    };
    for (const bool tx : { false, true }) {
        const QMap<QString, QString> &texts = tx ? txValueTexts : rxValueTexts;
        for (const CanopenPdoControls &c : tx ? txPdos : rxPdos) {
            for (const CanopenPdoEntry &e : c.entries) {
                QString text;
                // A value the lists do not hold keeps the entry's choice.
                if (!tableValue(e.address, &text) || !texts.contains(text))
                    continue;
                const int index = e.combo->findText(texts.value(text));
                if (index >= 0)
                    e.combo->setCurrentIndex(index);
            }
            setSpin(c.eventTimeSpin, c.eventTimeAddress);
            setSpin(c.inhibitTimeSpin, c.inhibitTimeAddress);
            setSpin(c.transTypeSpin, c.transTypeAddress);
            setSpin(c.pdoNumberSpin, c.pdoNumberAddress);
        }
    }
}

void CanopenMappingMainWindow::applyModePreset(int index)
{
    if (!canopen::presetKnown(index))
        return;
    if (index == 1)
        ui->label_17->setText(QStringLiteral(
            "If this mode is not familiar with application control, PDO is not recommended"));
    for (const bool tx : { false, true }) {
        const int notConfigured = tx ? txNotConfiguredIndex : rxNotConfiguredIndex;
        QMap<int, CanopenPdoControls> &pdos = tx ? txPdos : rxPdos;
        for (int p = 0; p < 4; ++p) {
            const canopen::PresetPdo preset = canopen::presetPdo(index, tx, p);
            const CanopenPdoControls &c = pdos[p];
            for (int e = 0; e < 4; ++e) {
                const int chosen = preset.entries[e];
                // An object the loaded list is too short for is left unconfigured.
                c.entries[e].combo->setCurrentIndex(
                    chosen >= 0 && chosen < notConfigured ? chosen : notConfigured);
            }
            c.pdoNumberSpin->setValue(preset.number);
            c.transTypeSpin->setValue(canopen::PresetTransType);
            c.eventTimeSpin->setValue(canopen::PresetEventTime);
            c.inhibitTimeSpin->setValue(canopen::presetInhibitTime(tx));
        }
    }
}

canopen::MappingState CanopenMappingMainWindow::mappingState() const
{
    canopen::MappingState s;
    for (const bool tx : { false, true }) {
        const QMap<int, CanopenPdoControls> &pdos = tx ? txPdos : rxPdos;
        for (int p = 0; p < 4; ++p) {
            const CanopenPdoControls c = pdos.value(p);
            canopen::PdoSetting &setting = tx ? s.tx[p] : s.rx[p];
            if (!c.pdoNumberSpin)
                continue;
            setting.number = c.pdoNumberSpin->value();
            setting.transType = c.transTypeSpin->value();
            setting.inhibitTime = c.inhibitTimeSpin->value();
            setting.eventTime = c.eventTimeSpin->value();
            for (int e = 0; e < 4; ++e)
                setting.entries[e] = c.entries.value(e).combo->currentIndex();
        }
    }
    s.rxObjects = rxObjects.values().toVector();
    s.txObjects = txObjects.values().toVector();
    s.rxNotConfigured = rxNotConfiguredIndex;
    s.txNotConfigured = txNotConfiguredIndex;
    return s;
}

int CanopenMappingMainWindow::checkCanopenPdoRules()
{
    const QString message = canopen::checkPdoRules(mappingState());
    if (message.isEmpty())
        return 0;
    dialogs::critical(nullptr, QStringLiteral("error"), message);
    return 1;
}

bool CanopenMappingMainWindow::writeRunning() const
{
    return m_sequence && m_sequence->isRunning();
}

void CanopenMappingMainWindow::on_pushButton_2_clicked()
{
    // A second press while the writes run starts nothing.
    if (writeRunning()) {
        dialogs::warning(this, QStringLiteral("Tips"),
            QStringLiteral("The mapping is still being written to the drive; "
                           "please wait until it is done."));
        return;
    }
    if (checkCanopenPdoRules() != 0)
        return;
    const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("Tips"),
        QStringLiteral("Write the current configuration to the drive?"),
        { QStringLiteral("YES"), QStringLiteral("NO") });
    if (answer != 0)
        return;
    writeCanopenMapping();
}

QList<QPair<QString, QString>> CanopenMappingMainWindow::mappingWrites(QString *missing) const
{
    QList<QPair<QString, QString>> writes;
    for (const bool tx : { false, true }) {
        const QMap<int, CanopenPdoControls> &pdos = tx ? txPdos : rxPdos;
        const int notConfigured = tx ? txNotConfiguredIndex : rxNotConfiguredIndex;
        const QMap<int, CanopenMappableObject> &objects = tx ? txObjects : rxObjects;
        const QString prefix = tx ? QStringLiteral("TxPdo") : QStringLiteral("RxPdo");
        for (int p = 0; p < 4; ++p) {
            const CanopenPdoControls c = pdos.value(p);
            const auto add
                = [&](const QString &address, const QString &value, const QString &what) {
                      if (address.isEmpty() && missing->isEmpty())
                          *missing = prefix + QString::number(p + 1) + QLatin1Char(' ') + what;
                      writes.append({ address, value });
                  };
            for (int e = 0; e < 4; ++e) {
                const CanopenPdoEntry entry = c.entries.value(e);
                const int index = entry.combo->currentIndex();
                QString value;
                if (index == notConfigured)
                    value = QStringLiteral("00000000");
                else if (objects.contains(index))
                    value = objects.value(index).valueText;
                else // no list loaded: the entry keeps the table's value
                    value = paraTableWindow->valueText(entry.address);
                add(entry.address, value, QStringLiteral("entry %1").arg(e + 1));
            }
            add(c.eventTimeAddress, QString::number(c.eventTimeSpin->value()),
                QStringLiteral("EventTime"));
            add(c.inhibitTimeAddress, QString::number(c.inhibitTimeSpin->value()),
                QStringLiteral("InhibitTime"));
            add(c.transTypeAddress, QString::number(c.transTypeSpin->value()),
                QStringLiteral("TransType"));
            add(c.pdoNumberAddress, QString::number(c.pdoNumberSpin->value()),
                QStringLiteral("PDONumber"));
        }
    }
    return writes;
}

int CanopenMappingMainWindow::writeCanopenMapping()
{
    if (!paraTableWindow || writeRunning())
        return 1;
    if (paraTableWindow->linkGate(this) != 0)
        return 1;
    QString missing;
    const QList<QPair<QString, QString>> writes = mappingWrites(&missing);
    if (!missing.isEmpty()) {
        dialogs::critical(nullptr, QStringLiteral("error"),
            QStringLiteral("The configuration workbook names no parameter for %1; "
                           "nothing was sent to the drive.")
                .arg(missing));
        return 1;
    }
    auto *sequence = new WriteSequence(paraTableWindow, this);
    for (const auto &w : writes)
        sequence->addWrite(w.first, w.second);
    connect(sequence, &WriteSequence::finished, this, [this, sequence](bool allAcknowledged, int) {
        sequence->deleteLater();
        // A write that failed has shown its link error; the values are in the
        // drive's RAM only when every one of them was acknowledged.
        if (allAcknowledged && paraTableWindow)
            paraTableWindow->reportToUser(1, 0, QStringLiteral("Tips"),
                QStringLiteral("Written to drive internal cache \nNeed to carry out\"SaveEEPROM\"")
                    + QChar(0xFF01));
    });
    // start() names a parameter the table lacks, or a value its type
    // refuses, and sends nothing then.
    if (!sequence->start()) {
        sequence->deleteLater();
        return 1;
    }
    m_sequence = sequence;
    return 0;
}

void CanopenMappingMainWindow::on_pushButton_clicked()
{
    if (checkCanopenPdoRules() == 0)
        generateEdsFile();
}

QString CanopenMappingMainWindow::buildEdsHeader() const
{
    return eds::buildEdsHeader(eds::now());
}

QByteArray CanopenMappingMainWindow::buildPdoObjects() const
{
    return eds::buildPdoObjects(mappingState());
}

void CanopenMappingMainWindow::generateEdsFile()
{
    const QString header = buildEdsHeader();
    QByteArray a, b, d;
    if (!readFragment(dataFolder + QStringLiteral("/Can402_A.dbc"), &a)) {
        dialogs::critical(
            nullptr, QStringLiteral("error"), QStringLiteral("File read failed,Can402_A.dbc"));
        return;
    }
    if (!readFragment(dataFolder + QStringLiteral("/Can402_B.dbc"), &b)) {
        dialogs::critical(
            nullptr, QStringLiteral("错误"), QStringLiteral("文件读取失败，Can402_B.dbc"));
        return;
    }
    const QByteArray objects = buildPdoObjects();
    if (!readFragment(dataFolder + QStringLiteral("/Can402_D.dbc"), &d)) {
        dialogs::critical(
            nullptr, QStringLiteral("错误"), QStringLiteral("文件读取失败，Can402_D.dbc"));
        return;
    }
    const QByteArray content = eds::assemble(header, a, b, objects, d);
    const QString path = dialogs::saveFileName(
        this, QStringLiteral("Save file"), QString(), QStringLiteral("(*.eds)"));
    if (path.isEmpty())
        return;
    // Written beside the target and renamed into place, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    const bool written
        = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (!written) {
        file.cancelWriting();
        dialogs::critical(nullptr, QStringLiteral("error"),
            QStringLiteral("eds File generation failed, error number 1333"));
        return;
    }
    dialogs::information(nullptr, QStringLiteral("information"),
        QStringLiteral("eds File generated successfully, path :\n") + path);
}

void CanopenMappingMainWindow::on_checkBox_clicked(bool checked)
{
    ui->comboBox_33->setVisible(checked);
    ui->label_17->setVisible(checked);
}

void CanopenMappingMainWindow::on_comboBox_33_currentIndexChanged(int index)
{
    ui->label_17->clear();
    applyModePreset(index);
}

void CanopenMappingMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (paraTableWindow)
        paraTableWindow->setToolWindowShown(0, this);
}
