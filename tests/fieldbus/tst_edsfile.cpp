// The EDS file of the CANopen mapping window: its bytes with a fixed clock
// and marker fragments, the boxes of a missing fragment, a cancelled or
// failed save, and the whole file with the shipped fragments as Python's
// configparser (an independent reader) sees it.

#include "fieldbus/canopenmappingmainwindow.h"
#include "fieldbus/edsfile.h"
#include "support/recordingseam.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{

// The month, day, hour, minute and second are all single digits, so a missing leading zero in the
// two modification lines of Header would show: 7:8:9 must come out as 07:08:09.
const QDateTime FixedClock(QDate(2026, 5, 4), QTime(7, 8, 9));

// The text that must open the file, kept with LF ends and passed through crlf() before it is
// compared. The two modification lines are FixedClock written out, while the creation lines are
// constants of the format. The space after some of the equals signs is part of the expected bytes.
const char *const Header = ";\n"
                           "\n"
                           "[FileInfo]\n"
                           "FileName= KelvoMotor Single Axis Canopen.eds\n"
                           "FileVersion=0\n"
                           "FileRevision=0\n"
                           "EDSVersion=1.0\n"
                           "Description= CANopen Slaver\n"
                           "CreationTime=10:00:00\n"
                           "CreationDate=2019-07-23\n"
                           "CreatedBy=Tarnwell\n"
                           "ModificationTime= 07:08:09\n"
                           "ModificationDate= 2026-05-04\n"
                           "ModifiedBy=Ta\n";

// RPDO1's communication object with its defaults (255, 0, 0), after its two
// leading line feeds.
const char *const Rpdo1Communication = "[1400]\n"
                                       "SubNumber=0x06\n"
                                       "ParameterName= Receive PDO Communication Parameter 1\n"
                                       "ObjectType=9\n"
                                       "\n"
                                       "[1400sub0]\n"
                                       "ParameterName=Number of Entries\n"
                                       "ObjectType=7\n"
                                       "AccessType=ro\n"
                                       "DataType=0x0005\n"
                                       "PDOMapping=0\n"
                                       "DefaultValue=0x05\n"
                                       "\n"
                                       "[1400sub1]\n"
                                       "ParameterName=COB-ID\n"
                                       "ObjectType=7\n"
                                       "AccessType=ro\n"
                                       "DataType=0x0007\n"
                                       "PDOMapping=0\n"
                                       "DefaultValue=$NODEID+0x200\n"
                                       "\n"
                                       "[1400sub2]\n"
                                       "ParameterName=Transmission type\n"
                                       "ObjectType=7\n"
                                       "AccessType=rw\n"
                                       "DataType=0x0005\n"
                                       "PDOMapping=0\n"
                                       "DefaultValue=0xff\n"
                                       "LowLimit=0x00\n"
                                       "HighLimit=0xFF\n"
                                       "\n"
                                       "[1400sub3]\n"
                                       "ParameterName=Inhibit timer\n"
                                       "ObjectType=7\n"
                                       "DataType=0x0006\n"
                                       "AccessType=rw\n"
                                       "DefaultValue=0x0\n"
                                       "PDOMapping=0\n"
                                       "LowLimit=0x0000\n"
                                       "HighLimit=0xFFFF\n"
                                       "\n"
                                       "[1400sub4]\n"
                                       "ParameterName=Compatibility Entry\n"
                                       "ObjectType=7\n"
                                       "DataType=0x0005\n"
                                       "AccessType=ro\n"
                                       "DefaultValue=0x0\n"
                                       "PDOMapping=0\n"
                                       "\n"
                                       "[1400sub5]\n"
                                       "ParameterName=Event Timer\n"
                                       "ObjectType=7\n"
                                       "DataType=0x0006\n"
                                       "AccessType=rw\n"
                                       "DefaultValue=0x0\n"
                                       "PDOMapping=0\n"
                                       "LowLimit=0x0000\n"
                                       "HighLimit=0xFFFF\n";

// The input must hold bare LF ends: a CR LF already in it would become CR CR LF. It works on a
// copy because replace() changes the array in place.
QByteArray crlf(const QByteArray &lf)
{
    QByteArray out = lf;
    return out.replace("\n", "\r\n");
}

// Opened without the Text flag, so the line ends reach the disk as given. An existing file is cut
// to nothing first, and a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The marker text keeps a file that cannot be opened apart from one that is empty, so a comparison
// with expected bytes fails with a telling value.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The text of one section of the file (CR LF ends), from its name line to
// the empty line after it.
QByteArray sectionOf(const QByteArray &file, const QByteArray &name)
{
    // The closing bracket is part of the search, so "1601" does not stop at "[1601sub0]". The
    // leading CR LF means that a section on the very first line would not be found. A missing
    // section gives an empty array, on which the contains() checks of the tests fail.
    const int at = file.indexOf("\r\n[" + name + "]\r\n");
    if (at < 0)
        return {};
    // The position at is the CR before the name line, so the section starts at + 2. The length end
    // - at takes in the CR LF of the last line but not the empty line: with at = 10 and end = 50,
    // bytes 12 to 51 are returned. A section without an empty line after it runs to the end of the
    // file.
    const int end = file.indexOf("\r\n\r\n", at + 2);
    return file.mid(at + 2, end < 0 ? -1 : end - at);
}

// Makes a folder refuse new files (also for root, through the immutable
// flag where the file system has it) for its lifetime.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(path)
    {
        // A result other than 0 covers a missing chattr, a file system without the flag and a user
        // without the right to set it. In those cases the permissions below do the work alone.
        m_immutable = QProcess::execute("chattr", { "+i", path }) == 0;
        // Dropping the write bit stops an ordinary user from creating files here, but not root,
        // hence the flag above. Once the flag is set this call has no effect, and its result is
        // not needed.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        // The flag must go first, because the permissions of an immutable folder cannot be
        // changed.
        if (m_immutable)
            QProcess::execute("chattr", { "-i", m_path });
        // Without the write bit back, QTemporaryDir could not delete the files in this folder at
        // the end.
        QFile::setPermissions(
            m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QString m_path;
    // Remembers whether the flag was really set, so that the destructor clears just what the
    // constructor did.
    bool m_immutable = false;
};

} // namespace

// Every test row gets its own window with default settings, while the temporary folder, the marker
// fragments and the fixed clock are shared by the whole run. Tests therefore write under different
// file names, and a setting made in one row cannot reach the next.
class TestEdsFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void goldenFileWithMarkerFragments();
    void transmitObjects_data();
    void transmitObjects();
    void missingFragmentStopsBeforeTheDialog_data();
    void missingFragmentStopsBeforeTheDialog();
    void ruleViolationBlocksGeneration();
    void cancelledOrFailedSaveKeepsTheOldFile_data();
    void cancelledOrFailedSaveKeepsTheOldFile();
    void shippedFragmentsMakeAWholeEds();

private:
    // Removed with its contents when the test object goes, so a folder locked by a test has to be
    // writable again by then.
    QTemporaryDir m_dir;
    // Folder of the three small fragments. Tests point dataFolder at it when the shipped texts do
    // not matter.
    QString m_markers;
    std::unique_ptr<CanopenMappingMainWindow> m_window;
};

void TestEdsFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_markers = m_dir.filePath("markers");
    QVERIFY(QDir().mkpath(m_markers));
    // Each with other line ends: CR LF, none at the end, a lone CR.
    QVERIFY(writeFile(m_markers + "/Can402_A.dbc", "[A]\r\nmarker=A\r\n"));
    // No line end after the last line: the golden file still expects one there, before the empty
    // lines that lead into the objects.
    QVERIFY(writeFile(m_markers + "/Can402_B.dbc", "[B]\nmarker=B"));
    // The lone CR has to come out as a full CR LF, which the check on the end of the golden file
    // proves.
    QVERIFY(writeFile(m_markers + "/Can402_D.dbc", "[D]\rmarker=D\n"));
    // Set before the first window is built and left in place, so every file of the run carries the
    // same two modification lines.
    eds::setClock([] { return FixedClock; });
}

void TestEdsFile::init()
{
    // Built in the build folder, so it holds the shipped object lists.
    m_window = std::make_unique<CanopenMappingMainWindow>();
    // Stops a row at once when the window came up with too few objects, instead of letting it fail
    // later in a comparison of file contents.
    QVERIFY(m_window->rxNotConfiguredIndex >= 28);
}

// Runs after a failed row as well, so the next one does not start beside an old window.
void TestEdsFile::cleanup()
{
    m_window.reset();
}

// Goes the user's way, from the button through the save dialog to the closing message, and then
// checks the file in layers: line ends, exact start and end, order of the objects, and single
// sections that depend on a setting. Last it saves over the same path.
void TestEdsFile::goldenFileWithMarkerFragments()
{
    CanopenMappingMainWindow &w = *m_window;
    w.dataFolder = m_markers;
    // RPDO2 maps the first object; TPDO1 has an event timer of 50 (its
    // default) and transmission type 254.
    w.rxPdos[1].entries[0].combo->setCurrentIndex(0);
    // One entry is mapped, so the count is 1. It comes back as the default value of 1601sub0.
    w.rxPdos[1].pdoNumberSpin->setValue(1);
    w.txPdos[0].transTypeSpin->setValue(254);
    const QString path = m_dir.filePath("golden.eds");
    RecordingSeam seam;
    // The answer must be waiting before the click, since click() runs the whole save, dialog
    // included, before it returns.
    seam.fileAnswers << path;
    w.findChild<QPushButton *>("pushButton")->click();

    QCOMPARE(seam.ofKind(RecordingSeam::Kind::SaveFile).size(), 1);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::SaveFile).first().title, QStringLiteral("Save file"));
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::SaveFile).first().text, QStringLiteral("(*.eds)"));
    // Exactly one message: a success must not come together with a warning.
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Information);
    QCOMPARE(seam.last()->title, QStringLiteral("information"));
    QCOMPARE(seam.last()->text, "eds File generated successfully, path :\n" + path);

    const QByteArray file = readFile(path);
    // Equal counts rule out a bare LF, and the search for CR CR rules out an end that was
    // converted twice, as could happen to fragment A, which already has CR LF.
    QVERIFY(!file.contains("\r\r") && file.count('\n') == file.count("\r\n"));
    // header, A, LF B LF, objects, LF D.
    const QByteArray start = crlf(QByteArray(Header) + "[A]\nmarker=A\n\n[B]\nmarker=B\n\n\n"
        + Rpdo1Communication + "\n\n[1401]\n");
    // Reaching as far as the name of the second object also fixes the two empty lines between
    // objects.
    QCOMPARE(file.left(start.size()), start);
    QVERIFY(file.endsWith(crlf("HighLimit=0xFFFFFFFF\n\n[D]\nmarker=D\n")));
    // The sixteen objects in order, each once.
    int at = 0;
    // Two empty lines precede a main object, against one before its sub-objects, so the search
    // text cannot match a sub-object.
    for (const char *index : { "1400", "1401", "1402", "1403", "1600", "1601", "1602", "1603",
             "1800", "1801", "1802", "1803", "1A00", "1A01", "1A02", "1A03" }) {
        const int next = file.indexOf(QByteArray("\r\n\r\n\r\n[") + index + "]\r\n", at);
        // Each search starts at the previous hit. An object that is absent or stands too early
        // gives -1, which is not greater than the last position, and the index is printed as the
        // reason.
        QVERIFY2(next > at, index);
        at = next;
    }
    // Index 1601 belongs to RPDO2, which is rxPdos[1], so the default of 1 here is the count set
    // above.
    QCOMPARE(sectionOf(file, "1601sub0"),
        crlf("[1601sub0]\nParameterName=Number of Entries\nObjectType=7\nDataType=0x0005\n"
             "AccessType=rw\nDefaultValue=1\nPDOMapping=0\nLowLimit=0\nHighLimit=4\n"));
    // The mapping value packs index, sub-index and length in bits: 0x6040, 00 and 0x10, so a
    // 16-bit object. The wording "1th" is what the file has to hold.
    QCOMPARE(sectionOf(file, "1601sub1"),
        crlf("[1601sub1]\nParameterName=RPDO2 1th parameter\nObjectType=7\nDataType=0x0007\n"
             "AccessType=rw\nDefaultValue=0x60400010\nPDOMapping=0\nLowLimit=0x00000000\n"
             "HighLimit=0xFFFFFFFF\n"));
    // "Not configured" maps 00000000, a number a master can read.
    QVERIFY(sectionOf(file, "1A03sub4").contains("ParameterName=TPDO4 4th parameter\r\n"));
    // The line ends on both sides make the match exact, so a longer or shorter number would fail.
    QVERIFY(sectionOf(file, "1A03sub4").contains("\r\nDefaultValue=0x00000000\r\n"));
    QVERIFY(sectionOf(file, "1800")
                .contains("ParameterName= Transmit PDO Communication Parameter 1\r\n"));
    // Transmission type 254 is 0xfe, in lower case like the 0xff of RPDO1.
    QVERIFY(sectionOf(file, "1800sub2").contains("\r\nDefaultValue=0xfe\r\n"));
    // 50 in hex is 0x32, so the event timer lands in sub-index 5 while the inhibit timer in
    // sub-index 3 stays 0.
    QVERIFY(sectionOf(file, "1800sub5").contains("\r\nDefaultValue=0x32\r\n"));
    QVERIFY(sectionOf(file, "1800sub3").contains("\r\nDefaultValue=0x0\r\n"));

    // A second run with other settings replaces the file whole; only the
    // clock lines would differ between two runs with the same settings.
    w.rxPdos[1].pdoNumberSpin->setValue(0);
    // The second save asks for a path again and needs an answer of its own.
    seam.fileAnswers << path;
    w.generateEdsFile();
    QVERIFY(sectionOf(readFile(path), "1601sub0").contains("\r\nDefaultValue=0\r\n"));
    // The count goes from 1 to 0, one digit for another, so the size must stay the same. Appended
    // text or a leftover tail of the first file would change it.
    QCOMPARE(readFile(path).size(), file.size());
}

// The identifiers rise by 0x100 per PDO from 0x180, so for TPDO4 that is 0x180 + 3 * 0x100 =
// 0x480.
void TestEdsFile::transmitObjects_data()
{
    QTest::addColumn<int>("pdo");
    QTest::addColumn<QString>("cobId");
    QTest::newRow("TPDO1") << 0 << "$NODEID+0x180";
    QTest::newRow("TPDO2") << 1 << "$NODEID+0x280";
    QTest::newRow("TPDO3") << 2 << "$NODEID+0x380";
    QTest::newRow("TPDO4") << 3 << "$NODEID+0x480";
}

// Looks at the text of the objects directly, with no dialog and no file. It still has bare LF ends
// at this stage, unlike the finished file.
void TestEdsFile::transmitObjects()
{
    QFETCH(int, pdo);
    QFETCH(QString, cobId);
    const QString objects = QString::fromLatin1(m_window->buildPdoObjects());
    // The number goes into the section name and the identifier into the last line: row TPDO3 looks
    // for [1802sub1] with $NODEID+0x380. The order of the keys is part of the match.
    const QString section = QStringLiteral("[180%1sub1]\nParameterName=COB-ID\nObjectType=7\n"
                                           "AccessType=ro\nDataType=0x0007\nPDOMapping=0\n"
                                           "DefaultValue=%2\n")
                                .arg(pdo)
                                .arg(cobId);
    QVERIFY(objects.contains(section));
}

// The messages are compared to the letter. A reports in English with a plain comma, B and D in
// Chinese with a full-width one.
void TestEdsFile::missingFragmentStopsBeforeTheDialog_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("A") << "A"
                       << "error"
                       << "File read failed,Can402_A.dbc";
    QTest::newRow("B") << "B"
                       << "错误"
                       << "文件读取失败，Can402_B.dbc";
    QTest::newRow("D") << "D"
                       << "错误"
                       << "文件读取失败，Can402_D.dbc";
}

// Builds a folder with two of the three fragments and expects one error box that names the third,
// before any path is asked for.
void TestEdsFile::missingFragmentStopsBeforeTheDialog()
{
    QFETCH(QString, missing);
    const QString folder = m_dir.filePath("without " + missing);
    QVERIFY(QDir().mkpath(folder));
    // QFile::copy() does not overwrite and returns false if the target is there, so a copy already
    // in place is accepted as well.
    for (const QString part : { "A", "B", "D" })
        if (part != missing)
            QVERIFY(QFile::copy(
                        m_markers + "/Can402_" + part + ".dbc", folder + "/Can402_" + part + ".dbc")
                || QFile::exists(folder + "/Can402_" + part + ".dbc"));
    m_window->dataFolder = folder;
    const QString path = m_dir.filePath("never.eds");
    RecordingSeam seam;
    // An answer is queued although no dialog should open: if one did, the save could go ahead and
    // the checks below would catch the file.
    seam.fileAnswers << path;
    m_window->generateEdsFile();
    // One entry in total, and it is the error box, so no save dialog came before or after it.
    QCOMPARE(seam.entries.size(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Critical);
    // QTEST compares with the named column of the current row.
    QTEST(seam.last()->title, "title");
    QTEST(seam.last()->text, "text");
    QVERIFY(!QFile::exists(path));
}

void TestEdsFile::ruleViolationBlocksGeneration()
{
    m_window->dataFolder = m_markers;
    // A count of 1 promises one mapped object, but the first entry is still empty. That gap is
    // what the message calls a discontinuity.
    m_window->rxPdos[0].pdoNumberSpin->setValue(1); // entry 1 "Not configured"
    const QString path = m_dir.filePath("blocked.eds");
    RecordingSeam seam;
    seam.fileAnswers << path;
    // The data folder is complete and a path is waiting, so the broken rule is the one thing left
    // to stop the save.
    m_window->findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(seam.entries.size(), 1);
    QCOMPARE(seam.last()->text,
        QStringLiteral("RxPdo1 Discontinuity!\nParameters involved:PDONumber: 1"));
    QVERIFY(!QFile::exists(path));
}

void TestEdsFile::cancelledOrFailedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target"); // "cancel", "read-only folder", "no folder"
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("read-only folder") << "read-only folder";
    QTest::newRow("no such folder") << "no folder";
}

// Puts a file with known content in place, lets the save end without success in one of three ways,
// and expects the old bytes and no other file in the folder.
void TestEdsFile::cancelledOrFailedSaveKeepsTheOldFile()
{
    QFETCH(QString, target);
    m_window->dataFolder = m_markers;
    const QString folder = m_dir.filePath("old " + target);
    QVERIFY(QDir().mkpath(folder));
    const QString existing = folder + "/mapping.eds";
    QVERIFY(writeFile(existing, "old content\r\n"));
    RecordingSeam seam;
    if (target == "cancel")
        seam.fileAnswers << QString();
    else if (target == "no folder")
        seam.fileAnswers << folder + "/missing/mapping.eds";
    else
        seam.fileAnswers << existing;
    {
        // The lock lives only in this block, so the folder is writable again before the checks
        // run, and also if the row fails later. The pointer stays empty in the rows that need no
        // lock.
        std::unique_ptr<ReadOnlyFolder> locked;
        // The folder refuses new names, but the old file in it could still be written. This row
        // thus demands a save that first goes to a new file in the folder and does not write over
        // the old one directly.
        if (target == "read-only folder")
            locked = std::make_unique<ReadOnlyFolder>(folder);
        m_window->generateEdsFile();
    }
    // The dialog comes up once in all three rows, so a failure is met after the path was chosen,
    // not before.
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::SaveFile).size(), 1);
    if (target == "cancel") {
        // Cancelling is the user's own choice and gives no box at all.
        QCOMPARE(seam.messageCount(), 0);
    } else {
        QCOMPARE(seam.messageCount(), 1);
        QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Critical);
        QCOMPARE(seam.last()->title, QStringLiteral("error"));
        // Both failing rows expect the same number, whatever the cause.
        QCOMPARE(
            seam.last()->text, QStringLiteral("eds File generation failed, error number 1333"));
    }
    QCOMPARE(readFile(existing), QByteArray("old content\r\n"));
    // A temporary file left behind by the failed save would show up here as a second name.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { "mapping.eds" });
}

// Checks the real fragments byte by byte, then has a full file made from them and read by a small
// Python script that knows nothing of the code under test.
void TestEdsFile::shippedFragmentsMakeAWholeEds()
{
    // The shipped fragments are ASCII, as the format asks.
    for (const QString part : { "A", "B", "D" }) {
        const QByteArray bytes
            = readFile(QStringLiteral(SERVO_SOURCE_DIR "/data/Can402_") + part + ".dbc");
        QVERIFY(!bytes.isEmpty());
        // The cast matters where char is signed: a byte of 0x80 or more would be negative there
        // and slip under the upper limit.
        for (const char c : bytes)
            QVERIFY2(uchar(c) < 0x80 && (uchar(c) >= 0x20 || c == '\n' || c == '\r' || c == '\t'),
                qPrintable(part));
    }
    // A preset's mapping with the fragments the build installed.
    m_window->findChild<QComboBox *>("comboBox_33")->setCurrentIndex(4);
    // dataFolder keeps the value the window gave it, so this test also covers how the installed
    // fragments are found.
    const QString path = m_dir.filePath("shipped.eds");
    RecordingSeam seam;
    seam.fileAnswers << path;
    m_window->findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Information);

    const QString check = m_dir.filePath("check_eds.py");
    // Strict mode rejects a section or key that occurs twice, and optionxform = str keeps the case
    // of the keys. A list needs SupportedObjects plus one key per object, and SubNumber 0x06 asks
    // for sub0 to sub5. Number fields may start with $NODEID+. Most findings are collected and
    // printed together, while wrong line ends, non-ASCII bytes or a parse error end the script at
    // once.
    QVERIFY(writeFile(check, R"(import configparser, sys
raw = open(sys.argv[1], 'rb').read()
raw.decode('ascii')
assert raw.count(b'\n') == raw.count(b'\r\n'), 'line ends'
eds = configparser.RawConfigParser(strict=True, interpolation=None)
eds.optionxform = str
eds.read_string(raw.decode('ascii'))
problems = []
def number(text):
    if text.startswith('$NODEID+'):
        text = text[len('$NODEID+'):]
    int(text, 0)
listed = []
for lst in ('MandatoryObjects', 'OptionalObjects', 'ManufacturerObjects'):
    if not eds.has_section(lst):
        problems.append('no [%s]' % lst)
        continue
    count = int(eds[lst]['SupportedObjects'], 0)
    for i in range(1, count + 1):
        listed.append('%04X' % int(eds[lst][str(i)], 0))
    if len(eds[lst]) != count + 1:
        problems.append('[%s] lists %d keys for %d objects' % (lst, len(eds[lst]) - 1, count))
for needed in ['1000', '1001', '1018'] + ['%X' % (b + k) for b in (0x1400, 0x1600, 0x1800, 0x1A00) for k in range(4)]:
    if needed not in listed:
        problems.append(needed + ' not listed')
if len(set(listed)) != len(listed):
    problems.append('an object is listed twice')
for index in listed:
    if not eds.has_section(index):
        problems.append('no section ' + index)
        continue
    obj = eds[index]
    if 'SubNumber' in obj:
        for k in range(int(obj['SubNumber'], 0)):
            if not eds.has_section('%ssub%X' % (index, k)):
                problems.append('no section %ssub%X' % (index, k))
for name in eds.sections():
    for key in ('DefaultValue', 'LowLimit', 'HighLimit'):
        if key in eds[name]:
            try:
                number(eds[name][key])
            except ValueError:
                problems.append('[%s] %s=%s' % (name, key, eds[name][key]))
for key in ('FileName', 'EDSVersion', 'ModificationDate'):
    if key not in eds['FileInfo']:
        problems.append('FileInfo lacks ' + key)
if eds['DeviceInfo']['NrOfRxPDO'] != '4' or eds['DeviceInfo']['NrOfTxPDO'] != '4':
    problems.append('PDO counts')
print('\n'.join(problems) if problems else 'ok %d objects' % len(listed))
)"));
    QProcess python;
    python.start("/usr/bin/python3", { check, path });
    // The limit keeps a hanging interpreter from blocking the run.
    QVERIFY(python.waitForFinished(30000));
    const QString out = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    // A failed assert or an exception ends with a code other than 0, and its trace goes to the
    // error output, so both outputs are shown.
    QVERIFY2(python.exitCode() == 0, qPrintable(out + python.readAllStandardError()));
    // Collected problems still exit with code 0, so the text has to be checked too.
    QVERIFY2(out.startsWith("ok "), qPrintable(out));
}

// The window needs a QApplication, which this macro creates in a widgets build. The class is
// declared in this source, so its moc output is included after it.
QTEST_MAIN(TestEdsFile)
#include "tst_edsfile.moc"
