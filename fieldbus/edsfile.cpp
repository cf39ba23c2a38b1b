/*
 * Builds the EDS text piece by piece. section formats each object section, the two PDO section
 * builders fix the keys and their order, and buildPdoObjects feeds them from the mapping state,
 * four PDOs per group. The pieces use bare line feeds; assemble joins them with the header and the
 * fragments and converts the line ends once, at the very end. The only state kept between calls is
 * the clock that setClock replaces and now reads.
 */
#include "fieldbus/edsfile.h"

#include <QStringList>

namespace eds
{

namespace
{

    // Returned by reference so that setClock assigns the very object now reads; being a local
    // static, it is constructed on first use.
    std::function<QDateTime()> &clockFunction()
    {
        static std::function<QDateTime()> clock;
        return clock;
    }

    // A section begins with two line feeds and its name; every key line is
    // preceded by a line feed.
    QString section(const QString &name, const QStringList &keys)
    {
        QString text = QStringLiteral("\n\n[") + name + QLatin1Char(']');
        for (const QString &key : keys)
            text += QLatin1Char('\n') + key;
        return text;
    }

    const char *const Ordinals[4] = { "1th", "2th", "3th", "4th" };

} // namespace

void setClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

QDateTime now()
{
    // An empty std::function tests false and would throw if called, hence the test before the
    // call.
    return clockFunction() ? clockFunction()() : QDateTime::currentDateTime();
}

QString buildEdsHeader(const QDateTime &modified)
{
    const QStringList lines { QStringLiteral(";"), QString(), QStringLiteral("[FileInfo]"),
        QStringLiteral("FileName= KelvoMotor Single Axis Canopen.eds"),
        QStringLiteral("FileVersion=0"), QStringLiteral("FileRevision=0"),
        QStringLiteral("EDSVersion=1.0"), QStringLiteral("Description= CANopen Slaver"),
        QStringLiteral("CreationTime=10:00:00"), QStringLiteral("CreationDate=2019-07-23"),
        QStringLiteral("CreatedBy=Tarnwell"),
        QStringLiteral("ModificationTime= ") + modified.toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("ModificationDate= ") + modified.toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("ModifiedBy=Ta") };
    // join puts line feeds only between the lines, so the last line needs its own.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The sub count, the sub 0 default, the transmission type and both times are passed as bare hex
// digits and get their 0x here. cobIdOffset must bring its own prefix.
QString buildPdoCommunicationSection(const QString &index, const QString &subCount,
    const QString &objectName, const QString &sub0Name, const QString &sub0Default,
    const QString &cobIdOffset, const QString &sub1Name, const QString &sub2Name,
    const QString &transType, const QString &sub3Name, const QString &inhibitTime,
    const QString &sub4Name, const QString &sub5Name, const QString &eventTime)
{
    // The key order differs between the sub-indexes; it is kept as masters
    // have always been given it.
    QString t = section(
        index, { "SubNumber=0x" + subCount, "ParameterName=" + objectName, "ObjectType=9" });
    t += section(sub0Name,
        { "ParameterName=Number of Entries", "ObjectType=7", "AccessType=ro", "DataType=0x0005",
            "PDOMapping=0", "DefaultValue=0x" + sub0Default });
    // $NODEID stands for the node's number, which the reader of the EDS adds: offset 0x180 on node
    // 5 gives COB-ID 0x185.
    t += section(sub1Name,
        { "ParameterName=COB-ID", "ObjectType=7", "AccessType=ro", "DataType=0x0007",
            "PDOMapping=0", "DefaultValue=$NODEID+" + cobIdOffset });
    t += section(sub2Name,
        { "ParameterName=Transmission type", "ObjectType=7", "AccessType=rw", "DataType=0x0005",
            "PDOMapping=0", "DefaultValue=0x" + transType, "LowLimit=0x00", "HighLimit=0xFF" });
    t += section(sub3Name,
        { "ParameterName=Inhibit timer", "ObjectType=7", "DataType=0x0006", "AccessType=rw",
            "DefaultValue=0x" + inhibitTime, "PDOMapping=0", "LowLimit=0x0000",
            "HighLimit=0xFFFF" });
    t += section(sub4Name,
        { "ParameterName=Compatibility Entry", "ObjectType=7", "DataType=0x0005", "AccessType=ro",
            "DefaultValue=0x0", "PDOMapping=0" });
    t += section(sub5Name,
        { "ParameterName=Event Timer", "ObjectType=7", "DataType=0x0006", "AccessType=rw",
            "DefaultValue=0x" + eventTime, "PDOMapping=0", "LowLimit=0x0000", "HighLimit=0xFFFF" });
    // section leaves its last key line open and this line feed ends it. Together with the two that
    // begin the next object it leaves two blank lines between objects, against one between the
    // sections of an object.
    return t + QLatin1Char('\n');
}

// The entry values are hex digits without 0x, which is added here. entryCount is written as it
// comes, which reads the same in hex and decimal over its range of 0 to 4.
QString buildPdoMappingSection(const QString &index, const QString &subCount,
    const QString &objectName, const QString &sub0Name, const QString &entryCount,
    const QString &entry1Section, const QString &entry1Name, const QString &entry1Value,
    const QString &entry2Section, const QString &entry2Name, const QString &entry2Value,
    const QString &entry3Section, const QString &entry3Name, const QString &entry3Value,
    const QString &entry4Section, const QString &entry4Name, const QString &entry4Value)
{
    QString t = section(
        index, { "SubNumber=0x" + subCount, "ParameterName=" + objectName, "ObjectType=9" });
    t += section(sub0Name,
        { "ParameterName=Number of Entries", "ObjectType=7", "DataType=0x0005", "AccessType=rw",
            "DefaultValue=" + entryCount, "PDOMapping=0", "LowLimit=0", "HighLimit=4" });
    const QString entries[4][3] = { { entry1Section, entry1Name, entry1Value },
        { entry2Section, entry2Name, entry2Value }, { entry3Section, entry3Name, entry3Value },
        { entry4Section, entry4Name, entry4Value } };
    // One loop writes the four entry sections, so their keys and limits cannot differ.
    for (const auto &e : entries)
        t += section(e[0],
            { "ParameterName=" + e[1], "ObjectType=7", "DataType=0x0007", "AccessType=rw",
                "DefaultValue=0x" + e[2], "PDOMapping=0", "LowLimit=0x00000000",
                "HighLimit=0xFFFFFFFF" });
    return t + QLatin1Char('\n');
}

// The 0x is left to the callers' section builders, which put it before the digits where a key
// needs it.
QString numberText(int value)
{
    return QString::number(value, 16);
}

QByteArray buildPdoObjects(const canopen::MappingState &state)
{
    QString text;
    const auto comm = [&](bool transmit) {
        const auto &pdos = transmit ? state.tx : state.rx;
        // The first index is the bool itself: false picks the receive row, true the transmit row.
        const char *const offsets[2][4]
            = { { "0x200", "0x300", "0x400", "0x500" }, { "0x180", "0x280", "0x380", "0x480" } };
        for (int k = 0; k < 4; ++k) {
            const QString index = QString::number((transmit ? 0x1800 : 0x1400) + k, 16).toUpper();
            const QString name
                = (transmit ? QStringLiteral(" Transmit") : QStringLiteral(" Receive"))
                + QStringLiteral(" PDO Communication Parameter ") + QString::number(k + 1);
            const QString sub = index + QStringLiteral("sub");
            // The sub count 06 includes sub-index 0, while the default of sub-index 0 is 05, the
            // highest sub-index that follows it.
            text += buildPdoCommunicationSection(index, QStringLiteral("06"), name, sub + '0',
                QStringLiteral("05"), QLatin1String(offsets[transmit][k]), sub + '1', sub + '2',
                numberText(pdos[k].transType), sub + '3', numberText(pdos[k].inhibitTime),
                sub + '4', sub + '5', numberText(pdos[k].eventTime));
        }
    };
    const auto mapping = [&](bool transmit) {
        const auto &pdos = transmit ? state.tx : state.rx;
        const auto &objects = transmit ? state.txObjects : state.rxObjects;
        for (int k = 0; k < 4; ++k) {
            // Upper case is applied before "sub" is appended, so the second transmit object gives
            // 1A01 and 1A01sub0, with "sub" still in lower case.
            const QString index = QString::number((transmit ? 0x1A00 : 0x1600) + k, 16).toUpper();
            const QString name
                = (transmit ? QStringLiteral(" Transmit") : QStringLiteral(" Receive"))
                + QStringLiteral(" PDO Mapping Parameter ") + QString::number(k + 1);
            const QString sub = index + QStringLiteral("sub");
            QString sections[4], names[4], values[4];
            for (int j = 0; j < 4; ++j) {
                sections[j] = sub + QString::number(j + 1);
                names[j] = (transmit ? QStringLiteral("TPDO") : QStringLiteral("RPDO"))
                    + QString::number(k + 1) + QLatin1Char(' ') + QLatin1String(Ordinals[j])
                    + QStringLiteral(" parameter");
                const int chosen = pdos[k].entries[j];
                // The choice is an index into this side's object list, and at() requires one
                // inside it. With ten objects, 9 is the last usable choice; 10 or -1 takes the
                // zero text.
                values[j] = chosen >= 0 && chosen < objects.size() ? objects.at(chosen).valueText
                                                                   : QStringLiteral("00000000");
            }
            // All four entry sections are written whatever the number is: with a number of 2, sub3
            // and sub4 still appear with their values.
            text += buildPdoMappingSection(index, QStringLiteral("05"), name, sub + '0',
                numberText(pdos[k].number), sections[0], names[0], values[0], sections[1], names[1],
                values[1], sections[2], names[2], values[2], sections[3], names[3], values[3]);
        }
    };
    // Both lambdas append to the same text, so the order of these calls is the order of the
    // objects in the file.
    comm(false);
    mapping(false);
    comm(true);
    mapping(true);
    return text.toLatin1();
}

QByteArray toCrLf(const QByteArray &text)
{
    QByteArray out;
    // Leaves room for one added byte per 16 bytes of input; text with shorter lines merely makes
    // the array grow.
    out.reserve(text.size() + text.size() / 16);
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r') {
            out += "\r\n";
            // Skips the line feed of a CR LF pair, which would otherwise give a second line end.
            // Text already in CR LF therefore comes out unchanged.
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray assemble(const QString &header, const QByteArray &fragmentA, const QByteArray &fragmentB,
    const QByteArray &objects, const QByteArray &fragmentD)
{
    QByteArray all = header.toUtf8();
    all += fragmentA;
    // Ends the fragment's last line if it is open, so that the next part cannot run on from it; a
    // fragment that already ends in a line feed is followed by a blank line.
    all += '\n';
    all += fragmentB;
    all += '\n';
    all += objects;
    all += '\n';
    all += fragmentD;
    return toCrLf(all);
}

} // namespace eds
