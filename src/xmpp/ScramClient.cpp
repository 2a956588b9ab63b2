/*
 * Computes the SCRAM client messages in a fixed order: clientFirst() names the user and nonce,
 * clientFinal() derives the salted password from the server's first message, builds the proof and
 * keeps the expected server signature, and verifyServerFinal() checks the server's last message
 * against it. The password bytes are wiped once clientFinal() has used them, and again on
 * destruction.
 */
#include "ScramClient.h"

#include <QList>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

constexpr int MostIterations = 1000000; // beyond this a server only keeps us busy
constexpr int NonceBytes = 24;

// The user name as a SCRAM name: '=' and ',' escaped.
QByteArray saslName(const QString &user)
{
    QByteArray name = user.toUtf8();
    // '=' is escaped before ',' so the '=' of "=2C" is not escaped again; "a,b=c" becomes
    // "a=2Cb=3Dc".
    name.replace("=", "=3D");
    name.replace(",", "=2C");
    return name;
}

// The value of attribute key ("r", "s", "i", "v", "e") in a message "a=...,b=...".
std::optional<QByteArray> field(const QByteArray &message, char key)
{
    // The first part with that key wins, and a value runs only up to the next ','.
    for (const QByteArray &part : message.split(',')) {
        if (part.size() >= 2 && part.at(0) == key && part.at(1) == '=')
            return part.mid(2);
    }
    return std::nullopt;
}

void wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

ScramClient::ScramClient(QCryptographicHash::Algorithm algorithm, const QString &user,
                         const QString &password, const QByteArray &clientNonce)
    : m_algorithm(algorithm)
    , m_user(saslName(user))
    , m_password(password.toUtf8())
    , m_clientNonce(clientNonce)
{}

ScramClient::~ScramClient()
{
    wipe(m_password);
}

QByteArray ScramClient::freshNonce()
{
    QByteArray bytes(NonceBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    // 24 random bytes give 32 base64url characters, none of them ',', which meets the
    // constructor's rule for the nonce.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray ScramClient::clientFirst() const
{
    // The "n,," prefix means no channel binding and no separate authorization name.
    return "n,,n=" + m_user + ",r=" + m_clientNonce;
}

QByteArray ScramClient::hmac(const QByteArray &key, const QByteArray &message) const
{
    return QMessageAuthenticationCode::hash(message, key, m_algorithm);
}

std::optional<QByteArray> ScramClient::clientFinal(const QByteArray &serverFirst)
{
    const auto nonce = field(serverFirst, 'r');
    const auto salt = field(serverFirst, 's');
    const auto iterationText = field(serverFirst, 'i');
    bool ok = false;
    const int iterations = iterationText ? iterationText->toInt(&ok) : 0;
    // The server's nonce must begin with ours and add to it; an unchanged nonce, a count outside 1
    // to MostIterations, or a missing field gives nothing.
    if (!nonce || !salt || !ok || iterations < 1 || iterations > MostIterations ||
        !nonce->startsWith(m_clientNonce) || nonce->size() == m_clientNonce.size())
        return std::nullopt;
    const QByteArray saltBytes = QByteArray::fromBase64(*salt);
    QByteArray salted =
        QPasswordDigestor::deriveKeyPbkdf2(m_algorithm, m_password, saltBytes, iterations,
                                           QCryptographicHash::hashLength(m_algorithm));
    // The password is wiped right after derivation, so only the first call works from the real
    // one.
    wipe(m_password);
    const QByteArray clientKey = hmac(salted, "Client Key");
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, m_algorithm);
    // "n,," in base64 is "biws", so this reads "c=biws,r=" followed by the combined nonce.
    const QByteArray withoutProof = "c=" + QByteArray("n,,").toBase64() + ",r=" + *nonce;
    // mid(3) drops "n,," from our first message, leaving the part that both sides sign.
    const QByteArray authMessage = clientFirst().mid(3) + ',' + serverFirst + ',' + withoutProof;
    const QByteArray signature = hmac(storedKey, authMessage);
    QByteArray proof = clientKey;
    // The key and the signature are both outputs of the same algorithm, so they are the same
    // length for this XOR.
    for (qsizetype i = 0; i < proof.size(); ++i)
        proof[i] = char(proof.at(i) ^ signature.at(i));
    m_serverSignature = hmac(hmac(salted, "Server Key"), authMessage);
    wipe(salted);
    return withoutProof + ",p=" + proof.toBase64();
}

bool ScramClient::verifyServerFinal(const QByteArray &serverFinal) const
{
    const auto verifier = field(serverFinal, 'v');
    if (!verifier || m_serverSignature.isEmpty())
        return false;
    const QByteArray given = QByteArray::fromBase64(*verifier);
    if (given.size() != m_serverSignature.size())
        return false;
    // Every byte is compared and the differences are collected, so the time spent does not depend
    // on where a mismatch lies; before clientFinal() the signature is empty and the check above
    // fails.
    char difference = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= char(given.at(i) ^ m_serverSignature.at(i));
    return difference == 0;
}
