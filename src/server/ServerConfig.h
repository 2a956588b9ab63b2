#pragma once

#include <QHash>
#include <QSet>
#include <QString>

/// How the local chat server names itself and whom it lets in.
struct ServerConfig {
    QString domain = QStringLiteral("vexa.local");
    QString conferenceJid = QStringLiteral("conference.vexa.local/chat");
    QString streamId = QStringLiteral("vexa0local0stream0id000000000000000000000");
    /// Accounts: JID to the password's digest (see digestPassword). Ignored in open mode.
    QHash<QString, QString> accounts;
    bool open = false;      // any JID and password log in
    int roomCapacity = 100; // members a room holds before "room-full"
    QSet<QString> bans;     // JIDs or nicknames refused entry with "not-authorized"
    bool verbose = false;   // log what is relayed

    /// A salted PBKDF2-SHA256 digest of password, "pbkdf2-sha256$iterations$salt$key" in hex;
    /// a fresh salt is drawn unless one is given.
    static QString digestPassword(const QString &password, const QByteArray &salt = {});
    /// True when password matches a digest made by digestPassword.
    static bool checkPassword(const QString &password, const QString &digest);
};
