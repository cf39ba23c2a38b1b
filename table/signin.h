#pragma once

#include "seam/settings.h"

#include <QByteArray>
#include <QString>

// The backstage sign-in that reveals the service groups of the table. One
// account and one password are accepted; both are settings of the program.
// The password is kept only as a salted PBKDF2-HMAC-SHA256 digest, written
//   pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>
// and a typed password is checked by deriving its digest the same way.
namespace signin
{

// Account name accepted; default "Tolbe Drive".
extern const settings::Key AccountKey;
// Digest of the accepted password; the default is the digest of the
// maker's service password.
extern const settings::Key PasswordDigestKey;

// Rounds of a digest written today (the OWASP figure for PBKDF2-HMAC-SHA256).
// Digests of fewer rounds still verify and are rewritten at the next good
// sign-in.
constexpr int Iterations = 600000;

// The rounds a stored digest text names; 0 when it names none.
int iterationsOf(const QString &stored);

QByteArray pbkdf2Sha256(
    const QByteArray &password, const QByteArray &salt, int iterations, int length = 32);

// A stored digest text for `password` with the given salt.
QString digestText(const QString &password, const QByteArray &salt, int iterations = Iterations);

// True when `password` derives the digest of `stored`; a malformed stored
// text accepts nothing.
bool passwordMatches(const QString &password, const QString &stored);

QString acceptedAccount();
// Account compared exactly (case-sensitive), password by digest. A good pair
// whose stored digest has fewer than Iterations rounds rewrites it.
bool credentialsMatch(const QString &account, const QString &password);

} // namespace signin
