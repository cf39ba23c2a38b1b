/*
 * Queues channel writes for the digital inputs and outputs and serves them in call order. enqueue
 * takes only entries that refusal accepts, loadHead presents the oldest one without removing it,
 * and the acknowledge and abandon methods remove entries and report each through finished. That
 * signal carries the index of the first channel not written, which equals the channel count after
 * a success.
 */
#include "jobs/didoqueue.h"

namespace
{

int channelCount(int kind)
{
    // 0 marks an unknown kind, which refusal turns down first because the length checks depend on
    // the count.
    return kind == 1 ? 10 : kind == 2 ? 6 : 0;
}

bool isHexWord(const QString &digits)
{
    if (digits.size() != 4)
        return false;
    for (const QChar c : digits)
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return false;
    return true;
}

} // namespace

QString DiDoQueue::refusal(int kind, const QString &values, const QString &mask)
{
    const int channels = channelCount(kind);
    if (channels == 0)
        return QStringLiteral("%1 is neither the inputs (1) nor the outputs (2)").arg(kind);
    if (mask.size() != channels)
        return QStringLiteral("the channel flags \"%1\" are not %2 flags").arg(mask).arg(channels);
    if (values.size() != 4 * channels)
        return QStringLiteral("the values \"%1\" are not four hex digits for each of %2 channels")
            .arg(values)
            .arg(channels);
    for (int i = 0; i < channels; ++i) {
        const QChar flag = mask.at(i);
        if (flag != QLatin1Char('0') && flag != QLatin1Char('1'))
            return QStringLiteral("the channel flags \"%1\" hold more than \"0\" and \"1\"")
                .arg(mask);
        // Only flagged channels need valid digits, but the others still take up four characters:
        // channel 3 is read from positions 12 to 15.
        if (flag == QLatin1Char('1') && !isHexWord(values.mid(4 * i, 4)))
            return QStringLiteral("channel %1: \"%2\" is not four hex digits")
                .arg(i)
                .arg(values.mid(4 * i, 4));
    }
    return QString();
}

// Returns the new entry's id, or 0 when the entry is refused and nothing is queued.
int DiDoQueue::enqueue(int kind, const QString &values, const QString &mask)
{
    if (!refusal(kind, values, mask).isEmpty())
        return 0;
    Entry e;
    e.id = m_nextId++;
    e.kind = kind;
    e.values = values;
    e.mask = mask;
    m_entries.enqueue(e);
    return e.id;
}

bool DiDoQueue::loadHead(Mailbox m) const
{
    m.index = 0;
    m.retryCount = 0;
    if (m_entries.isEmpty()) {
        m.kind = 0;
        m.values.clear();
        m.mask.clear();
        return false;
    }
    const Entry &e = m_entries.head();
    m.kind = e.kind;
    m.values = e.values;
    m.mask = e.mask;
    return true;
}

void DiDoQueue::acknowledgeHead()
{
    if (m_entries.isEmpty())
        return;
    // Copied and removed before the signal, so a slot already sees the next entry as head.
    const Entry e = m_entries.dequeue();
    emit finished(e.id, e.kind, true, channelCount(e.kind));
}

void DiDoQueue::abandonHead(int firstUnwritten)
{
    if (m_entries.isEmpty())
        return;
    const Entry e = m_entries.dequeue();
    // Kept within the kind's channels: for kind 2, 9 becomes 6 and -1 becomes 0.
    emit finished(e.id, e.kind, false, qBound(0, firstUnwritten, channelCount(e.kind)));
}

void DiDoQueue::abandonAll(int headFirstUnwritten)
{
    if (m_entries.isEmpty())
        return;
    // Taken off before anyone hears of it, so a slot that looks at the queue
    // sees it empty.
    QQueue<Entry> entries;
    entries.swap(m_entries);
    bool first = true;
    for (const Entry &e : entries) {
        // Only the head can have been partly written; those behind it report 0. Entries a slot
        // queues meanwhile go into m_entries, outside this loop, and stay queued.
        emit finished(
            e.id, e.kind, false, first ? qBound(0, headFirstUnwritten, channelCount(e.kind)) : 0);
        first = false;
    }
}
