#pragma once

#include <QString>

/// Where the chat service is and how it names itself.
struct ServerSettings {
    QString connectHost = QStringLiteral("127.0.0.1");
    quint16 port = 5222;
    QString serverDomain = QStringLiteral("vexa.local");
    QString conferenceJid = QStringLiteral("conference.vexa.local/chat");
    QString greetingStreamId = QStringLiteral("vexa0local0stream0id000000000000000000000");
};
