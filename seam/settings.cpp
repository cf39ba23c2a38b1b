/*
 * Stores and fetches texts named by a Key, opening a new QSettings for each call and closing it on
 * return, so no value is cached here. Every access goes through openRegistryKey, which alone knows
 * how a registry path maps to the platform's storage; a change of mapping there moves all keys
 * together.
 */
#include "seam/settings.h"

#include <QSettings>

namespace settings {

const Key FirstUseTip{"HKEY_CURRENT_USER\\SOFTWARE\\KELVM MOTOR PRO", "TIPS 1", "error"};

std::unique_ptr<QSettings> openRegistryKey(const QString &registryPath)
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(registryPath, QSettings::NativeFormat);
#else
    // "HKEY_CURRENT_USER\SOFTWARE\<vendor>" becomes the organisation <vendor>
    // of the application "servotool"; deeper paths become groups.
    QStringList parts = registryPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // The two prefix tests run in path order: "HKEY_CURRENT_USER\SOFTWARE\Vendor\Tool" loses its
    // first two parts, "Vendor" becomes the organisation and "Tool" the group.
    if (!parts.isEmpty() && parts.first().startsWith(QLatin1String("HKEY_")))
        parts.removeFirst();
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    // takeFirst also removes the organisation from `parts`, so only the deeper levels are left for
    // the group. The fallback name covers a path with nothing after its prefixes.
    const QString organisation = parts.isEmpty() ? QStringLiteral("servotool") : parts.takeFirst();
    auto s = std::make_unique<QSettings>(organisation, QStringLiteral("servotool"));
    if (!parts.isEmpty())
        s->beginGroup(parts.join(QLatin1Char('/')));
    return s;
#endif
}

bool contains(const Key &key)
{
    return openRegistryKey(QString::fromUtf8(key.registryPath))->contains(QString::fromUtf8(key.valueName));
}

QString read(const Key &key)
{
    // The default stands in only for a value that is not stored.
    return openRegistryKey(QString::fromUtf8(key.registryPath))
        ->value(QString::fromUtf8(key.valueName), QString::fromUtf8(key.defaultValue))
        .toString();
}

void write(const Key &key, const QString &value)
{
    auto s = openRegistryKey(QString::fromUtf8(key.registryPath));
    s->setValue(QString::fromUtf8(key.valueName), value);
    s->sync();
}

void remove(const Key &key)
{
    auto s = openRegistryKey(QString::fromUtf8(key.registryPath));
    s->remove(QString::fromUtf8(key.valueName));
    s->sync();
}

} // namespace settings
