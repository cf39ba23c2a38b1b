#pragma once

// The CANopen mapping stories of ToolStories (see toolstories.h, which
// includes this file after its own stories).

#include "fieldbus/canopenmappingmainwindow.h"
#include "link/writequeue.h"

#include <QCheckBox>
#include <QComboBox>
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
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 60000);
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
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 60000);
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
    QCOMPARE(s.firstMismatch(), QString());

    QVERIFY(s.waitForStatus(QStringLiteral("Communication Error"), 30000));
    s.seam->clear();
    s.seam->choiceAnswers << 0;
    w->findChild<QPushButton *>("pushButton_2")->click();
    QCOMPARE(s.noticeTexts(), toolhelp::WriteQuestion + " | " + toolhelp::AbnormalText);
    QVERIFY(!w->writeRunning());
    disableWhileDownGoesOutWhenBack(s);
}
