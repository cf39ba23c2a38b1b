#pragma once

#include <QVector>

#include <memory>

// The amplitudes of a block of samples over frequency: FFTW's real-to-complex
// transform of n points, magnitudes of bins 0 .. n/2 - 1 (bin 0 is the sum of
// the samples; no window, no scaling, no mean removed). The plan is made once
// for the size, at the first transform, and reused for every block of that
// size.
class FourierMagnitudes
{
public:
    explicit FourierMagnitudes(int size = 1000);
    ~FourierMagnitudes();
    FourierMagnitudes(const FourierMagnitudes &) = delete;
    FourierMagnitudes &operator=(const FourierMagnitudes &) = delete;

    int size() const { return m_size; }
    // False when FFTW could not allocate its arrays or make the plan.
    bool isValid();

    // Magnitudes of the transform of `input` taken as given: entries beyond
    // its length are zero, entries beyond size() are ignored. Empty when the
    // transform is not valid.
    QVector<double> magnitudes(const double *input, int count);
    // The same for samples stored oldest first and taken newest first: the
    // transform's entry i is oldestFirst[count - 1 - i].
    QVector<double> magnitudesNewestFirst(const double *oldestFirst, int count);

private:
    bool ensurePlan();
    QVector<double> transform();

    struct Impl;
    int m_size = 0;
    std::unique_ptr<Impl> d;
};
