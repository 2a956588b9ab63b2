#pragma once

#include <QString>

/// How to reach a standard XMPP server and its rooms.
struct XmppSettings {
    QString host;                // empty: the domain's SRV record, else the domain itself
    quint16 port = 0;            // 0: the SRV record's, else 5222
    QString caFile;              // a CA to trust besides the system's, for a self-signed server
    bool allowPlaintext = false; // a server without TLS is accepted, but only on loopback
    QString mucService;          // rooms without a domain; empty: "conference." + the domain
};
