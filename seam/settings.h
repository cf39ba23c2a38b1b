#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The one registry of persistent settings. Each key names its registry path
// and value name as the Windows build stores them, and its single default.
// On Linux a registry path maps to a QSettings(organisation, application)
// pair, keeping the value names.
namespace settings {

struct Key
{
    const char *registryPath;
    const char *valueName;
    const char *defaultValue;
};

// First-use tip: "12345678" means do not show again.
extern const Key FirstUseTip;

std::unique_ptr<QSettings> openRegistryKey(const QString &registryPath);

bool contains(const Key &key);
QString read(const Key &key);
void write(const Key &key, const QString &value);
void remove(const Key &key);

} // namespace settings
