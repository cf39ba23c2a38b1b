#pragma once

#include <qwt_series_data.h>

#include <QVector>

#include <algorithm>

// A curve's points read straight from sample vectors the curve shares with
// their owner (implicitly shared QVectors: taking them costs a reference
// count, never a copy of the samples). Point i is (x[i], y[i]), or with
// ReverseY (x[i], y[n-1-i]) for vectors stored oldest first and drawn newest
// first. An empty x vector stands for the indexes 0, 1, 2, ...
class SharedSeriesData : public QwtSeriesData<QPointF>
{
public:
    enum class YOrder { AsStored, Reversed };

    SharedSeriesData(
        const QVector<double> &x, const QVector<double> &y, YOrder order = YOrder::AsStored)
        : m_x(x), m_y(y), m_reversed(order == YOrder::Reversed)
    {
    }

    size_t size() const override
    {
        return m_x.isEmpty() ? size_t(m_y.size()) : size_t(std::min(m_x.size(), m_y.size()));
    }

    QPointF sample(size_t i) const override
    {
        const int n = int(i);
        const double x = m_x.isEmpty() ? double(n) : m_x.at(n);
        return QPointF(x, m_reversed ? m_y.at(m_y.size() - 1 - n) : m_y.at(n));
    }

    QRectF boundingRect() const override
    {
        // Computed once: the shared vectors never change under this object.
        if (d_boundingRect.width() < 0)
            d_boundingRect = qwtBoundingRect(*this);
        return d_boundingRect;
    }

private:
    QVector<double> m_x;
    QVector<double> m_y;
    bool m_reversed = false;
};
