// The link-parameter dialogs (RS422/485, CAN, communication time-out) against
// the simulated drive: their forms, the 1151 frame word, the loaded values
// shown by item index, each dialog's writes in order as one sequence, codes
// without an item left unwritten with a message, refused values, and a drive
// that stops answering.
#include "table/cellmarks.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/linkparamdialogs.h"

#include "ui_comouttestdialog.h"
#include "ui_rs485baseparadialog.h"
#include "ui_wizard_can2dialog.h"
#include "ui_wizard_can_dialog.h"

#include <QtTest>

namespace
{

// The two trailing spaces belong to the text: Rig::count() compares whole strings, so without them
// it would find nothing.
const QString kLinkError = QStringLiteral("Communication timeout!  ");

struct Rig {
    HubFixture f;
    RecordingSeam seam;
    MainWindow *hub = nullptr;

    bool start()
    {
        if (!startLink(f))
            return false;
        hub = f.hub();
        // Code, type, number base and text of each row; "H" texts are hexadecimal. Tests call
        // addRow() again with the same code to replace a value, as canWrites() does for 1156.
        const char *rows[][4] = { { "114E", "Uint16", "D", "1" }, { "114F", "Uint16", "D", "6" },
            { "1150", "Uint16", "D", "1" }, { "1151", "Uint16", "H", "0000" },
            { "1152", "Uint32", "D", "9600" }, { "1154", "Uint16", "D", "1" },
            { "1155", "Uint16", "D", "1" }, { "1156", "Uint16", "D", "2" },
            { "1157", "Uint16", "D", "10" }, { "1158", "Uint16", "D", "20" },
            { "1159", "Uint16", "D", "50" }, { "115A", "Uint16", "D", "10" },
            { "115B", "Uint16", "D", "3" }, { "115C", "Uint16", "H", "0000" } };
        for (const auto &row : rows)
            addRow(hub, row[0], row[1], row[2], row[3]);
        // Forgets the requests made while the link came up, so driveWrites() later lists just what
        // the test caused.
        f.sim.clearRequests();
        return true;
    }

    // Compares the text of all recorded entries, whatever their kind; each match adds 1 through
    // the bool.
    int count(const QString &text) const
    {
        int n = 0;
        for (const RecordingSeam::Entry &e : seam.entries)
            n += e.text == text;
        return n;
    }
};

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// forms() and frameWord() build the dialogs on their own. The other tests start a new Rig for each
// data row, so no row sees the table or drive registers left by another.
class tst_LinkDialogs : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void frameWord_data();
    void frameWord();
    void rs485Writes_data();
    void rs485Writes();
    void canWrites_data();
    void canWrites();
    void can2OpensTheCanopenView();
    void canFunctionSequence_data();
    void canFunctionSequence();
    void timeoutWrites_data();
    void timeoutWrites();
    void silentDriveHalfway();
};

void tst_LinkDialogs::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("items"); // "|"-separated; for a spin box "min..max"
    QTest::newRow("CAN node") << "can"
                              << "spinBox"
                              << "0..255";
    QTest::newRow("CAN report 1") << "can"
                                  << "spinBox_2"
                                  << "0..255";
    QTest::newRow("CAN report 3") << "can"
                                  << "spinBox_4"
                                  << "0..255";
    QTest::newRow("CAN baud") << "can"
                              << "comboBox"
                              << "0: 1Mbps|1: 800Kbps|2: 500Kbps|3: 250Kbps|4: 125Kbps|5: "
                                 "100Kbps|6: 50Kbps|7: 20Kbps";
    QTest::newRow("RS485 node") << "rs485"
                                << "spinBox_2"
                                << "1..254";
    QTest::newRow("RS485 custom baud") << "rs485"
                                       << "spinBox"
                                       << "110..3000000";
    QTest::newRow("RS485 baud") << "rs485"
                                << "comboBox"
                                << "4800bps|9600bps|14400bps|19200bps|38400bps|57600bps|"
                                   "115200bps|230400bps|460800bps|custom";
    QTest::newRow("RS485 mode") << "rs485"
                                << "comboBox_6"
                                << "ASCII|RTU";
    QTest::newRow("RS485 parity") << "rs485"
                                  << "comboBox_3"
                                  << "No|Even|Odd";
    QTest::newRow("RS485 data bits") << "rs485"
                                     << "comboBox_2"
                                     << "8|7";
    QTest::newRow("RS485 flow") << "rs485"
                                << "comboBox_5"
                                << "No";
    QTest::newRow("RS485 stop bits") << "rs485"
                                     << "comboBox_4"
                                     << "1|1.5|2";
    QTest::newRow("time-out test time") << "timeout"
                                        << "spinBox"
                                        << "0..30000";
}

// Object names, items and ranges of the forms; a second retranslateUi keeps
// each combo's items once.
void tst_LinkDialogs::forms()
{
    QFETCH(QString, form);
    QFETCH(QString, object);
    QFETCH(QString, items);
    QDialog dialog;
    Ui_Wizard_CAN_Dialog can;
    Ui_RS485BaseParaDialog rs485;
    Ui_ComOutTestDialog timeout;
    if (form == "can") {
        can.setupUi(&dialog);
        // setupUi() has already called retranslateUi() once, so a version that appended its items
        // without clearing would show them twice here.
        can.retranslateUi(&dialog);
        QCOMPARE(dialog.size(), QSize(390, 213));
    } else if (form == "rs485") {
        rs485.setupUi(&dialog);
        rs485.retranslateUi(&dialog);
    } else {
        timeout.setupUi(&dialog);
    }
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    // The lookup goes by type and name together: if the object is not a spin box, the result is
    // null and the test goes on to look for a combo box.
    if (const auto *spin = dialog.findChild<QSpinBox *>(object)) {
        QCOMPARE(QStringLiteral("%1..%2").arg(spin->minimum()).arg(spin->maximum()), items);
        // A fresh form starts at the lower limit, so the custom baud box shows 110 and the RS485
        // node 1.
        QCOMPARE(spin->value(), spin->minimum());
        return;
    }
    const auto *combo = dialog.findChild<QComboBox *>(object);
    QVERIFY2(combo, qPrintable(object));
    QCOMPARE(itemsOf(combo).join('|'), items);
    QCOMPARE(combo->currentIndex(), 0);
}

// Each hexadecimal digit of the word is one combo index, lowest digit first: data bits, parity,
// stop bits, flow control. 0211 therefore reads 1, 1, 2, 0. In F00F the outer digits are 15, for
// which the data bits and flow control combos have no item, hence -1.
void tst_LinkDialogs::frameWord_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QList<int>>("indexes"); // data bits, parity, stop bits, flow control
    QTest::newRow("0000: defaults") << 0x0000 << QList<int> { 0, 0, 0, 0 };
    QTest::newRow("0211: 7 bits, Even, 2 stop bits") << 0x0211 << QList<int> { 1, 1, 2, 0 };
    QTest::newRow("0120: 8 bits, Odd, 1.5 stop bits") << 0x0120 << QList<int> { 0, 2, 1, 0 };
    QTest::newRow("F00F: no items") << 0xF00F << QList<int> { -1, 0, 0, -1 };
}

void tst_LinkDialogs::frameWord()
{
    QFETCH(int, word);
    QFETCH(QList<int>, indexes);
    RS485BaseParaDialog dialog;
    // The word goes in as a signed 16-bit number, so F00F arrives as -4081 and its digits must
    // still be taken apart correctly. The other arguments stand for 1152, 114F, 1150 and 114E.
    dialog.loadRs485Settings(qint16(quint16(word)), 9600, 6, 1, 1);
    const Ui_RS485BaseParaDialog *ui = dialog.ui;
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    QCOMPARE((QList<int> { ui->comboBox_2->currentIndex(), ui->comboBox_3->currentIndex(),
                 ui->comboBox_4->currentIndex(), ui->comboBox_5->currentIndex() }),
        indexes);
    // Packing must give back the loaded word exactly, or -1 as soon as one combo has no item, so
    // an unknown digit is never turned into a valid one.
    QCOMPARE(dialog.packedFormat(), indexes.contains(-1) ? -1 : word);
}

// A write reads as Modbus function, register and value in hexadecimal. Function 16 carries both
// words of a 32-bit value, low word first: 115200 is 0x1C200, hence "c200 0001".
void tst_LinkDialogs::rs485Writes_data()
{
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("message");
    QTest::newRow("Ok") << "ok"
                        << QStringList { "6 1151 0211", "6 114f 0009", "6 1150 0000",
                               "16 1152 c200 0001", "6 114e 0005" }
                        << QString();
    QTest::newRow("No writes nothing") << "no" << QStringList() << QString();
    // The mode combo has two items, so 12 selects none. That one write is left out with a message
    // naming 1150, and the others still go out in their order.
    QTest::newRow("loaded 1150 of 12: no 1150")
        << "mode12"
        << QStringList { "6 1151 0211", "6 114f 0009", "16 1152 c200 0001", "6 114e 0005" }
        << "1150";
    // 115200 does not fit a Uint16 row, whose limit is 65535. One refused value stops the whole
    // sequence, including the writes that would have come before it.
    QTest::newRow("custom baud the row refuses: nothing") << "uint16" << QStringList() << "1152";
}

void tst_LinkDialogs::rs485Writes()
{
    QFETCH(QString, case_);
    QFETCH(QStringList, writes);
    QFETCH(QString, message);
    Rig r;
    QVERIFY(r.start());
    if (case_ == "uint16")
        addRow(r.hub, "1152", "Uint16", "D", "9600");
    r.hub->openRs485Dialog();
    RS485BaseParaDialog *d = r.hub->rs485ParaDialog;
    QVERIFY(d->isVisible());
    // The table's 114F is 6, the item "115200bps", so the free baud box is locked until item 9,
    // "custom", is chosen below.
    QVERIFY(!d->ui->spinBox->isEnabled());
    // The mode combo is also left alone further down, because choosing an item there would replace
    // the unknown 12.
    if (case_ == "mode12")
        d->loadRs485Settings(0, 9600, 6, 12, 1);
    d->ui->comboBox->setCurrentIndex(9);
    QVERIFY(d->ui->spinBox->isEnabled());
    d->ui->spinBox->setValue(115200);
    if (case_ != "mode12")
        d->ui->comboBox_6->setCurrentIndex(0);
    d->ui->comboBox_2->setCurrentIndex(1);
    d->ui->comboBox_3->setCurrentIndex(1);
    d->ui->comboBox_4->setCurrentIndex(2);
    d->ui->spinBox_2->setValue(5);
    // Index into the question's buttons: 0 is "Ok", 1 is "No".
    r.seam.choiceAnswers.enqueue(case_ == "no" ? 1 : 0);
    d->ui->pushButton->click();
    const RecordingSeam::Entry question = r.seam.ofKind(RecordingSeam::Kind::Choice).value(0);
    QCOMPARE(question.title, QStringLiteral("Tips"));
    QCOMPARE(question.buttons, QStringList({ "Ok", "No" }));
    // Covers both "No" and the refused value: the dialog stays open with its entries, so they can
    // be corrected and sent again.
    if (writes.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(driveWrites(r.f.sim), QStringList());
        QVERIFY(d->isVisible());
    } else {
        QTRY_COMPARE(driveWrites(r.f.sim), writes);
        QVERIFY(d->isHidden());
    }
    // The question itself counts as a message, so 1 means no complaint and 2 means one complaint
    // after it.
    QCOMPARE(r.seam.messageCount(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty())
        QVERIFY2(r.seam.last()->text.contains(message), qPrintable(r.seam.last()->text));
}

// 1155 comes last in each list, after the values that belong to it. The three report values 11, 21
// and 51 (000b, 0015, 0033) are sent for custom CAN only.
void tst_LinkDialogs::canWrites_data()
{
    QTest::addColumn<int>("view"); // openCanParaDialog's flag: 0 CANopen, 1 custom CAN
    QTest::addColumn<QString>("loaded1156");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("CANopen") << 0 << "2"
                             << QStringList { "6 1154 0007", "6 1156 0007", "6 1155 0001" };
    QTest::newRow("custom CAN") << 1 << "2"
                                << QStringList { "6 1154 0007", "6 1156 0007", "6 1157 000b",
                                       "6 1158 0015", "6 1159 0033", "6 1155 0000" };
    QTest::newRow("loaded 1156 of 9: no 1156")
        << 0 << "9" << QStringList { "6 1154 0007", "6 1155 0001" };
}

void tst_LinkDialogs::canWrites()
{
    QFETCH(int, view);
    QFETCH(QString, loaded1156);
    QFETCH(QStringList, writes);
    Rig r;
    QVERIFY(r.start());
    addRow(r.hub, "1156", "Uint16", "D", loaded1156);
    // The dialog's mode and the flag run in opposite senses: flag 0 goes with mode 1 for CANopen,
    // flag 1 with mode 0 for custom CAN. The value expected in 1155 equals the mode.
    r.hub->canParaDialog->mode = view == 0 ? 1 : 0;
    r.hub->openCanParaDialog(view);
    Wizard_CAN_Dialog *d = r.hub->canParaDialog;
    // The report value is loaded from 1157 in both views; the CANopen view just hides its box.
    QCOMPARE(d->ui->spinBox_2->value(), 10);
    QCOMPARE(d->ui->spinBox_2->isVisible(), view == 1);
    d->ui->spinBox->setValue(7);
    // In the row with 9 the combo stays at -1, since picking an item would make 1156 valid again.
    if (loaded1156 != "9")
        d->ui->comboBox->setCurrentIndex(7); // "7: 20Kbps"
    else
        QCOMPARE(d->ui->comboBox->currentIndex(), -1);
    // Changed in both views on purpose: with CANopen the new values must not lead to writes.
    d->ui->spinBox_2->setValue(11);
    d->ui->spinBox_3->setValue(21);
    d->ui->spinBox_4->setValue(51);
    d->ui->pushButton->click();
    QVERIFY(d->isHidden());
    QTRY_COMPARE(driveWrites(r.f.sim), writes);
    QCOMPARE(r.seam.messageCount(), loaded1156 == "9" ? 1 : 0);
    if (loaded1156 == "9")
        QVERIFY2(r.seam.last()->text.contains("1156"), qPrintable(r.seam.last()->text));

    // Cancel writes nothing; the next opening shows the table again.
    r.f.sim.clearRequests();
    r.hub->openCanParaDialog(view);
    d->ui->spinBox->setValue(99);
    d->ui->pushButton_2->click();
    QTest::qWait(200);
    QCOMPARE(driveWrites(r.f.sim), QStringList());
    r.hub->openCanParaDialog(view);
    // 7 is the node written in the first round; the cancelled 99 must have reached neither the
    // drive nor the table.
    QCOMPARE(d->ui->spinBox->value(), 7);
}

void tst_LinkDialogs::can2OpensTheCanopenView()
{
    Rig r;
    QVERIFY(r.start());
    Wizard_can2Dialog *d = r.hub->canFunctionDialog;
    QCOMPARE(d->windowTitle(), QStringLiteral("Can basic parameters"));
    QVERIFY(d->ui->radioButton->isChecked());
    QVERIFY(d->ui->pushButton_2->isHidden());
    QVERIFY(!d->ui->radioButton_3->isEnabled());
    // Set to the other view first, so the 1 found at the end can only come from this way of
    // opening the dialog.
    r.hub->canParaDialog->mode = 0;
    r.hub->openLinkSetupDialog(1);
    // radioButton is checked from the start, so a plain click takes the CANopen way.
    d->ui->pushButton->click();
    QVERIFY(d->isHidden());
    QVERIFY(r.hub->canParaDialog->isVisible());
    QCOMPARE(r.hub->canParaDialog->mode, 1);
    QVERIFY(r.hub->canParaDialog->ui->spinBox_2->isHidden());
}

// For custom CAN, 108C goes from 1234 to 1232: the upper three digits survive, so the new value is
// built from the present one and not written as a constant.
void tst_LinkDialogs::canFunctionSequence_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("CANopen") << 0 << QStringList { "6 1000 0003" };
    QTest::newRow("custom CAN") << 1 << QStringList { "6 1062 0002", "6 108c 1232", "6 10d0 0002" };
    QTest::newRow("unknown") << 2 << QStringList();
}

// The CAN function writes as a sequence, in the writer's order.
void tst_LinkDialogs::canFunctionSequence()
{
    QFETCH(int, which);
    QFETCH(QStringList, writes);
    Rig r;
    QVERIFY(r.start());
    addRow(r.hub, "1000", "Uint16", "D", "1");
    addRow(r.hub, "1062", "Uint16", "D", "0");
    addRow(r.hub, "108C", "Uint16", "H", "1234");
    addRow(r.hub, "10D0", "Uint16", "D", "0");
    r.f.sim.clearRequests();
    WriteSequence *sequence = r.hub->canFunctionSequence(which, r.hub);
    // A number without a function gives a null pointer, not an empty sequence, so a caller has to
    // check before start().
    QCOMPARE(sequence != nullptr, !writes.isEmpty());
    if (!sequence)
        return;
    // Attached before start(), so that an early finished() signal is not missed.
    QSignalSpy finished(sequence, &WriteSequence::finished);
    QVERIFY(sequence->start());
    QTRY_COMPARE(finished.size(), 1);
    // The signal's first argument tells success; a sequence that ended on an error would also have
    // emitted it once.
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(driveWrites(r.f.sim), writes);
    delete sequence;
}

// Bit 0 of 115C is the stop box and bit 1 the disable box, so both together give 3.
void tst_LinkDialogs::timeoutWrites_data()
{
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("disable");
    QTest::addColumn<QString>("actions");
    QTest::newRow("none") << false << false << "6 115c 0000";
    QTest::newRow("stop") << true << false << "6 115c 0001";
    QTest::newRow("disable") << false << true << "6 115c 0002";
    QTest::newRow("both") << true << true << "6 115c 0003";
}

void tst_LinkDialogs::timeoutWrites()
{
    QFETCH(bool, stop);
    QFETCH(bool, disable);
    QFETCH(QString, actions);
    Rig r;
    QVERIFY(r.start());
    // The low two bits of F6 are 10 in binary: stop off, disable on. The upper bits are not
    // carried over either, since the row "none" expects 0000.
    addRow(r.hub, "115C", "Uint16", "H", "00F6"); // higher bits are not shown
    // Above the spin box's maximum of 30000, so the form shows the limit, and the limit is what
    // gets written: 7530 in hexadecimal.
    addRow(r.hub, "115A", "Uint16", "D", "40000");
    r.hub->openLinkSetupDialog(2);
    ComOutTestDialog *d = r.hub->comTimeoutDialog;
    QVERIFY(d->isVisible());
    QCOMPARE(d->ui->comboBox->currentIndex(), 3);
    QVERIFY(!d->ui->checkBox->isChecked());
    QVERIFY(d->ui->checkBox_2->isChecked());
    QCOMPARE(d->ui->spinBox->value(), 30000);
    d->ui->checkBox->setChecked(stop);
    d->ui->checkBox_2->setChecked(disable);
    d->ui->comboBox->setCurrentIndex(1);
    d->ui->pushButton->click();
    QTRY_COMPARE(driveWrites(r.f.sim), QStringList({ actions, "6 115b 0001", "6 115a 7530" }));
    QVERIFY(d->isHidden());
    // The last four characters of the expected write are its value, so the table must show the
    // same hexadecimal digits the drive received.
    QCOMPARE(r.hub->valueText("115C"), actions.right(4).toUpper());
}

// The drive stops answering: one link error, and the cells the writes did
// not reach keep their old texts.
void tst_LinkDialogs::silentDriveHalfway()
{
    Rig r;
    QVERIFY(r.start());
    r.hub->openLinkSetupDialog(2);
    ComOutTestDialog *d = r.hub->comTimeoutDialog;
    d->ui->checkBox->setChecked(true);
    d->ui->comboBox->setCurrentIndex(0);
    d->ui->spinBox->setValue(77);
    // Silenced after the form was filled but before the click, so the very first write already
    // gets no answer.
    r.f.sim.setSilent(true);
    d->ui->pushButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(r.count(kLinkError) == 1, 30000);
    // Leaves time for a second error: the sequence must stop at the first failure and not report
    // each remaining write.
    QTest::qWait(500);
    QCOMPARE(r.count(kLinkError), 1);
    // The write that got no answer may have landed: no value until it is
    // read back; the ones never sent keep their old texts.
    const QList<QPair<QString, QString>> cells
        = { { "115C", "0000" }, { "115B", "3" }, { "115A", "10" } };
    int inDoubt = 0;
    for (const auto &c : cells) {
        if (cellmarks::isValueUnknown(r.hub->valueItem(c.first)))
            ++inDoubt;
        else
            QCOMPARE(r.hub->valueText(c.first), c.second);
    }
    // Exactly one write was under way when the drive fell silent. 0 would mean that an uncertain
    // value is shown as known, and more than 1 that the sequence went on after the failure.
    QCOMPARE(inDoubt, 1);
}

QTEST_MAIN(tst_LinkDialogs)
#include "tst_linkdialogs.moc"
