#pragma once

#include <QString>

/// Where the chat service is and how it names itself.
struct ServerSettings {
    static constexpr auto DefaultDomain = "vexa.local";
    /// 40 lower-case letters and digits, as the service's stream ids are.
    static constexpr auto DefaultStreamId = "vexa0local0stream0id00000000000000000000";

    /// The conference component's full JID on domain, unless one is configured.
    static QString conferenceJidFor(const QString &domain)
    {
        return QStringLiteral("conference@") + domain + QStringLiteral("/chat");
    }

    QString connectHost = QStringLiteral("127.0.0.1");
    quint16 port = 5222;
    QString serverDomain = QString::fromLatin1(DefaultDomain);
    QString conferenceJid = conferenceJidFor(serverDomain);
    QString greetingStreamId = QString::fromLatin1(DefaultStreamId);
};
