#include "scope/fouriermagnitudes.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

struct FourierMagnitudes::Impl {
    double *in = nullptr;
    fftw_complex *out = nullptr;
    fftw_plan plan = nullptr;
    bool planFailed = false;
};

FourierMagnitudes::FourierMagnitudes(int size) : m_size(std::max(2, size)), d(new Impl)
{
    d->in = static_cast<double *>(fftw_malloc(sizeof(double) * size_t(m_size)));
    d->out
        = static_cast<fftw_complex *>(fftw_malloc(sizeof(fftw_complex) * size_t(m_size / 2 + 1)));
}

bool FourierMagnitudes::ensurePlan()
{
    // FFTW_ESTIMATE picks the plan from FFTW's rules without timing trial
    // transforms: planning 1000 points takes microseconds where FFTW_MEASURE
    // froze the GUI thread for over a hundred milliseconds at the first sweep,
    // and the measured plan gained at most a few microseconds per transform.
    // The magnitudes are the same transform's, to rounding.
    if (!d->plan && !d->planFailed && d->in && d->out) {
        d->plan = fftw_plan_dft_r2c_1d(m_size, d->in, d->out, FFTW_ESTIMATE);
        d->planFailed = !d->plan;
    }
    return d->plan != nullptr;
}

FourierMagnitudes::~FourierMagnitudes()
{
    if (d->plan)
        fftw_destroy_plan(d->plan);
    fftw_free(d->in);
    fftw_free(d->out);
}

bool FourierMagnitudes::isValid()
{
    return ensurePlan();
}

QVector<double> FourierMagnitudes::magnitudes(const double *input, int count)
{
    if (!ensurePlan())
        return {};
    const int used = std::clamp(count, 0, m_size);
    if (used > 0)
        std::memcpy(d->in, input, sizeof(double) * size_t(used));
    std::fill(d->in + used, d->in + m_size, 0.0);
    return transform();
}

QVector<double> FourierMagnitudes::magnitudesNewestFirst(const double *oldestFirst, int count)
{
    if (!ensurePlan())
        return {};
    const int used = std::clamp(count, 0, m_size);
    for (int i = 0; i < used; ++i)
        d->in[i] = oldestFirst[count - 1 - i];
    std::fill(d->in + used, d->in + m_size, 0.0);
    return transform();
}

QVector<double> FourierMagnitudes::transform()
{
    fftw_execute(d->plan);
    QVector<double> result(m_size / 2);
    for (int k = 0; k < result.size(); ++k)
        result[k] = std::hypot(d->out[k][0], d->out[k][1]);
    return result;
}
