#pragma once

#include <QVector>

// One scope channel's samples of the current sweep: the x values (sample
// numbers) and the gain-multiplied y values, both appended in arrival order so
// that storing a sample costs O(1). The drawing code and the spectrum see the
// y values newest first (index 0 is the latest sample), which the readers
// below give by reading the stored order in reverse.
//
// Clearing drops the vectors instead of emptying them in place: a curve still
// holding a shared copy of the last sweep keeps it, and the next sweep starts
// in fresh storage without copying anything.
class ScopeChannel
{
public:
    void append(double x, double y)
    {
        m_x.append(x);
        m_y.append(y);
    }
    void clear()
    {
        m_x = QVector<double>();
        m_y = QVector<double>();
    }
    // Storage made ready for a sweep of n samples, so appends never move it.
    void reserve(int n)
    {
        if (n <= 0)
            return;
        m_x.reserve(n);
        m_y.reserve(n);
    }

    int size() const { return m_y.size(); }
    bool isEmpty() const { return m_y.isEmpty(); }
    double x(int i) const { return m_x.at(i); }
    // y of the i-th newest sample (0 = the latest).
    double yNewestFirst(int i) const { return m_y.at(m_y.size() - 1 - i); }

    // The stored vectors (y oldest first), shared, not copied.
    const QVector<double> &xValues() const { return m_x; }
    const QVector<double> &yOldestFirst() const { return m_y; }

private:
    QVector<double> m_x;
    QVector<double> m_y;
};

// The six scope channels, numbered 1 to 6 as the oscilloscope numbers them.
class ScopeSamples
{
public:
    static constexpr int ChannelCount = 6;

    // Channel n (1-6); nullptr for any other n.
    ScopeChannel *channel(int n)
    {
        return n >= 1 && n <= ChannelCount ? &m_channels[n - 1] : nullptr;
    }
    const ScopeChannel *channel(int n) const
    {
        return n >= 1 && n <= ChannelCount ? &m_channels[n - 1] : nullptr;
    }

    ScopeChannel *begin() { return m_channels; }
    ScopeChannel *end() { return m_channels + ChannelCount; }
    const ScopeChannel *begin() const { return m_channels; }
    const ScopeChannel *end() const { return m_channels + ChannelCount; }

private:
    ScopeChannel m_channels[ChannelCount];
};
