#pragma once

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// The EtherCAT PDO assignment and mapping as the drive keeps it in its
// parameters 3004-31E9: per side (receive objects 1600h-1607h, transmit
// objects 1A00h-1A07h) the number of assigned objects, the object at each of
// eight assignment positions, and per object the number of mapping entries
// and twelve 32-bit entries. Plain functions, no widget: the mapping window
// binds its fields to these addresses and checks and writes what its fields
// show through them.
namespace ecat
{

constexpr int Positions = 8;
constexpr int Objects = 8;
constexpr int Entries = 12;
constexpr int MaxAssigned = 8;
constexpr int MaxEntries = 12;

// Parameter address texts (four upper-case hex digits). `tx` picks the
// transmit side; positions, objects and entries count from 0.
QString assignedCountAddress(bool tx);
QString positionAddress(bool tx, int position);
QString mapCountAddress(bool tx, int object);
// The lower of the two registers of the entry's 32-bit parameter.
QString entryAddress(bool tx, int object, int entry);

// "1600".."1607" or "1A00".."1A07": the text of a position's combo item.
QString objectText(bool tx, int object);
// The object a position text names, -1 for the empty item or any other
// text (compared exactly).
int objectIndex(bool tx, const QString &positionText);

// A count as the window shows it from the table's value text: the decimal
// number's low 16 bits, unsigned (the spin box clamps it into its range);
// 0 and *isNumber false for a text that is not a decimal integer.
std::uint16_t countFromText(const QString &text, bool *isNumber = nullptr);

// What one side's fields show.
struct SideState {
    int assigned = 0;
    std::array<QString, Positions> positions; // combo texts, "" for none
    std::array<QString, Positions> positionLabels; // "Number 1".."Number 8"
    std::array<int, Objects> mapCounts {};
    std::array<std::array<QString, Entries>, Objects> entries;
    std::array<QString, Objects> tabTexts; // "1600h".., "1A00h"..
};

// The first broken rule: its message, and the tab page (side and index)
// that shows the offending entries, -1 when the page is not to change.
struct RuleFailure {
    QString message;
    bool tx = false;
    int tab = -1;
    bool failed() const { return !message.isEmpty(); }
};

// Receive assignment, receive mapping, transmit assignment, transmit
// mapping, in that order; only assigned objects and entries within their
// count are looked at. The check is syntactic: what an entry maps is not.
RuleFailure checkPdoRules(const SideState &rx, const SideState &tx);

struct Write {
    QString address;
    QString value;
};

// The writes of a mapping that passed the rules, in drive order: per side
// the count, the assigned positions, then each assigned object (in position
// order) with its entry count and its entries within the count. Entries go
// as typed; counts as decimal text.
QVector<Write> mappingWrites(const SideState &rx, const SideState &tx);

} // namespace ecat
