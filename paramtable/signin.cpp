#include "paramtable/signin.h"

#include <QMessageAuthenticationCode>
#include <QStringList>

namespace signin
{

const settings::Key AccountKey { "HKEY_CURRENT_USER\\SOFTWARE\\KELVO_General_Servo_2.0.A",
    "backstage_account", "Tolbe Drive" };
const settings::Key PasswordDigestKey { "HKEY_CURRENT_USER\\SOFTWARE\\KELVO_General_Servo_2.0.A",
    "backstage_password_digest",
    "pbkdf2-sha256$10000$1464951eadf947d1b07e9079350682e4$"
    "e57a686cceeb1e180efd83885f9768862bec090cb8b5dbc34c60d718d374e2f6" };

namespace
{

    constexpr int MaxIterations = 1000000;

    // Equal length and equal bytes, looking at every byte whatever the first
    // difference.
    bool sameBytes(const QByteArray &a, const QByteArray &b)
    {
        if (a.size() != b.size())
            return false;
        unsigned char diff = 0;
        for (int i = 0; i < a.size(); ++i)
            diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
        return diff == 0;
    }

} // namespace

QByteArray pbkdf2Sha256(
    const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int k = 0; k < t.size(); ++k)
                t[k] = char(t.at(k) ^ u.at(k));
        }
        out += t;
    }
    return out.left(length);
}

QString digestText(const QString &password, const QByteArray &salt, int iterations)
{
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()),
            QString::fromLatin1(pbkdf2Sha256(password.toUtf8(), salt, iterations).toHex()));
}

bool passwordMatches(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray digest = QByteArray::fromHex(parts.at(3).toLatin1());
    if (salt.isEmpty() || digest.isEmpty())
        return false;
    return sameBytes(pbkdf2Sha256(password.toUtf8(), salt, iterations, digest.size()), digest);
}

QString acceptedAccount()
{
    return settings::read(AccountKey);
}

bool credentialsMatch(const QString &account, const QString &password)
{
    // Both are checked, so a wrong account costs the same time as a wrong
    // password.
    const bool passwordOk = passwordMatches(password, settings::read(PasswordDigestKey));
    return account == acceptedAccount() && passwordOk;
}

} // namespace signin
