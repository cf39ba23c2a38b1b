#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <limits>

// The link's count of failed exchanges in a row, as every job and the poll
// keep it, and the one measure of the link's health: above DownAbove the
// link is down, every drive action is refused and the status shows it.
// Used like the integer it was (++, =, comparisons); what it adds is the
// moment the count crosses into or out of "down", told at once to whoever
// listens (the hub), so that the status never shows one state while the
// gate acts on the other, not even until the next poll tick.
class LinkFailureCount
{
public:
    // Above this many failures in a row the link is down.
    static constexpr qint32 DownAbove = 9;
    // `down` is the state the count has just entered.
    using Crossed = std::function<void(bool down)>;

    LinkFailureCount(qint32 value = 0) : m_value(value) { }
    // The value only: the listener belongs to the object that installed it.
    LinkFailureCount(const LinkFailureCount &other) : m_value(other.m_value) { }
    LinkFailureCount &operator=(const LinkFailureCount &other) { return *this = other.m_value; }

    LinkFailureCount &operator=(qint32 value)
    {
        set(value);
        return *this;
    }
    LinkFailureCount &operator++()
    {
        // Saturates: a poll left running for years against a dead line
        // must not wrap to a healthy-looking negative count.
        if (m_value < std::numeric_limits<qint32>::max())
            set(m_value + 1);
        return *this;
    }
    qint32 operator++(int)
    {
        const qint32 before = m_value;
        ++*this;
        return before;
    }

    operator qint32() const { return m_value; }
    bool down() const { return m_value > DownAbove; }

    // One listener; an empty function removes it.
    void onCrossing(Crossed crossed) { m_crossed = std::move(crossed); }

private:
    void set(qint32 value)
    {
        const bool wasDown = down();
        m_value = value;
        if (wasDown != down() && m_crossed)
            m_crossed(down());
    }

    qint32 m_value;
    Crossed m_crossed;
};

// The count as QCOMPARE prints it (found by argument-dependent lookup).
inline char *toString(const LinkFailureCount &count)
{
    return qstrdup(QByteArray::number(qint32(count)).constData());
}
