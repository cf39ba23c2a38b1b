#pragma once

// The CANopen and EtherCAT mapping stories of ToolStories (see
// toolstories.h, which includes this file after its own stories).

#include "fieldbus/activecanopendialog.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "link/writequeue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>

namespace toolhelp
{

const QString WriteQuestion = QStringLiteral("Write the current configuration to the drive?");
const QString CacheNotice = QStringLiteral("Written to drive internal cache \nNeed to carry "
                                           "out\"SaveEEPROM\"")
    + QChar(0xFF01);

inline quint32 driveWord32(Scenario &s, const QString &address)
{
    const quint16 reg = quint16(address.toUInt(nullptr, 16));
    return quint32(s.sim().reg(reg)) | (quint32(s.sim().reg(quint16(reg + 1))) << 16);
}

// The registers of the eight PDOs' mapping parameters (1500-155F).
inline QMap<quint16, quint16> mappingRegisters(Scenario &s)
{
    QMap<quint16, quint16> out;
    for (quint16 reg = 0x1500; reg < 0x1560; ++reg)
        out.insert(reg, s.sim().reg(reg));
    return out;
}

// The mapping window opened from the CAN menu with a recommended preset
// chosen.
inline CanopenMappingMainWindow *openCanopenMapping(Scenario &s, int preset)
{
    s.shell()->can402MapAction->trigger();
    CanopenMappingMainWindow *w = s.hub()->canopenMappingWindow;
    if (!w->isVisible())
        return nullptr;
    w->findChild<QCheckBox *>("checkBox")->click(); // "recommended configuration"
    auto *presets = w->findChild<QComboBox *>("comboBox_33");
    if (!presets->isVisible())
        return nullptr;
    presets->setCurrentIndex(preset);
    return w;
}

// Every mapping parameter the window writes, in the drive, against what the
// window shows: entries as the object's mapping value ("Not configured" as
// 0), then the four settings.
inline QString firstPdoOffDrive(Scenario &s, CanopenMappingMainWindow *w)
{
    for (const bool tx : { false, true }) {
        for (int p = 0; p < 4; ++p) {
            const CanopenPdoControls c = (tx ? w->txPdos : w->rxPdos).value(p);
            const QMap<int, CanopenMappableObject> &objects = tx ? w->txObjects : w->rxObjects;
            const QString name = QStringLiteral("%1PDO%2").arg(tx ? "T" : "R").arg(p + 1);
            for (int e = 0; e < 4; ++e) {
                const CanopenPdoEntry entry = c.entries.value(e);
                const int index = entry.combo->currentIndex();
                const quint32 shown = objects.contains(index)
                    ? objects.value(index).valueText.toUInt(nullptr, 16)
                    : 0u;
                if (driveWord32(s, entry.address) != shown)
                    return QStringLiteral("%1 entry %2 (%3): drive %4, window %5")
                        .arg(name)
                        .arg(e + 1)
                        .arg(entry.address)
                        .arg(driveWord32(s, entry.address), 8, 16, QLatin1Char('0'))
                        .arg(shown, 8, 16, QLatin1Char('0'));
            }
            const QList<QPair<QString, QSpinBox *>> settings = { { c.eventTimeAddress,
                                                                     c.eventTimeSpin },
                { c.inhibitTimeAddress, c.inhibitTimeSpin },
                { c.transTypeAddress, c.transTypeSpin }, { c.pdoNumberAddress, c.pdoNumberSpin } };
            for (const auto &setting : settings) {
                const quint16 held = s.sim().reg(quint16(setting.first.toUInt(nullptr, 16)));
                if (held != setting.second->value())
                    return QStringLiteral("%1 %2: drive %3, window %4")
                        .arg(name, setting.first)
                        .arg(held)
                        .arg(setting.second->value());
            }
        }
    }
    return {};
}

// The EDS file as Python's configparser reads it: every DefaultValue that is
// a number, by section name ("1600sub1"), "$NODEID+" left out.
inline QJsonObject edsDefaults(const QString &path)
{
    static const char script[] = R"(
import configparser, json, sys
eds = configparser.RawConfigParser(strict=True, interpolation=None)
eds.optionxform = str
eds.read_string(open(sys.argv[1], 'rb').read().decode('ascii'))
out = {}
for name in eds.sections():
    text = eds[name].get('DefaultValue')
    if text is None:
        continue
    text = text.strip()
    if text.startswith('$NODEID+'):
        text = text[len('$NODEID+'):]
    try:
        out[name] = int(text, 0)
    except ValueError:
        pass
print(json.dumps(out))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { "-c", QString::fromUtf8(script), path });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace toolhelp

// The PP preset on the CANopen mapping window: a gap made in one PDO is
// refused by the rules for the write and for the EDS alike; mended, the
// mapping reaches the drive in full, and the EDS file generated from it
// describes what the drive now holds.
inline void ToolStories::canopenPresetWrittenAndEds()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    CanopenMappingMainWindow *w = toolhelp::openCanopenMapping(s, 1); // PP
    QVERIFY(w);
    QCOMPARE(s.noticeTexts(), QString());

    // The first PDO (receive ones first) with two objects or more loses its
    // second object: a gap.
    QComboBox *gapped = nullptr;
    QString expected;
    for (const bool tx : { false, true }) {
        for (int p = 0; p < 4 && !gapped; ++p) {
            const CanopenPdoControls c = (tx ? w->txPdos : w->rxPdos).value(p);
            if (c.pdoNumberSpin->value() < 2)
                continue;
            gapped = c.entries.value(1).combo;
            expected = QStringLiteral("%1Pdo%2 Discontinuity!\nParameters involved:PDONumber: %3")
                           .arg(tx ? "Tx" : "Rx")
                           .arg(p + 1)
                           .arg(c.pdoNumberSpin->value());
            gapped->setCurrentIndex(tx ? w->txNotConfiguredIndex : w->rxNotConfiguredIndex);
        }
        if (gapped)
            break;
    }
    QVERIFY2(gapped, "the preset maps no PDO with two objects");
    const QMap<quint16, quint16> mappingBefore = toolhelp::mappingRegisters(s);
    s.seam->clear();
    w->findChild<QPushButton *>("pushButton_2")->click(); // Write to driver
    w->findChild<QPushButton *>("pushButton")->click(); // Generate EDS
    QCOMPARE(s.noticeTexts(), expected + " | " + expected);
    QVERIFY(!w->writeRunning());
    QTest::qWait(200);
    QCOMPARE(toolhelp::mappingRegisters(s), mappingBefore);

    // Mended by taking the preset again.
    auto *presets = w->findChild<QComboBox *>("comboBox_33");
    presets->setCurrentIndex(2);
    presets->setCurrentIndex(1);
    s.seam->clear();
    s.seam->choiceAnswers << 0; // YES
    w->findChild<QPushButton *>("pushButton_2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 180000);
    QCOMPARE(s.noticeTexts(), toolhelp::WriteQuestion + " | " + toolhelp::CacheNotice);
    QCOMPARE(toolhelp::firstPdoOffDrive(s, w), QString());
    QCOMPARE(s.firstMismatch(), QString());

    // The EDS of the mapping, read back by an independent reader.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.eds"));
    s.seam->clear();
    s.seam->fileAnswers.enqueue(path);
    w->findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(s.noticeTexts(),
        QStringLiteral("(*.eds) | eds File generated successfully, path :\n") + path);
    const QJsonObject eds = toolhelp::edsDefaults(path);
    QVERIFY(!eds.isEmpty());
    for (const bool tx : { false, true }) {
        for (int p = 0; p < 4; ++p) {
            const CanopenPdoControls c = (tx ? w->txPdos : w->rxPdos).value(p);
            const QString comm = QString::number((tx ? 0x1800 : 0x1400) + p, 16).toUpper();
            const QString map = QString::number((tx ? 0x1A00 : 0x1600) + p, 16).toUpper();
            const auto held = [&s](const QString &address) {
                return double(s.sim().reg(quint16(address.toUInt(nullptr, 16))));
            };
            QCOMPARE(eds.value(map + "sub0").toDouble(), held(c.pdoNumberAddress));
            for (int e = 0; e < 4; ++e)
                QCOMPARE(eds.value(map + "sub" + QString::number(e + 1)).toDouble(),
                    double(toolhelp::driveWord32(s, c.entries.value(e).address)));
            QCOMPARE(eds.value(comm + "sub2").toDouble(), held(c.transTypeAddress));
            QCOMPARE(eds.value(comm + "sub3").toDouble(), held(c.inhibitTimeAddress));
            QCOMPARE(eds.value(comm + "sub5").toDouble(), held(c.eventTimeAddress));
        }
    }
}

// The cable is pulled after the ninth of the mapping's writes: the rest
// never go, nothing says the mapping is in the drive, every cell holds what
// the drive holds; a write while the link is down is refused.
inline void ToolStories::unplugDuringCanopenWrites()
{
    Scenario s(m_link, m_faultLoad);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    CanopenMappingMainWindow *w = toolhelp::openCanopenMapping(s, 3); // PT
    QVERIFY(w);
    const QMap<quint16, quint16> before = toolhelp::mappingRegisters(s);
    // The first nine writes: RPDO1's four objects and four settings, then
    // RPDO2's first object.
    QSet<quint16> sent;
    const CanopenPdoControls rpdo1 = w->rxPdos.value(0);
    for (int e = 0; e < 4; ++e)
        for (int half = 0; half < 2; ++half)
            sent << quint16(rpdo1.entries.value(e).address.toUInt(nullptr, 16) + half);
    for (const QString &a : { rpdo1.eventTimeAddress, rpdo1.inhibitTimeAddress,
             rpdo1.transTypeAddress, rpdo1.pdoNumberAddress })
        sent << quint16(a.toUInt(nullptr, 16));
    const quint16 ninth = quint16(w->rxPdos.value(1).entries.value(0).address.toUInt(nullptr, 16));
    sent << ninth << quint16(ninth + 1);
    int acknowledged = 0;
    QObject context;
    QObject::connect(
        hub->writeQueue, &SingleWriteQueue::writeFinished, &context, [&](int, bool ok) {
            if (ok && ++acknowledged == 9)
                unplug(s, true);
        });
    s.seam->clear();
    s.seam->choiceAnswers << 0; // YES
    w->findChild<QPushButton *>("pushButton_2")->click();
    QVERIFY2(QTest::qWaitFor([w] { return !w->writeRunning(); }, 180000),
        qPrintable(s.jobState()));
    QCOMPARE(acknowledged, 9);
    QVERIFY2(!s.noticeTexts().contains(toolhelp::CacheNotice), qPrintable(s.noticeTexts()));
    QVERIFY2(s.noticeTexts().contains(linkError()), qPrintable(s.noticeTexts()));
    QCOMPARE(firstSuccessNotice(s), QString());
    // Nothing after the ninth write reached the drive.
    const QMap<quint16, quint16> after = toolhelp::mappingRegisters(s);
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!sent.contains(it.key()))
            QVERIFY2(
                after.value(it.key()) == it.value(), qPrintable(QString::number(it.key(), 16)));
    // The tenth write (RPDO2's second object) met the pulled link: its cell
    // has no value until it is read back; every other cell holds the drive's.
    const QString tenth = w->rxPdos.value(1).entries.value(1).address;
    QVERIFY2(s.unknownCells().isEmpty() || s.unknownCells() == QStringList { tenth },
        qPrintable(s.unknownCells().join(' ')));
    QCOMPARE(s.firstKnownMismatch(), QString());

    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));
    s.seam->clear();
    s.seam->choiceAnswers << 0;
    w->findChild<QPushButton *>("pushButton_2")->click();
    QCOMPARE(s.noticeTexts(), toolhelp::WriteQuestion + " | " + toolhelp::AbnormalText);
    QVERIFY(!w->writeRunning());
    disableWhileDownGoesOutWhenBack(s);
}

// ---- EtherCAT ---------------------------------------------------------------------

namespace toolhelp
{

const QString EcatQuestion = QStringLiteral(
    "The driver has not detected whether the object parameters in PDO map exist or whether the "
    "rules are correct?\nUser manual detection is required.");
const QString EcatTip = QStringLiteral(
    "When the writing is completed, you need to click \"save after power off\" to power on "
    "again.");
const QString ActivationTip = QStringLiteral(
    "When the writing is completed, you need to click \"EEPROM\" ,make the power on again still "
    "work.");

// One receive and one transmit object assigned, each with two entries.
struct EcatSide {
    QString object; // "1602"
    QStringList entries;
};
const EcatSide EcatRx { QStringLiteral("1602"), { "60400010", "607A0020" } };
const EcatSide EcatTx { QStringLiteral("1A01"), { "60410010", "60640020" } };

inline EcatMapObject &ecatObject(ECAT_PAO_MAPMainWindow *w, bool tx, const QString &object)
{
    EcatPdoDirection &side = tx ? w->txSide : w->rxSide;
    return side.mapObjects[ecat::objectIndex(tx, object)];
}

// The side as the user sets it: one position, its object, the object's
// entries typed.
inline void setEcatSide(ECAT_PAO_MAPMainWindow *w, bool tx, const EcatSide &side)
{
    EcatPdoDirection &d = tx ? w->txSide : w->rxSide;
    d.assignedCountSpin->setValue(1);
    QComboBox *slot = d.slotCombos.value(0);
    slot->setCurrentIndex(slot->findText(side.object));
    EcatMapObject &o = ecatObject(w, tx, side.object);
    o.mapCountSpin->setValue(side.entries.size());
    for (int k = 0; k < side.entries.size(); ++k) {
        QLineEdit *edit = o.entryEdits.value(k);
        edit->clear();
        QTest::keyClicks(edit, side.entries[k]);
    }
}

// What the drive holds for one side against the side as set: count,
// position 1, the object's entry count and entries.
inline QString firstEcatOffDrive(
    Scenario &s, ECAT_PAO_MAPMainWindow *w, bool tx, const EcatSide &side)
{
    const EcatPdoDirection &d = tx ? w->txSide : w->rxSide;
    const auto held
        = [&s](const QString &a) { return s.sim().reg(quint16(a.toUInt(nullptr, 16))); };
    if (held(d.assignedCountAddress) != 1)
        return d.assignedCountAddress + " holds " + QString::number(held(d.assignedCountAddress));
    if (held(d.slotAddresses.value(0)) != side.object.toUInt(nullptr, 16))
        return d.slotAddresses.value(0) + " holds "
            + QString::number(held(d.slotAddresses.value(0)), 16);
    const EcatMapObject &o = ecatObject(w, tx, side.object);
    if (held(o.mapCountAddress) != side.entries.size())
        return o.mapCountAddress + " holds " + QString::number(held(o.mapCountAddress));
    for (int k = 0; k < side.entries.size(); ++k) {
        const QString a = o.entryAddresses.value(k);
        if (driveWord32(s, a) != side.entries[k].toUInt(nullptr, 16))
            return a + " holds " + QString::number(driveWord32(s, a), 16);
    }
    return {};
}

// The registers of the EtherCAT mapping parameters (3004-31E9).
inline QMap<quint16, quint16> ecatRegisters(Scenario &s)
{
    QMap<quint16, quint16> out;
    for (quint16 reg = 0x3004; reg <= 0x31E9; ++reg)
        out.insert(reg, s.sim().reg(reg));
    return out;
}

} // namespace toolhelp

// The EtherCAT family: an assignment with an empty position is refused and
// sends nothing; one receive and one transmit object with two entries each
// reach the drive through Config; the fieldbus application is activated
// with the cyclic synchronous position mode.
inline void ToolStories::ethercatMappingAndActivation()
{
    Scenario s(m_link, m_faultLoad, ScenarioFamily::EtherCat);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    MainMainWindow *shell = s.shell();
    QVERIFY(shell->ecat402MapAction->isVisible());
    shell->ecat402MapAction->trigger();
    ECAT_PAO_MAPMainWindow *w = hub->ecatMappingWindow;
    QVERIFY(w->isVisible());
    QCOMPARE(s.noticeTexts(), QString());

    // Two receive positions, the second left empty.
    toolhelp::setEcatSide(w, false, toolhelp::EcatRx);
    w->rxSide.assignedCountSpin->setValue(2);
    w->rxSide.slotCombos.value(1)->setCurrentIndex(w->rxSide.slotCombos.value(1)->findText(""));
    const QMap<quint16, quint16> before = toolhelp::ecatRegisters(s);
    s.seam->clear();
    w->findChild<QPushButton *>("pushButton_2")->click(); // Config
    QCOMPARE(s.noticeTexts(), QStringLiteral("Allocation object cannot be empty.\nNumber 2"));
    QVERIFY(!w->writeRunning());
    QTest::qWait(200);
    QCOMPARE(toolhelp::ecatRegisters(s), before);

    w->rxSide.assignedCountSpin->setValue(1);
    toolhelp::setEcatSide(w, true, toolhelp::EcatTx);
    s.seam->clear();
    s.seam->choiceAnswers << 0; // Write to drive
    w->findChild<QPushButton *>("pushButton_2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 180000);
    QCOMPARE(s.noticeTexts(), toolhelp::EcatQuestion + " | " + toolhelp::EcatTip);
    QCOMPARE(toolhelp::firstEcatOffDrive(s, w, false, toolhelp::EcatRx), QString());
    QCOMPARE(toolhelp::firstEcatOffDrive(s, w, true, toolhelp::EcatTx), QString());
    QCOMPARE(s.firstMismatch(), QString());

    // The application: CSP (8) after reset, the fieldbus as control source.
    shell->activeCanopenAction->trigger();
    ActiveCanopenDialog *activation = hub->activeCanopenDialog;
    QVERIFY(activation->isVisible());
    activation->findChild<QComboBox *>("comboBox_5")->setCurrentIndex(4);
    s.seam->clear();
    activation->findChild<QPushButton *>("pushButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!activation->writeRunning(), 30000);
    QCOMPARE(s.noticeTexts(), toolhelp::ActivationTip);
    QCOMPARE(s.sim().reg(0x5002), quint16(8));
    QCOMPARE(s.sim().reg(0x5003), quint16(8));
    QCOMPARE(s.sim().reg(0x1000), quint16(3));
    QTRY_COMPARE_WITH_TIMEOUT(
        toolhelp::firstCellOffDrive(s, { "5002", "5003", "1000" }), QString(), 5000);
}

// The cable is pulled after Config's first write: no tip, nothing after the
// write in flight reaches the drive, every cell holds the drive's value; a
// Config or an activation while the link is down is refused.
inline void ToolStories::unplugDuringEthercatConfig()
{
    Scenario s(m_link, m_faultLoad, ScenarioFamily::EtherCat);
    QVERIFY(startProgram(s));
    MainWindow *hub = s.hub();
    s.shell()->ecat402MapAction->trigger();
    ECAT_PAO_MAPMainWindow *w = hub->ecatMappingWindow;
    toolhelp::setEcatSide(w, false, toolhelp::EcatRx);
    toolhelp::setEcatSide(w, true, toolhelp::EcatTx);
    const QMap<quint16, quint16> before = toolhelp::ecatRegisters(s);
    bool pulled = false;
    QObject context;
    QObject::connect(
        hub->writeQueue, &SingleWriteQueue::writeFinished, &context, [&](int, bool ok) {
            if (ok && !pulled) {
                pulled = true;
                unplug(s, true);
            }
        });
    s.seam->clear();
    s.seam->choiceAnswers << 0;
    w->findChild<QPushButton *>("pushButton_2")->click();
    QVERIFY2(QTest::qWaitFor([w] { return !w->writeRunning(); }, 180000),
        qPrintable(s.jobState()));
    QVERIFY(pulled);
    QVERIFY2(!s.noticeTexts().contains(toolhelp::EcatTip), qPrintable(s.noticeTexts()));
    QVERIFY2(s.noticeTexts().contains(linkError()), qPrintable(s.noticeTexts()));
    QCOMPARE(firstSuccessNotice(s), QString());
    // The first write (the receive count) went; at most the one after it was
    // tried; nothing else changed.
    const QMap<quint16, quint16> after = toolhelp::ecatRegisters(s);
    int changed = 0;
    for (auto it = before.begin(); it != before.end(); ++it)
        changed += after.value(it.key()) != it.value();
    QVERIFY2(changed <= 1, qPrintable(QString::number(changed)));
    // The second write (position 1) met the pulled link: its cell has no
    // value until it is read back; every other cell holds the drive's.
    const QString second = w->rxSide.slotAddresses.value(0);
    QVERIFY2(s.unknownCells().isEmpty() || s.unknownCells() == QStringList { second },
        qPrintable(s.unknownCells().join(' ')));
    QCOMPARE(s.firstKnownMismatch(), QString());

    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));
    s.seam->clear();
    w->findChild<QPushButton *>("pushButton_2")->click();
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    s.seam->clear();
    s.shell()->activeCanopenAction->trigger();
    hub->activeCanopenDialog->findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(s.noticeTexts(), toolhelp::AbnormalText);
    QVERIFY(!hub->activeCanopenDialog->writeRunning());
    disableWhileDownGoesOutWhenBack(s);
}
