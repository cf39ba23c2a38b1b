/*
 * Turns what the two sides show into parameter addresses, a rule check and an ordered list of
 * writes. The checks and the writes walk the assigned positions alike: each count is clamped to
 * its array, then objectIndex turns the position text into the object whose count and entries are
 * used. The addresses are plain arithmetic on a base register per side, and nothing is kept
 * between calls. mappingWrites does not test the rules itself, so checkPdoRules has to pass first.
 */
#include "fieldbus/ecatpdo.h"

namespace
{

using namespace ecat;

QString hex4(int reg)
{
    return QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0')).toUpper();
}

QString duplicateMessage(const QString &first, const QString &second)
{
    return QStringLiteral("The same allocation object is not allowed. ") + first + QLatin1Char(' ')
        + second;
}

QString emptyEntryMessage(const QString &tab, int entry)
{
    return tab + QStringLiteral(" Pdo map cannot be empty.\nMap ") + QString::number(entry);
}

QString entryRuleMessage(const QString &tab, int entry)
{
    return tab + QStringLiteral(" Pdo map rule error.\nMap ") + QString::number(entry);
}

RuleFailure checkAssignment(const SideState &side)
{
    const int r = qBound(0, side.assigned, MaxAssigned);
    // The side stays false here because checkAssignment is not told it; checkPdoRules fills it in.
    const auto empty = [&side](int p) {
        return RuleFailure { QStringLiteral("Allocation object cannot be empty.\n")
                + side.positionLabels[p],
            false, -1 };
    };
    // A lone position has nothing to be compared with, so only emptiness counts. With none
    // assigned the side passes.
    if (r == 1 && side.positions[0].isEmpty())
        return empty(0);
    if (r < 2)
        return {};
    for (int i = 0; i < r; ++i) {
        if (side.positions[i].isEmpty())
            return empty(i);
        // Each position is compared with all later ones before the next is tested for being empty:
        // "1600", "", "1600" is reported as a duplicate, not as an empty position 2.
        for (int j = i + 1; j < r; ++j)
            if (side.positions[j] == side.positions[i])
                return { duplicateMessage(side.positions[i], side.positions[j]), false, -1 };
    }
    return {};
}

RuleFailure checkMapping(bool tx, const SideState &side)
{
    const int r = qBound(0, side.assigned, MaxAssigned);
    for (int k = 0; k < r; ++k) {
        const int n = objectIndex(tx, side.positions[k]);
        if (n < 0)
            continue;
        const int c = qBound(0, side.mapCounts[n], MaxEntries);
        const auto &e = side.entries[n];
        const QString &tab = side.tabTexts[n];
        // The page of the object comes up so that the offending entry is on
        // screen; a duplicate names both texts and needs no page.
        const auto onPage = [&](const QString &message) { return RuleFailure { message, tx, n }; };
        if (c == 1) {
            if (e[0].isEmpty())
                return onPage(emptyEntryMessage(tab, 1));
            // Eight hex digits make up one 32-bit entry. Only the length is tested here, not the
            // characters.
            if (e[0].size() != 8)
                return onPage(entryRuleMessage(tab, 1));
            continue;
        }
        for (int i = 0; i < c; ++i) {
            if (e[i].isEmpty())
                return onPage(emptyEntryMessage(tab, i + 1));
            if (e[i].size() != 8)
                return onPage(entryRuleMessage(tab, i + 1));
            // Duplicates are looked for within one object; the same entry in two different objects
            // passes.
            for (int j = i + 1; j < c; ++j) {
                if (e[j] == e[i])
                    return { duplicateMessage(e[i], e[j]), tx, -1 };
                if (e[j].size() != 8)
                    return onPage(entryRuleMessage(tab, j + 1));
            }
        }
    }
    return {};
}

// For a receive side with one position, "1601", holding two entries, this appends 308D = 1, 3096 =
// 1601, 3005 = 2 and then the entries at 3042 and 3044.
void appendSide(bool tx, const SideState &side, QVector<Write> *writes)
{
    const int r = qBound(0, side.assigned, MaxAssigned);
    writes->append({ assignedCountAddress(tx), QString::number(r) });
    for (int p = 0; p < r; ++p)
        writes->append({ positionAddress(tx, p), side.positions[p] });
    for (int p = 0; p < r; ++p) {
        const int n = objectIndex(tx, side.positions[p]);
        if (n < 0)
            continue;
        const int c = qBound(0, side.mapCounts[n], MaxEntries);
        writes->append({ mapCountAddress(tx, n), QString::number(c) });
        for (int k = 0; k < c; ++k)
            writes->append({ entryAddress(tx, n, k), side.entries[n][k] });
    }
}

} // namespace

namespace ecat
{

QString assignedCountAddress(bool tx)
{
    return hex4(tx ? 0x308C : 0x308D);
}

QString positionAddress(bool tx, int position)
{
    // One register per position: 3096-309D on the receive side, 308E-3095 on the transmit side.
    return hex4((tx ? 0x308E : 0x3096) + position);
}

QString mapCountAddress(bool tx, int object)
{
    // Objects 0-3 of each side have their counts in the first block, 4-7 in
    // a block added later beside the assignment.
    if (object < 4)
        return hex4((tx ? 0x3008 : 0x3004) + object);
    return hex4((tx ? 0x30A2 : 0x309E) + object - 4);
}

QString entryAddress(bool tx, int object, int entry)
{
    // Objects 0-3 keep entries 1-4 in the first block (four per object) and
    // entries 5-12 in a later one (eight per object); objects 4-7 hold all
    // twelve in one run. Every entry is a 32-bit parameter: steps of 2.
    int reg;
    // On the receive side, object 1 entry 5 gives 30AA + 16 + 2 = 30BC, and object 5 entry 3 gives
    // 30EA + 24 + 6 = 3108 (offsets in decimal).
    if (object < 4) {
        if (entry < 4)
            reg = (tx ? 0x305A : 0x303A) + 8 * object + 2 * entry;
        else
            reg = (tx ? 0x314A : 0x30AA) + 16 * object + 2 * (entry - 4);
    } else {
        reg = (tx ? 0x318A : 0x30EA) + 24 * (object - 4) + 2 * entry;
    }
    return hex4(reg);
}

QString objectText(bool tx, int object)
{
    return (tx ? QStringLiteral("1A0") : QStringLiteral("160")) + QString::number(object);
}

int objectIndex(bool tx, const QString &positionText)
{
    // Compares with objectText itself, so that the combo items and this lookup cannot drift apart
    // in spelling.
    for (int n = 0; n < Objects; ++n)
        if (positionText == objectText(tx, n))
            return n;
    return -1;
}

std::uint16_t countFromText(const QString &text, bool *isNumber)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    if (isNumber)
        *isNumber = ok;
    // The conversion to unsigned wraps: "65537" gives 1 and "-1" gives 65535. A number too large
    // for 64 bits counts as not a number.
    return ok ? std::uint16_t(quint64(v) & 0xFFFF) : 0;
}

RuleFailure checkPdoRules(const SideState &rx, const SideState &tx)
{
    for (const bool t : { false, true }) {
        const SideState &side = t ? tx : rx;
        RuleFailure f = checkAssignment(side);
        if (f.failed()) {
            f.tx = t;
            return f;
        }
        // Runs only once the assignment has passed, so the positions it follows are filled and
        // distinct. It sets the side in its own failures.
        f = checkMapping(t, side);
        if (f.failed())
            return f;
    }
    return {};
}

QVector<Write> mappingWrites(const SideState &rx, const SideState &tx)
{
    QVector<Write> writes;
    appendSide(false, rx, &writes);
    appendSide(true, tx, &writes);
    return writes;
}

} // namespace ecat
