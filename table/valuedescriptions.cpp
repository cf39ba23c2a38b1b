/*
 * Parses a description cell line by line into a record of bit ranges and text entries, and gathers
 * such records in a set. A section state carries over from line to line and picks the map an entry
 * goes to. The set copies a record's bit ranges into maps keyed by address, so records must enter
 * through add() for the maps to match the vector.
 */
#include "table/valuedescriptions.h"

#include <QStringList>

namespace
{

// "<mark>Bit" a "~Bit" b: a at position 4, b at position 9 when position 5
// holds "~". Lines too short for a position simply lack that character.
QString bitRange(const QString &line)
{
    QString bits;
    // "*Bit0~Bit3" gives "03"; a bare "*" gives an empty text.
    if (line.size() > 4)
        bits += line.at(4);
    if (line.size() > 9 && line.at(5) == QLatin1Char('~'))
        bits += line.at(9);
    return bits;
}

enum class Section { Main, Amp, Hash, None };

} // namespace

ValueDescription parseValueDescription(const QString &address, const QString &groupText, int row,
    const QString &column4, const QString &column3, const QString &description)
{
    ValueDescription d;
    bool ok = false;
    const int group = groupText.toInt(&ok);
    // "3" gives 2; "0" gives -1, the same as a text that is no number.
    d.groupIndex = ok ? group - 1 : -1;
    d.row = row;
    d.address = address;
    d.valueText = column3;
    d.column4Text = column4;
    d.description = description;

    const QStringList lines = description.split(QLatin1Char('\n'));
    d.starBits = bitRange(lines.value(0));

    Section section = Section::Main;
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Marks are tested before the section, so a block also opens after an empty line has ended
        // the previous one.
        if (line.startsWith(QLatin1Char('&'))) {
            section = Section::Amp;
            d.inAmpBlock = true;
            d.ampBits = bitRange(line);
            continue;
        }
        if (line.startsWith(QLatin1Char('#'))) {
            section = Section::Hash;
            d.inHashBlock = true;
            d.hashBits = bitRange(line);
            continue;
        }
        switch (section) {
        case Section::Main:
            if (line.isEmpty())
                section = Section::None;
            else
                d.entries.insert(line.section(QLatin1Char(':'), 0, 0), line);
            // A line without ":" is its own key; a repeated key keeps the last line.
            break;
        case Section::Amp:
        case Section::Hash:
            // The empty test also protects line.at(0) below, which needs at least one character.
            if (line.isEmpty() || line.startsWith(QLatin1String("$$$"))) {
                section = Section::None;
                break;
            }
            (section == Section::Amp ? d.ampEntries : d.hashEntries)
                .insert(QString(line.at(0)), line);
            break;
        case Section::None:
            break;
        }
    }
    return d;
}

int ValueDescriptionSet::add(const ValueDescription &record)
{
    const int index = records.size();
    records.append(record);
    addrToStarBits.insert(record.address, record.starBits);
    if (record.inHashBlock)
        addrToHashBits.insert(record.address, record.hashBits);
    if (record.inAmpBlock)
        addrToAmpBits.insert(record.address, QLatin1Char('&') + record.ampBits);
    // If the address is added twice, the later record is the one remembered.
    if (record.address == operationModeAddress())
        opModeRecordIndex = index;
    return index;
}

void ValueDescriptionSet::clear()
{
    records.clear();
    addrToStarBits.clear();
    addrToHashBits.clear();
    addrToAmpBits.clear();
    opModeRecordIndex = -1;
}
