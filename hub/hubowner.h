#pragma once

#include "jobs/scopesink.h"

#include <QRect>

#include <cstdint>

// What the hub asks of the window that owns it (the monitor) and needs an
// answer to. What the hub only tells its owner goes out as a signal of the
// hub or of one of its jobs, which the owner connects; nothing here is a
// field of the owner, so the hub builds without the owner's header.
//
// Every ask has the answer of a hub without an owner (the tests of the hub
// alone, a window not yet built): the hub calls through ownerWindow(), which
// is never null.
class HubOwner : public ScopeSink
{
public:
    virtual ~HubOwner() = default;

    // The drive family chosen at start-up; 2 selects the EtherCAT workbooks.
    // -1 while the start-up question has not been answered yet.
    virtual int startupLoadType() const { return 0; }
    // Where tool window `index` stands in the shell; empty without a shell.
    virtual QRect toolWindowGeometry(int) const { return {}; }
    // Puts set value `which` (0 current, 1 speed, 2 position) into its box
    // and `formValue` into its dial form; false, with nothing changed, when
    // the box cannot hold `value`.
    virtual bool showSetValue(int, qint64, double) { return false; }
    // The scope samples: see ScopeSink.
};
