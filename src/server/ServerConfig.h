#pragma once

#include "dialect/ServerSettings.h"
#include "xml/XmlStreamParser.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>

/// How the local chat server names itself, whom it lets in, and how much it bears from a client.
struct ServerConfig {
    QString domain = QString::fromLatin1(ServerSettings::DefaultDomain);
    QString conferenceJid = ServerSettings::conferenceJidFor(domain);
    QString streamId = QString::fromLatin1(ServerSettings::DefaultStreamId);
    /// Accounts: JID to the password's digest (see PasswordDigest). Ignored in open mode.
    QHash<QString, QString> accounts;
    bool open = false;      // any JID and password log in
    int roomCapacity = 100; // members a room holds before "room-full"
    QSet<QString> bans;     // JIDs or nicknames refused entry with "not-authorized"
    bool verbose = false;   // log what is relayed

    // what one client, or one address, may cost the server
    // the longest element a client may send, and its nesting, the stream element included
    XmlStreamParser::Limits reader{.stanzaBytes = 64 * 1024, .depth = 16};
    int lineCharacters = 4096; // longest group line relayed
    int connectionsPerAddress = 64;
    int failedLoginsPerAddress = 5; // within loginWindow; later attempts are refused unchecked
    std::chrono::seconds loginWindow{60};
};
