#pragma once

#include "hub/hubparts.h"

#include <QObject>

#include <functional>

class QTimer;

class DriveLink;
class ParameterTable;

// What a drive job may use: the link, the parameter table, the hub's busy
// flags, link state, request fields and timers. Nothing else of the hub: what
// the user should see, the job says by a signal, and the hub shows it.
struct JobParts {
    DriveLink &link;
    ParameterTable &table;
    HubBusyFlags &busy;
    HubLinkState &state;
    HubRequestFields &fields;
    HubJobTimers &timers;
};

// A job's tick serves one entry at a time with its tries; after the last try
// it gives up, says so (gaveUp: the hub starts the poll again and shows the
// link error) and goes on with what is left.
class DriveJob : public QObject
{
    Q_OBJECT

public:
    DriveJob(const JobParts &parts, QObject *parent) : QObject(parent), m(parts) { }

signals:
    void gaveUp();
    // The job gave up where the poll goes on: only the link error is shown.
    void linkError();
    // The drive refused a request (exception reply): the text names the
    // parameter and the code's meaning. The link is up; nothing else ends.
    void refused(const QString &text);

protected:
    // True when the line is this job's now. False when it is taken or another
    // job waits for it first: `tick` then runs again as soon as this job's
    // turn comes, as long as `timer` (the job's own) still runs.
    bool myTurn(QTimer *timer, std::function<void()> tick);
    // The same for a job that is wanted as long as `wanted` says so.
    bool myTurn(std::function<bool()> wanted, std::function<void()> tick);

    JobParts m;
};
