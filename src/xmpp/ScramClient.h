#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <optional>

/// The client's side of SCRAM (RFC 5802, RFC 7677) without channel binding: it proves that it
/// knows the password without sending it, and checks that the server knows it too. Pure.
class ScramClient
{
public:
    /// clientNonce: printable characters, no ','; fresh for every login.
    ScramClient(QCryptographicHash::Algorithm algorithm, const QString &user,
                const QString &password, const QByteArray &clientNonce);
    ~ScramClient();
    ScramClient(const ScramClient &) = delete;
    ScramClient &operator=(const ScramClient &) = delete;

    /// "n,,n=user,r=nonce".
    QByteArray clientFirst() const;
    /// The answer to the server's first message, or nothing when that message is malformed,
    /// does not extend our nonce, or asks for an unreasonable iteration count.
    std::optional<QByteArray> clientFinal(const QByteArray &serverFirst);
    /// True when the server's last message carries the signature only one who knows the
    /// password can make.
    bool verifyServerFinal(const QByteArray &serverFinal) const;

    /// A fresh random nonce.
    static QByteArray freshNonce();

private:
    QByteArray hmac(const QByteArray &key, const QByteArray &message) const;

    QCryptographicHash::Algorithm m_algorithm;
    QByteArray m_user;
    QByteArray m_password; // cleared once the salted password is made
    QByteArray m_clientNonce;
    QByteArray m_serverSignature;
};
