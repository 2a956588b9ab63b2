#pragma once

#include <QHash>
#include <QSet>
#include <QString>

/// How the local chat server names itself and whom it lets in.
struct ServerConfig {
    QString domain = QStringLiteral("vexa.local");
    QString conferenceJid = QStringLiteral("conference.vexa.local/chat");
    QString streamId = QStringLiteral("vexa0local0stream0id000000000000000000000");
    /// Accounts: JID to the hex SHA-256 of the password. Ignored in open mode.
    QHash<QString, QString> accounts;
    bool open = false;      // any JID and password log in
    int roomCapacity = 100; // members a room holds before "room-full"
    QSet<QString> bans;     // JIDs or nicknames refused entry with "not-authorized"
    bool verbose = false;   // log what is relayed

    /// The hex SHA-256 of a password, as the accounts keep it.
    static QString hashPassword(const QString &password);
};
