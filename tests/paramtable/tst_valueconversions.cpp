/*
 * Checks the text conversions between the drive's hex registers and the values shown in a
 * parameter table, and the two functions that work on whole group models. The read direction goes
 * through storeReadValue and the hex helpers; the write direction goes through three conversions
 * that share one signature and report refusal by an empty text and a false flag. Round-trip tests
 * then join both directions, so a change of rounding, padding or digit count on one side shows up
 * against the other. The last tests build small models in memory and check the read-only copy and
 * the block plan for a table read. No state is shared between test methods; each builds its own
 * models.
 */
#include "table/valueconversions.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace valueconv;

namespace {

// One group-model row: address, name, value, description, type, access,
// then the remaining workbook columns up to the radix mark (9) and beyond.
QList<QStandardItem *> tableRow(const QString &address, const QString &type,
                                const QString &access, const QString &mark = QStringLiteral("D"))
{
    // The position in the list is the column, and the tests depend on it: 0 address, 1 name, 4
    // type, 5 access, 9 mark. There are twelve texts, one more than the eleven columns the
    // read-only model keeps, so a copy that takes too many columns is noticed.
    QList<QStandardItem *> items;
    const QStringList texts = {address,
                               QStringLiteral("name ") + address,
                               QStringLiteral("0"),
                               QString(),
                               type,
                               access,
                               QStringLiteral("1"),
                               QStringLiteral("c7"),
                               QStringLiteral("c8"),
                               mark,
                               QStringLiteral("c10"),
                               QStringLiteral("c11")};
    // The items have no owner yet. Passing the list to appendRow hands them to the model, which
    // deletes them, so a row must not be built without being appended.
    for (const QString &t : texts)
        items << new QStandardItem(t);
    return items;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it is
// called first and fills the table whose rows the slot of the same name then fetches one by one.
// Renaming one of a pair breaks that link.
class TestValueConversions : public QObject
{
    Q_OBJECT
private slots:
    void hexTexts_data();
    void hexTexts();
    void storeReadValue_data();
    void storeReadValue();
    void storeReadValueReadsTheRow();
    void hexTextToDecimal_data();
    void hexTextToDecimal();
    void hexToSigned_data();
    void hexToSigned();
    void towardTheDrive_data();
    void towardTheDrive();
    void signedDecimalToHex_data();
    void signedDecimalToHex();
    void readThenWriteGivesTheSameRegister_data();
    void readThenWriteGivesTheSameRegister();
    void everyFixedPointValueSurvivesTheTable();
    void toBinary16_data();
    void toBinary16();
    void rebuildReadOnlyModel();
    void readOnlyModelWithoutReadOnlyRows();
    void planTableRead_data();
    void planTableRead();
};

void TestValueConversions::hexTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n"); // 0: upperHexText alone
    QTest::addColumn<QString>("expected");
    // The x stays lower case, so a plain toUpper on the whole text would fail this row.
    QTest::newRow("raise a-f only") << "0x1f" << 0 << "0x1F";
    QTest::newRow("digits kept") << "12ab" << 0 << "12AB";
    QTest::newRow("g untouched") << "gz" << 0 << "gz";
    QTest::newRow("pad to 4") << "ab" << 4 << "00AB";
    // The width is a minimum. A longer text keeps all its digits, since cutting one would change
    // the number.
    QTest::newRow("longer kept") << "12345" << 4 << "12345";
    QTest::newRow("pad to 8") << "ff" << 8 << "000000FF";
    QTest::newRow("empty to 4") << "" << 4 << "0000";
}

void TestValueConversions::hexTexts()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    // The value n is a switch as well as a width, so no row can ask formatHexPadded for a width of
    // zero.
    QCOMPARE(n == 0 ? upperHexText(text) : formatHexPadded(text, n), expected);
}

void TestValueConversions::storeReadValue_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<QString>("expected");
    // Two's complement on 16 bits: 0x8000 is 32768, the top bit is set, and 32768 - 65536 gives
    // -32768.
    QTest::newRow("Int16 8000") << "Int16" << "D" << "8000" << "-32768";
    QTest::newRow("Int16 7FFF") << "Int16" << "D" << "7FFF" << "32767";
    QTest::newRow("Int16 FFFF") << "Int16" << "D" << "FFFF" << "-1";
    QTest::newRow("Int16 FF00") << "Int16" << "D" << "FF00" << "-256";
    QTest::newRow("Int16 lower case") << "Int16" << "D" << "ff00" << "-256";
    // Decimal display applies to mark D alone; with H the register text comes back untouched.
    QTest::newRow("Int16 mark H") << "Int16" << "H" << "8000" << "8000";
    QTest::newRow("mark not exactly D") << "Int16" << "d" << "8000" << "8000";
    QTest::newRow("Uint16 FFFF") << "Uint16" << "D" << "FFFF" << "65535";
    QTest::newRow("Uint16 000A") << "Uint16" << "D" << "000A" << "10";
    QTest::newRow("Int32 FFFFFFFF") << "Int32" << "D" << "FFFFFFFF" << "-1";
    QTest::newRow("Int32 80000000") << "Int32" << "D" << "80000000" << "-2147483648";
    QTest::newRow("Int32 7FFFFFFF") << "Int32" << "D" << "7FFFFFFF" << "2147483647";
    QTest::newRow("Uint32 7FFFFFFF") << "Uint32" << "D" << "7FFFFFFF" << "2147483647";
    // Shown unsigned, not as "0".
    QTest::newRow("Uint32 80000000") << "Uint32" << "D" << "80000000" << "2147483648";
    QTest::newRow("Uint32 FFFFFFFF") << "Uint32" << "D" << "FFFFFFFF" << "4294967295";
    // A Q type divides the signed register by two to the power of its number: 0x4000 is 16384, and
    // 16384 / 32768 is 0.5.
    QTest::newRow("Q15 4000") << "Q15" << "D" << "4000" << "0.5";
    QTest::newRow("Q15 0001") << "Q15" << "D" << "0001" << "3.05176e-05";
    // The sign is applied before scaling: 0xFC00 is 64512, less 65536 is -1024, and -1024 / 1024
    // is -1.
    QTest::newRow("Q10 FC00") << "Q10" << "D" << "FC00" << "-1";
    QTest::newRow("Q0 7530") << "Q0" << "D" << "7530" << "30000";
    QTest::newRow("Q without number is Q0") << "Q" << "D" << "04D2" << "1234";
    // Q15 is the largest scale converted here. Q16 counts as an unknown type, so the hex text
    // stays, and the write direction leaves it alone in the same way.
    QTest::newRow("Q16 unchanged") << "Q16" << "D" << "4000" << "4000";
    QTest::newRow("other type unchanged") << "Bool" << "D" << "00FF" << "00FF";
    QTest::newRow("type case-sensitive") << "int16" << "D" << "FFFF" << "FFFF";
}

void TestValueConversions::storeReadValue()
{
    QFETCH(QString, type);
    QFETCH(QString, mark);
    QFETCH(QString, reg);
    QFETCH(QString, expected);
    // The namespace must be written out. Inside the class the plain name finds the test slot,
    // which takes no arguments and hides the function despite the using directive.
    QCOMPARE(valueconv::storeReadValue(type, mark, reg), expected);
}

void TestValueConversions::storeReadValueReadsTheRow()
{
    // This form takes the type from column 4 and the mark from column 9 of the given row. The
    // first two rows differ only in address, name and mark, so the same FFFF comes out as -1 or
    // unchanged because of the mark.
    QStandardItemModel model;
    model.appendRow(tableRow("1000", "Int16", "读写", "D"));
    model.appendRow(tableRow("1001", "Int16", "读写", "H"));
    model.appendRow(tableRow("1002", "Uint32", "读写", "D"));
    QCOMPARE(valueconv::storeReadValue(&model, 0, "FFFF"), QStringLiteral("-1"));
    QCOMPARE(valueconv::storeReadValue(&model, 1, "FFFF"), QStringLiteral("FFFF"));
    QCOMPARE(valueconv::storeReadValue(&model, 2, "FFFFFFFF"), QStringLiteral("4294967295"));
    // A row that does not exist has no mark: the text stays.
    QCOMPARE(valueconv::storeReadValue(&model, 7, "FFFF"), QStringLiteral("FFFF"));
    // A null model is treated like a missing row: no mark, so no conversion and no crash.
    QCOMPARE(valueconv::storeReadValue(nullptr, 0, "FFFF"), QStringLiteral("FFFF"));

    bool ok = false;
    // -16 + 65536 is 65520, which is fff0. Hex going toward the drive is lower case, while the
    // read direction accepts both cases.
    QCOMPARE(rowDecimalToHex(&model, 0, "-16", &ok), QStringLiteral("fff0"));
    QVERIFY(ok);
    // The flag is still true from the call before, so the check below also proves that a refusal
    // writes false and does not merely leave the flag alone.
    QCOMPARE(rowDecimalToHex(&model, 0, "40000", &ok), QString());
    QVERIFY(!ok);
}

// The column q is the number of fraction bits; the result is the signed register divided by two to
// the power q.
void TestValueConversions::hexTextToDecimal_data()
{
    QTest::addColumn<QString>("reg");
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Q15 4000") << "4000" << 15 << "0.5";
    QTest::newRow("Q15 C000") << "C000" << 15 << "-0.5";
    QTest::newRow("Q15 c000 lower") << "c000" << 15 << "-0.5";
    QTest::newRow("Q15 0001") << "0001" << 15 << "3.05176e-05";
    // The lowest register is exactly -1 in Q15, while +1 has no register: the highest, 7FFF, is
    // 32767 / 32768.
    QTest::newRow("Q15 8000") << "8000" << 15 << "-1";
    QTest::newRow("Q13 2000") << "2000" << 13 << "1";
    QTest::newRow("Q10 FC00") << "FC00" << 10 << "-1";
    QTest::newRow("Q0 04D2") << "04D2" << 0 << "1234";
    QTest::newRow("Q0 7530") << "7530" << 0 << "30000";
    QTest::newRow("Q0 3039 every digit") << "3039" << 0 << "12345";
    QTest::newRow("Q13 0001") << "0001" << 13 << "0.0001221";
    // 0x7ABC is 31420, and 31420 / 1024 is 30.68359. Cut to 30.68 it would be written back as
    // 30.68 * 1024 = 31416, another register; 30.684 gives 31420.4, which rounds to the right one.
    QTest::newRow("Q10 7ABC: a fifth digit tells it from 7ABB") << "7ABC" << 10 << "30.684";
    QTest::newRow("Q0 FFFF") << "FFFF" << 0 << "-1";
    QTest::newRow("Q0 0000") << "0000" << 0 << "0";
    // The full 32-bit negative value, not "-0".
    QTest::newRow("Q0 80000000") << "80000000" << 0 << "-2147483648";
}

void TestValueConversions::hexTextToDecimal()
{
    QFETCH(QString, reg);
    QFETCH(int, q);
    QFETCH(QString, expected);
    QCOMPARE(valueconv::hexTextToDecimal(reg, q), expected);
}

// The sign bit is the top bit of the text as written, so the number of digits sets the width. FFFF
// is 16 bits wide and gives -1, whereas 00FF keeps its zeros and gives 255.
void TestValueConversions::hexToSigned_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("FFFF") << "FFFF" << "-1";
    QTest::newRow("8000") << "8000" << "-32768";
    QTest::newRow("7FFF") << "7FFF" << "32767";
    QTest::newRow("00FF") << "00FF" << "255";
    QTest::newRow("FFF0") << "FFF0" << "-16";
    QTest::newRow("ffff lower") << "ffff" << "-1";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("0000") << "0000" << "0";
    // One digit means four bits: 8 - 16 is -8. A caller that wants 8 must pass the leading zeros.
    QTest::newRow("lone 8 is 4 bits") << "8" << "-8";
    QTest::newRow("FFFFFFFF") << "FFFFFFFF" << "-1";
    QTest::newRow("FFFF8000") << "FFFF8000" << "-32768";
    QTest::newRow("7FFFFFFF") << "7FFFFFFF" << "2147483647";
    QTest::newRow("80000000") << "80000000" << "-2147483648";
    // One bad digit makes the whole text count as zero; the valid start is not used. The result
    // cannot be told from a real 0000.
    QTest::newRow("not hex") << "12G4" << "0";
}

void TestValueConversions::hexToSigned()
{
    QFETCH(QString, hex);
    QFETCH(QString, expected);
    // Each row runs through both functions, so despite their names both must accept four and eight
    // digits and agree on the result.
    QCOMPARE(hexToSigned16(hex), expected);
    QCOMPARE(hexToSigned32(hex), expected);
}

// The three conversions toward the drive. "all" rows hold for each of them;
// the others name the one function whose callers need that result.
void TestValueConversions::towardTheDrive_data()
{
    // Picks the conversions a row applies to. A result on which the three differ needs a row for
    // each, as with -0 below.
    QTest::addColumn<QString>("function"); // all, transfer, row, monitor
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Uint16 65535") << "all" << "Uint16" << "65535" << true << "ffff";
    // Positive 16-bit results have no leading zeros. The 32-bit results further down are padded to
    // eight digits, so 100 becomes 00000064.
    QTest::newRow("Uint16 10") << "all" << "Uint16" << "10" << true << "a";
    QTest::newRow("Uint16 255") << "all" << "Uint16" << "255" << true << "ff";
    QTest::newRow("Int16 100") << "all" << "Int16" << "100" << true << "64";
    QTest::newRow("Int16 0") << "all" << "Int16" << "0" << true << "0";
    // A negative value is sent as its two's complement: -1 + 65536 is 65535, or ffff.
    QTest::newRow("Int16 -1") << "all" << "Int16" << "-1" << true << "ffff";
    QTest::newRow("Int16 -16") << "all" << "Int16" << "-16" << true << "fff0";
    QTest::newRow("Int16 -256") << "all" << "Int16" << "-256" << true << "ff00";
    QTest::newRow("Int16 -4096") << "all" << "Int16" << "-4096" << true << "f000";
    QTest::newRow("Int16 -32768") << "all" << "Int16" << "-32768" << true << "8000";
    QTest::newRow("Int16 32767") << "all" << "Int16" << "32767" << true << "7fff";
    // Minus zero is the case where the three part ways: the transfer gives a single digit, the
    // other two give four. Merging the functions would have to keep this difference.
    QTest::newRow("transfer Int16 -0") << "transfer" << "Int16" << "-0" << true << "0";
    QTest::newRow("row Int16 -0") << "row" << "Int16" << "-0" << true << "0000";
    QTest::newRow("monitor Int16 -0") << "monitor" << "Int16" << "-0" << true << "0000";
    QTest::newRow("Int32 100") << "all" << "Int32" << "100" << true << "00000064";
    QTest::newRow("Int32 255") << "all" << "Int32" << "255" << true << "000000ff";
    QTest::newRow("Int32 2147483647") << "all" << "Int32" << "2147483647" << true << "7fffffff";
    QTest::newRow("Int32 -1") << "all" << "Int32" << "-1" << true << "ffffffff";
    QTest::newRow("Int32 -2") << "all" << "Int32" << "-2" << true << "fffffffe";
    QTest::newRow("Int32 -2147483648") << "all" << "Int32" << "-2147483648" << true << "80000000";
    QTest::newRow("Int32 -0") << "all" << "Int32" << "-0" << true << "00000000";
    QTest::newRow("Uint32 255") << "all" << "Uint32" << "255" << true << "000000ff";
    QTest::newRow("Uint32 0") << "all" << "Uint32" << "0" << true << "00000000";
    // Above the signed range: the unsigned register value, not "00000000".
    QTest::newRow("Uint32 2147483648") << "all" << "Uint32" << "2147483648" << true << "80000000";
    // Beyond the range of a signed 32-bit integer, so the text must be parsed as unsigned or in a
    // wider type.
    QTest::newRow("Uint32 4294967295") << "all" << "Uint32" << "4294967295" << true << "ffffffff";
    QTest::newRow("Q15 0.5") << "all" << "Q15" << "0.5" << true << "4000";
    QTest::newRow("Q13 1") << "all" << "Q13" << "1" << true << "2000";
    // -0.5 * 32768 is -16384, and 65536 - 16384 is 49152, or c000.
    QTest::newRow("Q15 -0.5") << "all" << "Q15" << "-0.5" << true << "c000";
    // An unknown type hands the decimal text back with ok true. The flag therefore says that
    // nothing was refused, not that the result is hex.
    QTest::newRow("Q16 unchanged") << "all" << "Q16" << "1.5" << true << "1.5";
    QTest::newRow("other type unchanged") << "all" << "Bool" << "12" << true << "12";
    QTest::newRow("type case-sensitive") << "all" << "int16" << "-5" << true << "-5";

    // Refused: never wrapped, never sent as 0.
    QTest::newRow("Uint16 70000") << "all" << "Uint16" << "70000" << false << "";
    QTest::newRow("Uint16 65536") << "all" << "Uint16" << "65536" << false << "";
    QTest::newRow("Uint16 -1") << "all" << "Uint16" << "-1" << false << "";
    QTest::newRow("Uint16 empty") << "all" << "Uint16" << "" << false << "";
    QTest::newRow("Uint16 fraction") << "all" << "Uint16" << "1.5" << false << "";
    QTest::newRow("Int16 40000") << "all" << "Int16" << "40000" << false << "";
    QTest::newRow("Int16 32768") << "all" << "Int16" << "32768" << false << "";
    QTest::newRow("Int16 -32769") << "all" << "Int16" << "-32769" << false << "";
    QTest::newRow("Int16 -40000") << "all" << "Int16" << "-40000" << false << "";
    QTest::newRow("Int16 -70000") << "all" << "Int16" << "-70000" << false << "";
    // The low 16 bits of this value are all zero, so a conversion that wraps would turn it into a
    // plain 0.
    QTest::newRow("Int16 -65536") << "all" << "Int16" << "-65536" << false << "";
    QTest::newRow("Int16 abc") << "all" << "Int16" << "abc" << false << "";
    // The input is read as decimal even when its letters would be valid hex digits.
    QTest::newRow("Int16 hex text") << "all" << "Int16" << "ff" << false << "";
    QTest::newRow("Int32 empty") << "all" << "Int32" << "" << false << "";
    QTest::newRow("Int32 abc") << "all" << "Int32" << "abc" << false << "";
    QTest::newRow("Int32 2147483648") << "all" << "Int32" << "2147483648" << false << "";
    QTest::newRow("Int32 -2147483649") << "all" << "Int32" << "-2147483649" << false << "";
    QTest::newRow("Uint32 4294967296") << "all" << "Uint32" << "4294967296" << false << "";
    QTest::newRow("Uint32 -1") << "all" << "Uint32" << "-1" << false << "";
    // 1 * 32768 is 32768, one step above the highest register value 32767. The same text is
    // accepted for Q13, where it gives 8192.
    QTest::newRow("Q15 1") << "all" << "Q15" << "1" << false << "";
    QTest::newRow("Q0 40000") << "all" << "Q0" << "40000" << false << "";
    QTest::newRow("Q13 abc") << "all" << "Q13" << "abc" << false << "";
}

void TestValueConversions::towardTheDrive()
{
    QFETCH(QString, function);
    QFETCH(QString, type);
    QFETCH(QString, decimal);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    using Conversion = QString (*)(const QString &, const QString &, bool *);
    // The cast is needed because rowDecimalToHex also has a form that takes a model and a row; the
    // function pointer type picks the one that takes a type.
    const QList<QPair<QString, Conversion>> conversions = {
        {QStringLiteral("transfer"), &decimalTextToHex},
        {QStringLiteral("row"), static_cast<Conversion>(&rowDecimalToHex)},
        {QStringLiteral("monitor"), &decimalToHex}};
    // Guards against a misspelled name in the function column. Such a row would match no
    // conversion and pass without testing anything.
    int checked = 0;
    for (const auto &c : conversions) {
        if (function != QLatin1String("all") && function != c.first)
            continue;
        bool reported = !ok; // must be overwritten either way
        QCOMPARE(c.second(type, decimal, &reported), expected);
        // The message names the conversion that set the wrong flag, which the data row alone does
        // not tell when it applies to all three.
        QVERIFY2(reported == ok, qPrintable(c.first));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestValueConversions::signedDecimalToHex_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("q");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.5 Q15") << "0.5" << 15 << true << "4000";
    QTest::newRow("1 Q13") << "1" << 13 << true << "2000";
    QTest::newRow("-0.5 Q15") << "-0.5" << 15 << true << "c000";
    QTest::newRow("-1 Q15") << "-1" << 15 << true << "8000";
    // The nearest step; a value just past the end takes the end.
    QTest::newRow("just below 1 takes the end") << "0.99999" << 15 << true << "7fff";
    QTest::newRow("nearest, not toward zero") << "0.000305176" << 15 << true << "a";
    // A half rounds away from zero: -1.5 becomes -2, and 65536 - 2 is 65534, or fffe.
    QTest::newRow("negative nearest") << "-1.5" << 0 << true << "fffe";
    // -0.00001 * 32768 is about -0.33 and rounds to zero. The four digits come with the minus sign
    // in the text; a zero without it gives the single digit of the next row.
    QTest::newRow("tiny negative") << "-0.00001" << 15 << true << "0000";
    QTest::newRow("zero") << "0" << 15 << true << "0";
    QTest::newRow("32767 Q0") << "32767" << 0 << true << "7fff";
    QTest::newRow("-32768 Q0") << "-32768" << 0 << true << "8000";
    // Outside a signed 16-bit register: refused, not "8000" or a longer text.
    QTest::newRow("1 Q15") << "1" << 15 << false << "";
    QTest::newRow("32768 Q0") << "32768" << 0 << false << "";
    QTest::newRow("-32769 Q0") << "-32769" << 0 << false << "";
    QTest::newRow("-2 Q15") << "-2" << 15 << false << "";
    QTest::newRow("not a number") << "abc" << 15 << false << "";
    QTest::newRow("empty") << "" << 15 << false << "";
    QTest::newRow("nan") << "nan" << 0 << false << "";
    QTest::newRow("inf") << "inf" << 0 << false << "";
}

void TestValueConversions::signedDecimalToHex()
{
    QFETCH(QString, decimal);
    QFETCH(int, q);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    // Starts as the opposite of the expected flag, so a function that never writes it fails in
    // both directions.
    bool reported = !ok;
    QCOMPARE(valueconv::signedDecimalToHex(decimal, q, &reported), expected);
    QCOMPARE(reported, ok);
}

// What a read shows, written back, reaches the drive as the register it came
// from: the row write, the transfer and the monitor take the table's texts.
void TestValueConversions::readThenWriteGivesTheSameRegister_data()
{
    // The middle text, shown, is checked too. Without it, two errors that cancel each other out
    // would still bring back the right register.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Uint32 FFFFFFFF") << "Uint32" << "FFFFFFFF" << "4294967295";
    QTest::newRow("Uint32 80000000") << "Uint32" << "80000000" << "2147483648";
    QTest::newRow("Uint32 00000000") << "Uint32" << "00000000" << "0";
    QTest::newRow("Int32 80000000") << "Int32" << "80000000" << "-2147483648";
    QTest::newRow("Int32 7FFFFFFF") << "Int32" << "7FFFFFFF" << "2147483647";
    QTest::newRow("Int32 FFFFFFFF") << "Int32" << "FFFFFFFF" << "-1";
    QTest::newRow("Uint16 FFFF") << "Uint16" << "FFFF" << "65535";
    QTest::newRow("Int16 8000") << "Int16" << "8000" << "-32768";
    QTest::newRow("Int16 7FFF") << "Int16" << "7FFF" << "32767";
    QTest::newRow("Q15 C000") << "Q15" << "C000" << "-0.5";
    QTest::newRow("Q13 2000") << "Q13" << "2000" << "1";
}

void TestValueConversions::readThenWriteGivesTheSameRegister()
{
    QFETCH(QString, type);
    QFETCH(QString, reg);
    QFETCH(QString, shown);
    QCOMPARE(valueconv::storeReadValue(type, "D", reg), shown);
    // Four digits for a 16-bit register, eight for a 32-bit one. The written text is padded to
    // this width because a short result such as a stands for 000A, and case is ignored because the
    // conversions write lower case.
    const int width = reg.size();
    // A braced list in a range for needs entries of one single type, so the overloaded function
    // has to be cast to the same pointer type as the other two.
    for (auto convert : {&decimalTextToHex, &decimalToHex,
                         static_cast<QString (*)(const QString &, const QString &, bool *)>(
                             &rowDecimalToHex)}) {
        bool ok = false;
        const QString back = convert(type, shown, &ok);
        QVERIFY(ok);
        QCOMPARE(back.rightJustified(width, '0').compare(reg, Qt::CaseInsensitive), 0);
    }
}

// Every register value of a fixed-point row, shown as the table shows it and
// written back, reaches the drive unchanged, so a saved table downloads back.
void TestValueConversions::everyFixedPointValueSurvivesTheTable()
{
    // Four scales times 65536 registers. This is what fixes the number of digits shown: with too
    // few, two neighbouring registers share a text and one of them comes back wrong.
    for (const char *type : { "Q15", "Q13", "Q10", "Q0" }) {
        // The counter is an int on purpose. A 16-bit unsigned one would wrap from FFFF to 0 and
        // the loop would never end.
        for (int reg = 0; reg <= 0xFFFF; ++reg) {
            const QString hex = QString::number(reg, 16).toUpper().rightJustified(4, '0');
            const QString shown = valueconv::storeReadValue(type, "D", hex);
            bool ok = false;
            const QString back = rowDecimalToHex(type, shown, &ok);
            // A plain test instead of a compare macro, so the message can show type, register,
            // shown text and result together. QFAIL leaves the method at the first mismatch.
            if (!ok || back.rightJustified(4, '0').compare(hex, Qt::CaseInsensitive) != 0)
                QFAIL(qPrintable(QStringLiteral("%1 %2 shows %3, written back as %4")
                                     .arg(type, hex, shown, back)));
        }
    }
}

void TestValueConversions::toBinary16_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("5") << 5 << "0000000000000101";
    QTest::newRow("0") << 0 << "0000000000000000";
    QTest::newRow("65535") << 65535 << "1111111111111111";
    // Sixteen is the least number of digits, not a limit: 65536 needs seventeen and keeps them.
    QTest::newRow("65536 not cut") << 65536 << "10000000000000000";
    // The sign is dropped, not turned into two's complement: -2 gives the bits of 2.
    QTest::newRow("-2 magnitude") << -2 << "0000000000000010";
    // The magnitude 2147483648 does not fit an int, so negating the value as an int would
    // overflow. The expected text is a 1 followed by 31 zeros.
    QTest::newRow("int min magnitude") << std::numeric_limits<int>::min()
                                       << "10000000000000000000000000000000";
}

void TestValueConversions::toBinary16()
{
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(valueconv::toBinary16(value), expected);
}

void TestValueConversions::rebuildReadOnlyModel()
{
    QStandardItemModel g0, g1, g2, readOnly;
    QStringList header;
    // Twelve headings against the eleven columns expected below, so h11 must be left out.
    for (int c = 0; c < 12; ++c)
        header << QStringLiteral("h%1").arg(c);
    g0.setHorizontalHeaderLabels(header);
    // The access text 读写 (read and write) contains 读 (read). The row must stay out, so the access
    // has to be compared as a whole and not searched for that character.
    g0.appendRow(tableRow("1000", "Uint16", "读写"));
    g0.appendRow(tableRow("1301", "Int16", "读"));
    g0.appendRow(tableRow("1302", "Int16", "写"));
    g1.appendRow(tableRow("1311", "Uint16", "读"));
    g1.appendRow(tableRow("1312", "Uint16", "读"));
    g2.appendRow(tableRow("1400", "Uint16", "读"));
    // Key 3 is missing from the map; key 2 lies beyond the group count.
    const QMap<int, QStandardItemModel *> groups = {{0, &g0}, {1, &g1}, {2, &g2}};
    QMap<QString, int> addrToRow;
    // An entry from an earlier state of the table. It must be gone after the rebuild, or a lookup
    // would lead to a row that no longer belongs to the address.
    addrToRow.insert(QStringLiteral("stale"), 9);

    for (int pass = 0; pass < 2; ++pass) { // a rebuild replaces, it never appends
        // With a group count of 2 the keys 0 and 1 are visited, which keeps the read-only row 1400
        // of g2 out of the result.
        valueconv::rebuildReadOnlyModel(groups, 2, &readOnly, addrToRow);
        QCOMPARE(readOnly.columnCount(), 11);
        QCOMPARE(readOnly.rowCount(), 3);
        // The headings come from group 0, as the other groups have none set here.
        QCOMPARE(readOnly.horizontalHeaderItem(0)->text(), QStringLiteral("h0"));
        QCOMPARE(readOnly.horizontalHeaderItem(10)->text(), QStringLiteral("h10"));
        QCOMPARE(readOnly.horizontalHeaderItem(10)->font().pointSize(), 14);
        // Rows follow group order, then row order within the group. The map holds rows of the
        // read-only model, not of the source: 1301 is row 1 in g0 but row 0 here.
        const QMap<QString, int> expectedRows = {
            {QStringLiteral("1301"), 0}, {QStringLiteral("1311"), 1}, {QStringLiteral("1312"), 2}};
        QCOMPARE(addrToRow, expectedRows);
    }
    QCOMPARE(groups.size(), 3); // looked up, never inserted

    // Fetched after the last rebuild, because the model owns its items and a rebuild replaces
    // them; a pointer kept from before could dangle.
    QStandardItem *name = readOnly.item(1, 1);
    QCOMPARE(name->text(), QStringLiteral("name 1311"));
    QCOMPARE(name->toolTip(), QStringLiteral("name 1311"));
    // 49 is 32 + 16 + 1: enabled, user checkable and selectable. The editable flag, 2, is absent,
    // so the cell cannot be edited in a view.
    QCOMPARE(int(name->flags()), 49);
    QCOMPARE(name->textAlignment(), Qt::AlignCenter);
    QCOMPARE(name->font().pointSize(), 12);
    QVERIFY(readOnly.item(1, 0)->toolTip().isEmpty());
    QCOMPARE(readOnly.item(0, 4)->text(), QStringLiteral("Int16"));
    QCOMPARE(readOnly.item(0, 10)->text(), QStringLiteral("c10"));
}

void TestValueConversions::readOnlyModelWithoutReadOnlyRows()
{
    QStandardItemModel g0, readOnly;
    // Only three headings are set, so columns 3 to 10 have no heading item and
    // horizontalHeaderItem returns null for them. The rebuild must cope with that and still give
    // eleven columns.
    g0.setHorizontalHeaderLabels({"a", "b", "c"});
    g0.appendRow(tableRow("1000", "Uint16", "读写"));
    // A leftover row, to show that the model is emptied even when there is nothing to put in.
    readOnly.appendRow(new QStandardItem("old"));
    QMap<QString, int> addrToRow;
    valueconv::rebuildReadOnlyModel({{0, &g0}}, 1, &readOnly, addrToRow);
    QCOMPARE(readOnly.rowCount(), 0);
    QCOMPARE(readOnly.columnCount(), 11);
    QVERIFY(addrToRow.isEmpty());
}

void TestValueConversions::planTableRead_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("fullBlocks");
    QTest::addColumn<int>("remainder");
    // Fixture: group 0 holds 1005, 0FFF, 3000 (Int32); group 1 holds 1001, 1020
    // (Int32), 3010 (Uint16); group 2 holds 5000 (Uint32), 7000. The lowest
    // address comes second, in another group than the first row in range.
    QTest::newRow("0: 1001-1020 Int32") << 0 << "1001" << "1020" << 33 << 2 << 1;
    // 0x3000 to 0x3010 spans 17 addresses. The 32-bit row is the first one, so its second register
    // already lies inside the span and nothing is added.
    QTest::newRow("1: 3000-3010 Uint16") << 1 << "3000" << "3010" << 17 << 1 << 1;
    // One address but two registers, so there is no full block and the whole read is the
    // remainder. Row 7000 is outside the range of this selector.
    QTest::newRow("2: one Uint32 row") << 2 << "5000" << "5000" << 2 << 0 << 2;
    QTest::newRow("other selector as 0") << 7 << "1001" << "1020" << 33 << 2 << 1;
}

void TestValueConversions::planTableRead()
{
    QFETCH(int, selector);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, count);
    QFETCH(int, fullBlocks);
    QFETCH(int, remainder);

    QStandardItemModel g0, g1, g2;
    g0.appendRow(tableRow("1005", "Uint16", "读写"));
    g0.appendRow(tableRow("0FFF", "Uint16", "读写"));
    g0.appendRow(tableRow("3000", "Int32", "读写"));
    g1.appendRow(tableRow("1001", "Uint16", "读写"));
    g1.appendRow(tableRow("1020", "Int32", "读写"));
    g1.appendRow(tableRow("3010", "Uint16", "读写"));
    g2.appendRow(tableRow("5000", "Uint32", "读写"));
    g2.appendRow(tableRow("7000", "Uint16", "读写"));
    const std::optional<TableReadPlan> plan =
        valueconv::planTableRead({{0, &g0}, {1, &g1}, {2, &g2}}, selector);
    // Must come before the comparisons: on failure QVERIFY leaves the method, so an empty plan is
    // never dereferenced.
    QVERIFY(plan.has_value());
    QCOMPARE(plan->firstAddress, first);
    QCOMPARE(plan->lastAddress, last);
    QCOMPARE(plan->registerCount, count);
    QCOMPARE(plan->blockSize, 16);
    QCOMPARE(plan->fullBlocks, fullBlocks);
    QCOMPARE(plan->remainder, remainder);

    // No row in the range: nothing to plan.
    QStandardItemModel outside;
    outside.appendRow(tableRow("0FFF", "Uint16", "读写"));
    // An address that is not hex counts as outside the range instead of being taken as some
    // number.
    outside.appendRow(tableRow("zz", "Uint16", "读写"));
    QVERIFY(!valueconv::planTableRead({{0, &outside}}, selector).has_value());
    QVERIFY(!valueconv::planTableRead({}, selector).has_value());
}

// This main creates an application object. The read-only model tests handle fonts, and QFont needs
// a QGuiApplication to exist.
QTEST_MAIN(TestValueConversions)
#include "tst_valueconversions.moc"
