// The hub's doors to the oscilloscope's jobs (paramtable/scopesampling.h).
#include "hub/mainwindow.h"

#include "jobs/scopesampling.h"

// Forwards scope ticks, samples and replies unchanged to scopeSampling, which holds the sampling
// state and must exist before any of these run.
void MainWindow::set_time10()
{
    scopeSampling->setupTick();
}

void MainWindow::set_time12()
{
    scopeSampling->sampleTick();
}

void MainWindow::receive_to_read_return_data(int channel, int value)
{
    scopeSampling->store(channel, value);
}

void MainWindow::clearScopeBuffers()
{
    scopeSampling->clearBuffers();
}

void MainWindow::decodeScopeSamples(const ReadReply &reply)
{
    scopeSampling->decodeSamples(reply);
}

int MainWindow::scaleScopeSample(int value, int signal)
{
    // The cast wraps modulo 2^32, so a signal of -1 reaches scale() as 4294967295.
    return scopeSampling->scale(value, std::uint32_t(signal));
}
