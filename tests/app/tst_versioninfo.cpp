// The drive version information: the model table, the dialog refreshed
// from the identification registers of the shipped parameter table, and the
// model text it leaves in the hub.

#include "app/drivemodels.h"
#include "app/versioninfordialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "support/recordingseam.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardItem>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Checks how a drive model code becomes a name, a description and a dialog state. Before each test
// function and each data row, init() builds a new monitor and takes the hub and the dialog from
// it. A test then writes registers into the hub's parameter table with store(), calls refresh(),
// and compares the returned text, the dialog's widgets and the hub's driveModelText. The registers
// must be written before the refresh, since the dialog's text is composed from them at that point.
class tst_VersionInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modelTable();
    void startsHiddenAndEmpty();
    void modelCodes_data();
    void modelCodes();
    void listedModelShowsItsLines();
    void unlistedAfterListedKeepsTheOldContents();
    void numbersComeFromTheRegisterValueNotTheText();
    void sizeFollowsOnlyWhileHidden();
    void hubRefreshNamesTheModel();

private:
    // Stores a register text the way a drive read does: the cell shows it as
    // its row says and keeps the register value.
    void store(const char *address, const QString &registerText)
    {
        const QString key = QLatin1String(address);
        paramcells::storeRegisterText(m_hub->modelOf(key), m_hub->rowOf(key), registerText);
    }
    // Has to run before the store() whose text should follow the mark: store() writes the cell in
    // the form its row asks for. With "D", a stored 00001000 reads "4096".
    void setRadix(const char *address, const QString &mark)
    {
        const QString key = QLatin1String(address);
        m_hub->modelOf(key)->item(m_hub->rowOf(key), paramcells::RadixColumn)->setText(mark);
    }
    // Leaves out 133E, the model code, so that each test picks its own model and the other fields
    // stay the same.
    void storeIdentity()
    {
        store("1338", "02030006");
        store("133C", "20250108");
        store("1334", "0000007B");
        store("133A", "20240315");
        store("1336", "00010203");
        store("1340", "20240301");
    }
    // The text goes in with a filler word and comes back through the pointer. The exact comparison
    // in listedModelShowsItsLines() shows that the dialog replaces the filler and does not append
    // to it.
    QString refresh()
    {
        QString text = QStringLiteral("ignored");
        m_dialog->showDriveVersion(&text);
        return text;
    }
    // These three look widgets up by object name and give null when no child of that type has it.
    // The tests use the result unchecked, so a rename in the form has to be repeated here.
    QGroupBox *groupBox() const { return m_dialog->findChild<QGroupBox *>("groupBox"); }
    QLabel *label() const { return m_dialog->findChild<QLabel *>("label_2"); }
    QTextEdit *textEdit() const { return m_dialog->findChild<QTextEdit *>("textEdit"); }

    // Declared before the monitor so that it is also destroyed after it, the same order cleanup()
    // follows.
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    // Borrowed from the monitor, not owned here. Both pointers are stale after cleanup() until the
    // next init() sets them again.
    MainWindow *m_hub = nullptr;
    VersionInforDialog *m_dialog = nullptr;
};

void tst_VersionInfo::init()
{
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    m_hub = m_monitor->paraTableWindow;
    m_dialog = m_hub->versionInfoDialog;
    // A failed check in init() makes QtTest skip the test function, so no test goes on to use a
    // null dialog.
    QVERIFY(m_dialog);
}

void tst_VersionInfo::cleanup()
{
    m_monitor.reset();
    m_seam.reset();
}

void tst_VersionInfo::modelTable()
{
    // The run 0x1000 to 0x1018 gives 25 codes and the two single ones make 27, the number of
    // different names expected below. Comparing the lists whole also fixes the order of the table
    // and rules out a repeated code.
    QList<quint32> codes;
    for (quint32 code = 0x1000; code <= 0x1018; ++code)
        codes << code;
    codes << 0x1100 << 0x1200;
    QList<quint32> listed;
    const QRegularExpression name(QStringLiteral("^[A-Z]{2}-[A-Z]{3}-[0-9]{2}-[0-9]{2}-[A-Z]{4}$"));
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    QStringList names;
    for (const DriveModel &model : driveModels()) {
        listed << model.code;
        names << model.name;
        QVERIFY2(name.match(model.name).hasMatch(), qPrintable(model.name));
        const QStringList lines = model.description.split('\n');
        QCOMPARE(lines.size(), 5); // four lines, each ending in a line feed
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(model.description.contains(chinese), model.code == 0x1100);
        // Compares addresses, not contents: the lookup must return the table's own entry, so the
        // table has to outlive the call and not be built anew each time.
        QCOMPARE(findDriveModel(model.code), &model);
    }
    QCOMPARE(listed, codes);
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 27);
    QVERIFY(!findDriveModel(0));
}

void tst_VersionInfo::startsHiddenAndEmpty()
{
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->parent(), m_hub);
    QCOMPARE(m_dialog->paraTableWindow, m_hub);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Version information"));
    QCOMPARE(groupBox()->title(), QStringLiteral("Current drive model"));
    // isHidden() asks for the box's own state. isVisible() would be false here in any case,
    // because the dialog around it is not shown.
    QVERIFY(groupBox()->isHidden());
    QCOMPARE(label()->text(), QStringLiteral("未检测"));
    QVERIFY(label()->font().underline());
    QCOMPARE(label()->font().pointSize(), 11);
    QVERIFY(textEdit()->isReadOnly());
    QCOMPARE(m_hub->driveModelText, QStringLiteral("Undetected"));
}

void tst_VersionInfo::modelCodes_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("model"); // "" unlisted
    QTest::newRow("00001000") << "00001000"
                              << "KV-SBC-03-48-CANO";
    QTest::newRow("00001018") << "00001018"
                              << "KV-IDS-10-24-INTL";
    QTest::newRow("00001100") << "00001100"
                              << "KV-SBC-20-72-CANZ";
    QTest::newRow("00001200") << "00001200"
                              << "KV-SHV-30-96-HVEC";
    // The unlisted codes sit next to listed ones: 0x1019 is one past the end of the run and 0x1101
    // one past a single code, so a lookup by range or by nearest entry would fail.
    QTest::newRow("00001019") << "00001019"
                              << "";
    QTest::newRow("00001101") << "00001101"
                              << "";
    QTest::newRow("00000000") << "00000000"
                              << "";
    QTest::newRow("not a number") << "zz"
                                  << "";
}

void tst_VersionInfo::modelCodes()
{
    QFETCH(QString, cell);
    QFETCH(QString, model);
    storeIdentity();
    const QModelIndex index = m_hub->modelOf("133E")->index(m_hub->rowOf("133E"), 2);
    // "zz" is no register value, so it is put straight into the cell as text and does not pass
    // through store().
    if (cell == "zz")
        paramcells::setRowValueText(m_hub->modelOf("133E"), index.row(), cell);
    else
        store("133E", cell);
    refresh();
    if (model.isEmpty()) {
        QCOMPARE(m_hub->driveModelText, QStringLiteral("Identification error"));
        QVERIFY(groupBox()->isHidden());
        QCOMPARE(label()->text(), QStringLiteral("未检测"));
        QVERIFY(textEdit()->toPlainText().isEmpty());
    } else {
        QCOMPARE(m_hub->driveModelText, model);
        QVERIFY(!groupBox()->isHidden());
        QCOMPARE(label()->text(), model);
        // Only the start is compared, because the version and factory lines follow the
        // description.
        QVERIFY(textEdit()->toPlainText().startsWith(
            findDriveModel(cell.toUInt(nullptr, 16))->description));
    }
    // An unknown or unreadable code must show in the hub's text alone, without a message being
    // raised.
    QCOMPARE(m_seam->messageCount(), 0);
}

void tst_VersionInfo::listedModelShowsItsLines()
{
    storeIdentity();
    // Of the stored registers only the factory number is converted, 0000007B to 123. The others
    // appear as their eight digits, leading zeros included.
    store("133E", "00001009");
    const QString text = refresh();
    const QString expected = QStringLiteral(
        "Kelvo SBE series bus servo drive, interfaces: USB, RS485, EtherCAT\n"
        "Rated current: 5A  Overload multiple: 3 times  Maximum current: 15A  Supply voltage: "
        "DC 24V-60V\n"
        "Position feedback: incremental encoder, 17-bit and 23-bit absolute encoder, resolver\n"
        "Operating temperature: -20 to +55 degrees C\n"
        "Software version number: 02030006  Software version date: 20250108\n"
        "Factory number: 123  Date of manufacture: 20240315\n"
        "Product encoding: 00010203  Product encoding date: 20240301");
    QCOMPARE(text, expected);
    QCOMPARE(textEdit()->toPlainText(), expected);
    QCOMPARE(label()->text(), QStringLiteral("KV-SBE-05-48-ECAT"));
    QCOMPARE(m_hub->driveModelText, QStringLiteral("KV-SBE-05-48-ECAT"));
}

void tst_VersionInfo::unlistedAfterListedKeepsTheOldContents()
{
    storeIdentity();
    store("133E", "00001000");
    refresh();
    const QString shown = textEdit()->toPlainText();
    store("133E", "00000000");
    refresh();
    // The box is hidden but not cleared, so the old name and text remain in it. Only the hub's
    // text tells that the last refresh found no model.
    QVERIFY(groupBox()->isHidden());
    QCOMPARE(m_hub->driveModelText, QStringLiteral("Identification error"));
    QCOMPARE(label()->text(), QStringLiteral("KV-SBC-03-48-CANO"));
    QCOMPARE(textEdit()->toPlainText(), shown);

    store("133E", "00001001");
    refresh();
    QVERIFY(!groupBox()->isHidden());
    QCOMPARE(label()->text(), QStringLiteral("KV-SBC-05-48-CANO"));
    QVERIFY(textEdit()->toPlainText() != shown);
}

void tst_VersionInfo::numbersComeFromTheRegisterValueNotTheText()
{
    // Rows shown in decimal: the model code 0x1000 reads "4096" and the
    // factory number 0x7B "123"; read back as hex texts they would name no
    // model and the number 291.
    setRadix("133E", "D");
    setRadix("1334", "D");
    // Runs after the marks are set, so that the factory number is written in decimal.
    storeIdentity();
    store("133E", "00001000");
    QCOMPARE(m_hub->valueText("133E"), QStringLiteral("4096"));
    QCOMPARE(m_hub->valueText("1334"), QStringLiteral("123"));
    const QString text = refresh();
    QCOMPARE(m_hub->driveModelText, QStringLiteral("KV-SBC-03-48-CANO"));
    QVERIFY(text.contains(QStringLiteral("\nFactory number: 123  Date of manufacture: ")));

    // A factory-number cell holding no usable text shows 0; other empty
    // cells show as empty fields.
    paramcells::setRowValueText(m_hub->modelOf("1334"), m_hub->rowOf("1334"), QString());
    paramcells::setRowValueText(m_hub->modelOf("1338"), m_hub->rowOf("1338"), QString());
    // The three spaces after "number:" are the one that follows the colon and the two that part
    // the fields, with nothing between them.
    QVERIFY(refresh().contains(QStringLiteral(
        "Software version number:   Software version date: 20250108\nFactory number: 0  ")));
}

void tst_VersionInfo::sizeFollowsOnlyWhileHidden()
{
    storeIdentity();
    store("133E", "00001000");
    // Hidden, the dialog is fitted to its text: at least 600 x 300, every
    // line on one line and all of them seen.
    auto textWhole = [this] {
        // The dialog has to be shown and its events processed before the sizes mean anything. It
        // is hidden again at the end so that the next refresh() finds it hidden. Equal block and
        // line counts mean that no line was wrapped.
        m_dialog->show();
        QCoreApplication::processEvents();
        QTextEdit *box = m_dialog->ui->textEdit;
        const bool whole = m_dialog->width() >= 600 && m_dialog->height() >= 300
            && box->document()->size().height() <= box->viewport()->height()
            && box->document()->size().width() <= box->viewport()->width() + 1
            && box->document()->blockCount() == box->document()->lineCount();
        m_dialog->hide();
        return whole;
    };
    // Starts below 600 x 300, so the check passes only if the refresh enlarges the dialog.
    m_dialog->resize(300, 200);
    refresh();
    QVERIFY(textWhole());

    // While the dialog is open its size belongs to the user: the text of another model must not
    // change 900 x 700.
    m_dialog->show();
    m_dialog->resize(900, 700);
    store("133E", "00001100");
    refresh();
    QCOMPARE(m_dialog->size(), QSize(900, 700));

    m_dialog->hide();
    store("133E", "00001000");
    refresh();
    QVERIFY(textWhole());
}

void tst_VersionInfo::hubRefreshNamesTheModel()
{
    // The hub's refresh hands the dialog a copy and the dialog leaves the
    // model text, which ends the shell title, in the hub.
    store("133E", "00001200");
    m_hub->showDriveModel();
    QCOMPARE(m_hub->driveModelText, QStringLiteral("KV-SHV-30-96-HVEC"));
    // A second refresh with an unlisted code must replace the name left by the first.
    store("133E", "00001019");
    m_hub->showDriveModel();
    QCOMPARE(m_hub->driveModelText, QStringLiteral("Identification error"));
}

QTEST_MAIN(tst_VersionInfo)
#include "tst_versioninfo.moc"
