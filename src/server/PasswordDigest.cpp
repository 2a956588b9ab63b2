/*
 * Derives and checks password digests stored as text. make draws or takes a salt, runs
 * PBKDF2-SHA256 for 100000 iterations to get a 32-byte key, and formats the iteration count, hex
 * salt and hex key. check parses that text back and derives the key again, using the stored
 * iteration count and key length.
 */
#include "PasswordDigest.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int Iterations = 100000;
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

QByteArray randomBytes(int count)
{
    // Filled from the system generator; used for fresh salts and for the decoy's password.
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}
} // namespace

namespace PasswordDigest {

QString make(const QString &password, const QByteArray &salt)
{
    const QByteArray useSalt = salt.isEmpty() ? randomBytes(SaltBytes) : salt;
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), useSalt, Iterations, KeyBytes);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(Iterations)
        .arg(QString::fromLatin1(useSalt.toHex()), QString::fromLatin1(key.toHex()));
}

bool check(const QString &password, const QString &digest)
{
    const QStringList parts = digest.split(u'$');
    // Text that does not have the four-field form counts as a mismatch, not as an error.
    if (parts.size() != 4 || parts.at(0) != u"pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    // The derived key's length follows the stored key, so a digest holding a 32-byte key derives
    // 32 bytes.
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, expected.size());
    // compare every byte, so the time taken tells nothing of where a guess went wrong
    if (key.size() != expected.size() || key.isEmpty())
        return false;
    // ORing the XOR of every byte pair leaves zero only when all the bytes agree.
    char difference = 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        difference |= char(key.at(i) ^ expected.at(i));
    return difference == 0;
}

const QString &decoy()
{
    // Made once, on the first call, from a random 32-character hex password that is never shown,
    // with its own random salt.
    static const QString digest = make(QString::fromLatin1(randomBytes(SaltBytes).toHex()));
    return digest;
}

} // namespace PasswordDigest
