// The set-value description parser: bit ranges of line 0 and of the "&" and
// "#" blocks, main entries up to an empty line, block entries up to "$$$" or
// an empty line, lines too short for the positions read, and the record set
// with its address views beyond 100 records.

#include "table/valuedescriptions.h"

#include <QtTest>

using Entries = QMap<QString, QString>;
// The alias is needed because the macro would split QMap<QString, QString> at its comma into two
// arguments. The declaration lets the map type be used as a test data column.
Q_DECLARE_METATYPE(Entries)

class tst_ValueDescriptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void recordFields();
    void setGrowsAndKeepsViews();
};

// Bit digits are read at fixed positions. In *Bit0~Bit3 the character at index 4 is 0, the one at
// 5 is the tilde and the one at 9 is 3, which gives 03.
void tst_ValueDescriptions::parse_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("starBits");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("amp");
    QTest::addColumn<QString>("ampBits");
    QTest::addColumn<Entries>("ampEntries");
    QTest::addColumn<bool>("hash");
    QTest::addColumn<QString>("hashBits");
    QTest::addColumn<Entries>("hashEntries");

    QTest::newRow("lone star, two entries")
        << "*\n0:Off\n1:On"
        << "" << Entries { { "0", "0:Off" }, { "1", "1:On" } } << false << "" << Entries {} << false
        << "" << Entries {};
    QTest::newRow("bit range 0~3") << "*Bit0~Bit3\n0:a"
                                   << "03" << Entries { { "0", "0:a" } } << false << ""
                                   << Entries {} << false << "" << Entries {};
    // Without a tilde at index 5 the second digit is not looked for, although a 7 stands at index
    // 9.
    QTest::newRow("no tilde at 5 keeps a only")
        << "*Bit5-Bit7"
        << "5" << Entries {} << false << "" << Entries {} << false << "" << Entries {};
    // The second colon belongs to the text. A line without a colon is its own key, as the 3 shows.
    QTest::newRow("key is text before first colon, whole line kept")
        << "*\n10: run: fast\n3"
        << "" << Entries { { "10", "10: run: fast" }, { "3", "3" } } << false << "" << Entries {}
        << false << "" << Entries {};
    QTest::newRow("empty line ends the main entries")
        << "*\n0:a\n\n1:b"
        << "" << Entries { { "0", "0:a" } } << false << "" << Entries {} << false << ""
        << Entries {};
    // Block entries are keyed by their first character, not by the text before a colon, so 0 low
    // gets the key 0.
    QTest::newRow("amp block ended by $$$")
        << "*Bit0~Bit3\n0:x\n\n&Bit4~Bit7\n0 low\n1 high\n$$$\n2 not an entry"
        << "03" << Entries { { "0", "0:x" } } << true << "47"
        << Entries { { "0", "0 low" }, { "1", "1 high" } } << false << "" << Entries {};
    QTest::newRow("hash block ended by an empty line")
        << "*\n0:Position loop\n7:Angle\n\n#Bit4~Bit4\n0: CCW\n1: CW\n\n2: later"
        << "" << Entries { { "0", "0:Position loop" }, { "7", "7:Angle" } } << false << ""
        << Entries {} << true << "44" << Entries { { "0", "0: CCW" }, { "1", "1: CW" } };
    // No empty line precedes the & line, yet it is not taken as a main entry. The # block has no
    // end mark and simply ends with the cell.
    QTest::newRow("both blocks, hash at the end of the cell")
        << "*\n&Bit1~Bit2\nA1\nB2\n$$$\n#Bit8~Bit9\n0n\n1y"
        << "" << Entries {} << true << "12" << Entries { { "A", "A1" }, { "B", "B2" } } << true
        << "89" << Entries { { "0", "0n" }, { "1", "1y" } };
    // A block counts as present as soon as its mark is found, even if its bit text is empty. The
    // entries are still collected.
    QTest::newRow("lines too short for the positions")
        << "*Bi\n0:a\n\n&\nx\n$$$\n#Bit\ny"
        << "" << Entries { { "0", "0:a" } } << true << "" << Entries { { "x", "x" } } << true << ""
        << Entries { { "y", "y" } };
    // The tilde is there but the text stops before index 9, so only the first digit is kept.
    QTest::newRow("range cut after the tilde")
        << "*Bit2~Bi"
        << "2" << Entries {} << false << "" << Entries {} << false << "" << Entries {};
}

void tst_ValueDescriptions::parse()
{
    QFETCH(QString, cell);
    const ValueDescription d = parseValueDescription("1000", "1", 0, "", "", cell);
    // QTEST compares with the data column of the given name, so the names must match those added
    // in parse_data.
    QTEST(d.starBits, "starBits");
    QTEST(d.entries, "entries");
    QTEST(d.inAmpBlock, "amp");
    QTEST(d.ampBits, "ampBits");
    QTEST(d.ampEntries, "ampEntries");
    QTEST(d.inHashBlock, "hash");
    QTEST(d.hashBits, "hashBits");
    QTEST(d.hashEntries, "hashEntries");
}

void tst_ValueDescriptions::recordFields()
{
    const QString cell = QStringLiteral("*\n0:a");
    // The second argument is a group number counted from one: 3 gives index 2. The cell itself is
    // kept unchanged as the description.
    const ValueDescription d = parseValueDescription("100A", "3", 7, "0~7", "0001", cell);
    QCOMPARE(d.groupIndex, 2);
    QCOMPARE(d.row, 7);
    QCOMPARE(d.address, QStringLiteral("100A"));
    QCOMPARE(d.column4Text, QStringLiteral("0~7"));
    QCOMPARE(d.valueText, QStringLiteral("0001"));
    QCOMPARE(d.description, cell);
    // A group text that is not a number gives -1, which cannot be confused with the first group at
    // 0.
    QCOMPARE(parseValueDescription("1000", "x", 0, "", "", cell).groupIndex, -1);
}

void tst_ValueDescriptions::setGrowsAndKeepsViews()
{
    ValueDescriptionSet set;
    // Record 120 is the one with both blocks and lies beyond the first hundred. The addresses run
    // from 2000 to 2095.
    for (int i = 0; i < 150; ++i) {
        const QString address = QString::number(0x2000 + i, 16).toUpper();
        const QString cell = i == 120
            ? QStringLiteral("*Bit0~Bit3\n&Bit4~Bit5\n0a\n$$$\n#Bit6~Bit7")
            : QStringLiteral("*\n0:a");
        QCOMPARE(set.add(parseValueDescription(address, "1", i, "", "", cell)), i);
    }
    // None of the 150 addresses so far marks the operating mode record; adding 100A next sets the
    // index.
    QCOMPARE(set.opModeRecordIndex, -1);
    QCOMPARE(set.add(parseValueDescription("100A", "1", 0, "", "", "*\n0:Position loop")), 150);
    QCOMPARE(set.records.size(), 151);
    QCOMPARE(set.opModeRecordIndex, 150);
    QCOMPARE(set.records.at(set.opModeRecordIndex).entries.value("0"),
        QStringLiteral("0:Position loop"));

    // 0x2000 + 120 is 0x2078, the record with both blocks.
    const QString a120 = QStringLiteral("2078");
    QCOMPARE(set.addrToStarBits.value(a120), QStringLiteral("03"));
    // This view puts the & in front of the digits; the star and hash views hold the digits alone.
    QCOMPARE(set.addrToAmpBits.value(a120), QStringLiteral("&45"));
    QCOMPARE(set.addrToHashBits.value(a120), QStringLiteral("67"));
    // Only records with a block have a block view.
    QVERIFY(set.addrToStarBits.contains("2000"));
    QVERIFY(!set.addrToAmpBits.contains("2000"));
    QVERIFY(!set.addrToHashBits.contains("2000"));

    set.clear();
    QVERIFY(set.records.isEmpty() && set.addrToStarBits.isEmpty());
    // The index must be reset along with the records, or 150 would point past the end of an empty
    // list.
    QCOMPARE(set.opModeRecordIndex, -1);
}

// No application object is created; these tests need just strings and containers.
QTEST_APPLESS_MAIN(tst_ValueDescriptions)
#include "tst_valuedescriptions.moc"
