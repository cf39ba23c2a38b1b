#pragma once

#include <QStringList>

// Windows of subsystems not built yet stand in as small classes with the
// names and members other windows call; each call is recorded so that the
// callers can be tested before the real window exists.
struct PlaceholderCalls
{
    QStringList calls;
    void record(const QString &call) { calls << call; }
};
