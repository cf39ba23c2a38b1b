#pragma once

// The text of the EDS file (CiA 306) the CANopen mapping window generates:
// a fixed file-information header, three fragments shipped beside the
// program and the sixteen PDO objects with the window's settings as their
// defaults. No widget here: the window gathers its settings into a
// canopen::MappingState and writes the bytes these functions give.

#include "fieldbus/canopenconfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace eds
{

// The clock of the modification date and time; tests set a fixed one
// (an empty function restores the system clock).
void setClock(std::function<QDateTime()> clock);
QDateTime now();

// The [FileInfo] header; only the modification time and date change.
QString buildEdsHeader(const QDateTime &modified);

// One communication parameter object (1400-1403, 1800-1803) and its six
// sub-index sections.
QString buildPdoCommunicationSection(const QString &index, const QString &subCount,
    const QString &objectName, const QString &sub0Name, const QString &sub0Default,
    const QString &cobIdOffset, const QString &sub1Name, const QString &sub2Name,
    const QString &transType, const QString &sub3Name, const QString &inhibitTime,
    const QString &sub4Name, const QString &sub5Name, const QString &eventTime);

// One mapping parameter object (1600-1603, 1A00-1A03) and its five
// sub-index sections.
QString buildPdoMappingSection(const QString &index, const QString &subCount,
    const QString &objectName, const QString &sub0Name, const QString &entryCount,
    const QString &entry1Section, const QString &entry1Name, const QString &entry1Value,
    const QString &entry2Section, const QString &entry2Name, const QString &entry2Value,
    const QString &entry3Section, const QString &entry3Name, const QString &entry3Value,
    const QString &entry4Section, const QString &entry4Name, const QString &entry4Value);

// Lower-case hex without leading zeros: 255 -> "ff", 50 -> "32", 0 -> "0".
QString numberText(int value);

// The sixteen PDO objects in the order 1400-1403, 1600-1603, 1800-1803,
// 1A00-1A03, as Latin-1 bytes. An entry set to "Not configured" (or one
// whose combo has no object) maps 00000000, so that its DefaultValue stays
// a number.
QByteArray buildPdoObjects(const canopen::MappingState &state);

// The whole file: header, A, LF B LF, objects, LF D, every line ended by
// CR LF (the fragments' own line ends are normalised first).
QByteArray assemble(const QString &header, const QByteArray &fragmentA, const QByteArray &fragmentB,
    const QByteArray &objects, const QByteArray &fragmentD);

// Every LF, CR LF or lone CR becomes CR LF.
QByteArray toCrLf(const QByteArray &text);

} // namespace eds
