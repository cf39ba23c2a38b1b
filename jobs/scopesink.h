#pragma once

class ScopeSamples;

// Where the sampling job stores what it reads: the oscilloscope's buffers, as
// the window that shows them answers. Without such a window nothing is stored.
class ScopeSink
{
public:
    virtual ~ScopeSink() = default;

    // The buffers the sampling job fills (channels 1-6); null when none.
    virtual ScopeSamples *scopeSampleBuffers() { return nullptr; }
    // While paused the job stores nothing and the sweep does not advance.
    virtual bool scopeSamplingPaused() const { return true; }
    // Only the channels the oscilloscope shows are stored.
    virtual bool isScopeChannelSelected(int) const { return false; }
};
