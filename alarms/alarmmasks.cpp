// The alarm masks: the six configuration words as check boxes, and a click
// as one queued write of the whole word.
#include "alarms/alarmmainwindow.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"

#include "ui_alarmmainwindow.h"

#include <QStandardItem>

using namespace alarmwords;

// Shows six configuration words as check boxes and turns clicks on them into writes of whole
// words. A click passes the link check, joins the list of its word in maskWrites, and is sent
// through the hub's command queue when it is the oldest one there. When the queue reports the end
// of that command, maskWriteFinished updates the known drive word or puts the box back, and then
// sends the next click. Meanwhile cell and LCD show the word expected after the waiting clicks.
// The six words run independently, and the word index 0-5 has to mean the same in the maps, the
// LCDs, the addresses and the slots.
const QMap<int, QCheckBox *> *AlarmMainWindow::boxesOf(int maskWord) const
{
    const QMap<int, QCheckBox *> *maps[MaskWordCount] = { &warningShieldBoxes1, &faultShieldBoxes1,
        &faultLockBoxes1, &warningShieldBoxes2, &faultShieldBoxes2, &faultLockBoxes2 };
    return maskWord >= 0 && maskWord < MaskWordCount ? maps[maskWord] : nullptr;
}

// Same order as boxesOf. The numbering jumps from lcdNumber_3 to lcdNumber_8 because 4 to 7 belong
// to the fault lamps.
QLCDNumber *AlarmMainWindow::maskLcd(int maskWord) const
{
    QLCDNumber *lcds[MaskWordCount] = { ui->lcdNumber, ui->lcdNumber_2, ui->lcdNumber_3,
        ui->lcdNumber_8, ui->lcdNumber_9, ui->lcdNumber_10 };
    return maskWord >= 0 && maskWord < MaskWordCount ? lcds[maskWord] : nullptr;
}

// The caller's argument order differs from the order of display, so take care when adding a word.
// Real Fault 2 is not among these words.
void AlarmMainWindow::showAlarmWords(const QString &realFault1, const QString &warningShield1,
    const QString &faultShield1, const QString &faultLock1, const QString &internalFault1,
    const QString &internalFault2)
{
    MainWindow *h = hub();
    // A word the loaded table has no row for arrives as an empty text; its
    // lamps and boxes keep what they show.
    auto inTable = [h](const char *address) { return h && h->rowOf(QLatin1String(address)) >= 0; };
    if (inTable("1303"))
        showFaultLamps(realFault1, RealFault1);
    if (inTable("130A"))
        showFaultLamps(internalFault1, InternalFault1);
    if (inTable("130C"))
        showFaultLamps(internalFault2, InternalFault2);
    showMaskWord(0, warningShield1);
    showMaskWord(1, faultShield1);
    showMaskWord(2, faultLock1);
}

void AlarmMainWindow::showAlarmWords2(const QString &, const QString &, const QString &)
{
    MainWindow *h = hub();
    if (!h)
        return;
    // Words 3 to 5 are 1245 to 1247; their texts come straight from the table.
    for (int w = 3; w < MaskWordCount; ++w)
        showMaskWord(w, h->valueText(maskAddress(w)));
}

// Sets boxes, styles and LCD from one text. While clicks are pending, the text is overruled by the
// expected word, so a poll cannot make a box jump back under the user's hand.
void AlarmMainWindow::showMaskWord(int maskWord, const QString &text)
{
    MainWindow *h = hub();
    if (!h || h->rowOf(maskAddress(maskWord)) < 0)
        return;
    // Shown as the table holds it; a text that is not a word counts as 0
    // (a click on it is refused, see toggleAlarmBit).
    quint16 word = wordOrZero(text);
    QString shown = text;
    if (!maskWrites[maskWord].clicks.isEmpty()) {
        // Clicks still on their way to the drive: the word they will leave,
        // not what a read in between found.
        word = expectedWord(maskWord);
        shown = wordText(word);
        // Also rewrites the table cell, which the read may just have filled with the older drive
        // word.
        showExpectedWord(maskWord);
    }
    const QMap<int, QCheckBox *> &boxes = *boxesOf(maskWord);
    for (int bit = 0; bit < 16; ++bit) {
        // boxChecked gets the word index as well as the bit, so do not replace it with a plain bit
        // test.
        const bool checked = boxChecked(maskWord, word, bit);
        // setChecked emits no clicked(): showing the words writes nothing.
        boxes.value(bit)->setChecked(checked);
        boxes.value(bit)->setStyleSheet(checkBoxStyles.value(checked ? 0 : 1));
    }
    showOnLcd(maskLcd(maskWord), shown);
}

// `checked` is the state the click produced, so its opposite is restored. setChecked emits no
// clicked(), so undoing a click queues no new write.
void AlarmMainWindow::putBack(QCheckBox *box, bool checked)
{
    if (box)
        box->setChecked(!checked);
}

// Both paths check the link exactly once: toggleAlarmBit2 does it itself, while toggleAlarmBit
// does not and needs the check before it.
void AlarmMainWindow::maskBoxClicked(int maskWord, int bit, bool checked)
{
    QCheckBox *box = boxesOf(maskWord)->value(bit);
    if (maskWord >= 3) {
        toggleAlarmBit2(bit, checked, maskAddress(maskWord), box);
        return;
    }
    if (checkAlarmLink(checked, box))
        toggleAlarmBit(checked, bit, maskAddress(maskWord));
}

void AlarmMainWindow::toggleAlarmBit2(int bit, bool checked, const QString &code, QCheckBox *box)
{
    if (checkAlarmLink(checked, box))
        toggleAlarmBit(checked, bit, code);
}

// An unknown address or a bit without a box is ignored.
void AlarmMainWindow::restyleAlarmCheckBox(bool checked, int bit, const QString &code)
{
    const QMap<int, QCheckBox *> *boxes = boxesOf(maskWordOf(code));
    if (QCheckBox *box = boxes ? boxes->value(bit) : nullptr)
        box->setStyleSheet(checkBoxStyles.value(checked ? 0 : 1));
}

// Accepts a click or puts the box back with a warning. It does not wait for the drive: box, cell
// and LCD change at once, and the outcome arrives later in maskWriteFinished.
void AlarmMainWindow::toggleAlarmBit(bool checked, int bit, const QString &code)
{
    const int w = maskWordOf(code);
    if (w < 0 || bit < 0 || bit > 15)
        return;
    QCheckBox *box = boxesOf(w)->value(bit);
    MainWindow *h = hub();
    QStandardItem *cell = h ? h->valueItem(code) : nullptr;
    if (!cell) {
        putBack(box, checked);
        dialogs::warning(this, QStringLiteral("error"),
            QStringLiteral("The parameter table has no row %1. Nothing was sent to the drive.")
                .arg(code));
        return;
    }
    MaskWrites &m = maskWrites[w];
    // Only the first click of a run reads the cell. After that the cell holds the expected word,
    // so reading it again would take unsent clicks for the state of the drive.
    if (m.clicks.isEmpty()) {
        // The word is built from the table's register value; a cell that
        // holds no 16-bit word would send its other bits as 0.
        const std::optional<quint32> value
            = paramcells::rowRegisterValue(h->modelOf(code), h->rowOf(code));
        if (!value || *value > 0xFFFF) {
            putBack(box, checked);
            dialogs::warning(this, QStringLiteral("error"),
                QStringLiteral("Register %1 holds \"%2\", which is not a 16-bit hexadecimal word. "
                               "Nothing was sent to the drive.")
                    .arg(code, cell->text()));
            return;
        }
        m.driveWord = quint16(*value);
        m.acknowledged = false;
        // Saved before showExpectedWord overwrites the cell; it is what comes back if no click of
        // the run is acknowledged.
        m.textBefore = cell->text();
    }
    // Appended before showExpectedWord, which counts the click only once it is in the list.
    m.clicks.append({ bit, checked });
    restyleAlarmCheckBox(checked, bit, code);
    showExpectedWord(w);
    // With more than one click, an older one is still in the queue, and maskWriteFinished will
    // send this one in its turn.
    if (m.clicks.size() == 1)
        sendNextMaskWrite(w);
}

// Sends the oldest click and leaves it in the list; maskWriteFinished removes it. Does nothing
// when no click is waiting.
void AlarmMainWindow::sendNextMaskWrite(int maskWord)
{
    MaskWrites &m = maskWrites[maskWord];
    MainWindow *h = hub();
    if (m.clicks.isEmpty() || !h)
        return;
    const MaskClick &head = m.clicks.first();
    // Built from the drive word, not from the expected word. With clicks on bits 2 and 5 waiting,
    // the first write changes only bit 2. If it fails, the second write still starts from the old
    // word and carries only bit 5.
    const quint16 word = toggledWord(maskWord, m.driveWord, head.bit, head.checked);
    // The address is text in hexadecimal: "122C" becomes 0x122C, which is 4652.
    const int id
        = h->enqueueCommand(1, std::uint16_t(maskAddress(maskWord).toUInt(nullptr, 16)), int(word));
    if (id > 0) {
        // maskWriteFinished finds the word by this id, so the report for a command has to come
        // after enqueueCommand has returned.
        m.commandId = id;
        return;
    }
    // Refused before it was queued (its warning has been shown).
    m.commandId = -1;
    // The id -1 cannot clash with a queued command, whose id is above 0. The call drops the
    // refused click and tries the next one, so a run of refusals ends when the list is empty.
    maskWriteFinished(-1, false);
}

// Ends the oldest click of the word that owns command `id`, whether it was written or failed, and
// keeps the run going.
void AlarmMainWindow::maskWriteFinished(int id, bool acknowledged)
{
    int w = 0;
    // Words without clicks are skipped, as their commandId is not in use. Several words can each
    // have one command in the queue, so the id decides.
    while (w < MaskWordCount && (maskWrites[w].clicks.isEmpty() || maskWrites[w].commandId != id))
        ++w;
    if (w == MaskWordCount)
        return; // another window's command
    MaskWrites &m = maskWrites[w];
    // Taken out by value before anything is shown; left in the list, an acknowledged click would
    // be applied twice, once in driveWord and once by expectedWord.
    const MaskClick head = m.clicks.takeFirst();
    m.commandId = 0;
    if (acknowledged) {
        // The same calculation as in sendNextMaskWrite, on an unchanged driveWord, so the result
        // is the word that was written.
        m.driveWord = toggledWord(w, m.driveWord, head.bit, head.checked);
        m.acknowledged = true;
    } else {
        // The box goes back unless a later click of the same box waits: it
        // shows that click's state already.
        bool later = false;
        // Say a box is clicked on, off and on again, and the first write fails. Putting it back
        // would show it off, although the last click, still waiting, wants it on.
        for (const MaskClick &c : qAsConst(m.clicks))
            later = later || c.bit == head.bit;
        if (!later) {
            putBack(boxesOf(w)->value(head.bit), head.checked);
            restyleAlarmCheckBox(!head.checked, head.bit, maskAddress(w));
        }
    }
    // Runs before the next write is sent, so after a failure cell and LCD already leave out the
    // lost click.
    showExpectedWord(w);
    sendNextMaskWrite(w);
}

// Applies the clicks oldest first, so for two clicks on the same box the later one decides.
// Without clicks it is the drive word itself.
quint16 AlarmMainWindow::expectedWord(int maskWord) const
{
    const MaskWrites &m = maskWrites[maskWord];
    quint16 word = m.driveWord;
    for (const MaskClick &c : m.clicks)
        word = toggledWord(maskWord, word, c.bit, c.checked);
    return word;
}

// Writes the table cell and the LCD together so that they agree. The boxes are not touched here;
// the click handling and showMaskWord set them.
void AlarmMainWindow::showExpectedWord(int maskWord)
{
    const MaskWrites &m = maskWrites[maskWord];
    MainWindow *h = hub();
    QStandardItem *cell = h ? h->valueItem(maskAddress(maskWord)) : nullptr;
    if (!cell)
        return;
    // `acknowledged` covers the whole run: if the first click succeeded and the second failed, the
    // list is empty but the old text is out of date, so the code below shows the drive word.
    if (m.clicks.isEmpty() && !m.acknowledged) {
        // Nothing of the run reached the drive: the cell as it was.
        paramcells::setRegisterValue(cell, m.textBefore, m.driveWord);
        // The text as it was, not one rebuilt from the word, so its spelling in the table is kept.
        showOnLcd(maskLcd(maskWord), m.textBefore);
        return;
    }
    const quint16 word = expectedWord(maskWord);
    const QString text = wordText(word);
    paramcells::setRegisterValue(cell, text, word);
    showOnLcd(maskLcd(maskWord), text);
}

// Each box's slot, connected by name: its word (0-5, in the order 122C ...
// 1247) and its bit.
#define MASK_SLOT(box, word, bit)                                                                  \
    void AlarmMainWindow::on_##box##_clicked(bool checked)                                         \
    {                                                                                              \
        maskBoxClicked(word, bit, checked);                                                        \
    }

// setupUi connects these slots by object name, so renaming a box in the form cuts it off from its
// slot. Word and bit must agree with the maps of buildAlarmLamps: checkBox_20 is word 1, bit 3,
// because that run starts at checkBox_17. Word 3 starts with checkBox_68 for the same reason, and
// then goes on from checkBox_52.
MASK_SLOT(checkBox, 0, 0)
MASK_SLOT(checkBox_2, 0, 1)
MASK_SLOT(checkBox_3, 0, 2)
MASK_SLOT(checkBox_4, 0, 3)
MASK_SLOT(checkBox_5, 0, 4)
MASK_SLOT(checkBox_6, 0, 5)
MASK_SLOT(checkBox_7, 0, 6)
MASK_SLOT(checkBox_8, 0, 7)
MASK_SLOT(checkBox_9, 0, 8)
MASK_SLOT(checkBox_10, 0, 9)
MASK_SLOT(checkBox_11, 0, 10)
MASK_SLOT(checkBox_12, 0, 11)
MASK_SLOT(checkBox_13, 0, 12)
MASK_SLOT(checkBox_14, 0, 13)
MASK_SLOT(checkBox_15, 0, 14)
MASK_SLOT(checkBox_16, 0, 15)
MASK_SLOT(checkBox_17, 1, 0)
MASK_SLOT(checkBox_18, 1, 1)
MASK_SLOT(checkBox_19, 1, 2)
MASK_SLOT(checkBox_20, 1, 3)
MASK_SLOT(checkBox_21, 1, 4)
MASK_SLOT(checkBox_22, 1, 5)
MASK_SLOT(checkBox_23, 1, 6)
MASK_SLOT(checkBox_24, 1, 7)
MASK_SLOT(checkBox_25, 1, 8)
MASK_SLOT(checkBox_26, 1, 9)
MASK_SLOT(checkBox_27, 1, 10)
MASK_SLOT(checkBox_28, 1, 11)
MASK_SLOT(checkBox_29, 1, 12)
MASK_SLOT(checkBox_30, 1, 13)
MASK_SLOT(checkBox_31, 1, 14)
MASK_SLOT(checkBox_32, 1, 15)
MASK_SLOT(checkBox_33, 2, 0)
MASK_SLOT(checkBox_34, 2, 1)
MASK_SLOT(checkBox_35, 2, 2)
MASK_SLOT(checkBox_36, 2, 3)
MASK_SLOT(checkBox_37, 2, 4)
MASK_SLOT(checkBox_38, 2, 5)
MASK_SLOT(checkBox_39, 2, 6)
MASK_SLOT(checkBox_40, 2, 7)
MASK_SLOT(checkBox_41, 2, 8)
MASK_SLOT(checkBox_42, 2, 9)
MASK_SLOT(checkBox_43, 2, 10)
MASK_SLOT(checkBox_44, 2, 11)
MASK_SLOT(checkBox_45, 2, 12)
MASK_SLOT(checkBox_46, 2, 13)
MASK_SLOT(checkBox_47, 2, 14)
MASK_SLOT(checkBox_48, 2, 15)
MASK_SLOT(checkBox_68, 3, 0)
MASK_SLOT(checkBox_52, 3, 1)
MASK_SLOT(checkBox_53, 3, 2)
MASK_SLOT(checkBox_54, 3, 3)
MASK_SLOT(checkBox_55, 3, 4)
MASK_SLOT(checkBox_56, 3, 5)
MASK_SLOT(checkBox_57, 3, 6)
MASK_SLOT(checkBox_58, 3, 7)
MASK_SLOT(checkBox_59, 3, 8)
MASK_SLOT(checkBox_60, 3, 9)
MASK_SLOT(checkBox_61, 3, 10)
MASK_SLOT(checkBox_62, 3, 11)
MASK_SLOT(checkBox_63, 3, 12)
MASK_SLOT(checkBox_64, 3, 13)
MASK_SLOT(checkBox_65, 3, 14)
MASK_SLOT(checkBox_66, 3, 15)
MASK_SLOT(checkBox_69, 4, 0)
MASK_SLOT(checkBox_70, 4, 1)
MASK_SLOT(checkBox_71, 4, 2)
MASK_SLOT(checkBox_72, 4, 3)
MASK_SLOT(checkBox_73, 4, 4)
MASK_SLOT(checkBox_74, 4, 5)
MASK_SLOT(checkBox_75, 4, 6)
MASK_SLOT(checkBox_76, 4, 7)
MASK_SLOT(checkBox_77, 4, 8)
MASK_SLOT(checkBox_78, 4, 9)
MASK_SLOT(checkBox_79, 4, 10)
MASK_SLOT(checkBox_80, 4, 11)
MASK_SLOT(checkBox_81, 4, 12)
MASK_SLOT(checkBox_82, 4, 13)
MASK_SLOT(checkBox_83, 4, 14)
MASK_SLOT(checkBox_84, 4, 15)
MASK_SLOT(checkBox_86, 5, 0)
MASK_SLOT(checkBox_87, 5, 1)
MASK_SLOT(checkBox_88, 5, 2)
MASK_SLOT(checkBox_89, 5, 3)
MASK_SLOT(checkBox_90, 5, 4)
MASK_SLOT(checkBox_91, 5, 5)
MASK_SLOT(checkBox_92, 5, 6)
MASK_SLOT(checkBox_93, 5, 7)
MASK_SLOT(checkBox_94, 5, 8)
MASK_SLOT(checkBox_95, 5, 9)
MASK_SLOT(checkBox_96, 5, 10)
MASK_SLOT(checkBox_97, 5, 11)
MASK_SLOT(checkBox_98, 5, 12)
MASK_SLOT(checkBox_99, 5, 13)
MASK_SLOT(checkBox_100, 5, 14)
MASK_SLOT(checkBox_101, 5, 15)

#undef MASK_SLOT
