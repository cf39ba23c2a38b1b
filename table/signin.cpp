#include "table/signin.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace signin
{

const settings::Key AccountKey { "HKEY_CURRENT_USER\\SOFTWARE\\KELVO_General_Servo_2.0.A",
    "backstage_account", "Tolbe Drive" };
const settings::Key PasswordDigestKey { "HKEY_CURRENT_USER\\SOFTWARE\\KELVO_General_Servo_2.0.A",
    "backstage_password_digest",
    "pbkdf2-sha256$600000$4a0c842e2ac08e20af0aef2b7513ed06$"
    "68d0d8f6924608085b88fc4fce32c30d1b2da2771aa4b332db8479dce18dae4e" };

namespace
{

    // Far above what any digest of ours carries, so a crafted setting cannot
    // keep a sign-in busy for minutes.
    constexpr int MaxIterations = 10000000;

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

namespace
{

    // SHA-256's compression function (FIPS 180-4), so that the HMAC key pads
    // are hashed once per derivation rather than once per iteration: at
    // 600,000 iterations that halves the work of a sign-in.
    constexpr quint32 K[64] = { 0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
        0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
        0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6,
        0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d,
        0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85,
        0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585,
        0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
        0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa,
        0xa4506ceb, 0xbef9a3f7, 0xc67178f2 };
    constexpr quint32 InitialState[8] = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };

    inline quint32 rotr(quint32 x, int n) { return (x >> n) | (x << (32 - n)); }

    void compress(quint32 state[8], const quint32 block[16])
    {
        quint32 w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = block[i];
        for (int i = 16; i < 64; ++i) {
            const quint32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const quint32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        quint32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4],
                f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            const quint32 t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g))
                + K[i] + w[i];
            const quint32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }

    // The state after one block of the key xor `pad`.
    void padState(const QByteArray &key, char pad, quint32 state[8])
    {
        quint32 block[16] = {};
        for (int i = 0; i < 64; ++i) {
            const quint8 byte = quint8((i < key.size() ? key.at(i) : 0) ^ pad);
            block[i / 4] |= quint32(byte) << (24 - 8 * (i % 4));
        }
        std::copy(InitialState, InitialState + 8, state);
        compress(state, block);
    }

    // HMAC-SHA256 of a 32-byte message (8 words), from the two pad states.
    void hmac32(const quint32 inner[8], const quint32 outer[8], const quint32 message[8],
        quint32 out[8])
    {
        // One block after the pad: the message, the 0x80 end mark, and the
        // length in bits of pad and message (64 + 32 bytes).
        quint32 block[16] = {};
        std::copy(message, message + 8, block);
        block[8] = 0x80000000u;
        block[15] = (64 + 32) * 8;
        quint32 state[8];
        std::copy(inner, inner + 8, state);
        compress(state, block);
        std::copy(state, state + 8, block);
        std::copy(outer, outer + 8, state);
        compress(state, block);
        std::copy(state, state + 8, out);
    }

} // namespace

QByteArray pbkdf2Sha256(
    const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    const QByteArray key = password.size() > 64
        ? QCryptographicHash::hash(password, QCryptographicHash::Sha256)
        : password;
    quint32 inner[8], outer[8];
    padState(key, 0x36, inner);
    padState(key, 0x5c, outer);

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
        const QByteArray first = mac.result();
        quint32 u[8], t[8];
        for (int i = 0; i < 8; ++i)
            u[i] = (quint32(quint8(first.at(4 * i))) << 24) | (quint32(quint8(first.at(4 * i + 1))) << 16)
                | (quint32(quint8(first.at(4 * i + 2))) << 8) | quint32(quint8(first.at(4 * i + 3)));
        std::copy(u, u + 8, t);
        for (int i = 1; i < iterations; ++i) {
            hmac32(inner, outer, u, u);
            for (int k = 0; k < 8; ++k)
                t[k] ^= u[k];
        }
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 4; ++b)
                out += char(t[i] >> (24 - 8 * b));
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

int iterationsOf(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 ? parts.at(1).toInt() : 0;
}

bool credentialsMatch(const QString &account, const QString &password)
{
    // Both are checked, so a wrong account costs the same time as a wrong
    // password.
    const QString stored = settings::read(PasswordDigestKey);
    const bool passwordOk = passwordMatches(password, stored);
    const bool ok = account == acceptedAccount() && passwordOk;
    // A digest of fewer rounds (written by an earlier version) still signs
    // in, and is replaced by one of today's strength.
    if (ok && iterationsOf(stored) < Iterations) {
        QByteArray salt(16, '\0');
        for (char &c : salt)
            c = char(QRandomGenerator::system()->bounded(256));
        settings::write(PasswordDigestKey, digestText(password, salt, Iterations));
    }
    return ok;
}

} // namespace signin
