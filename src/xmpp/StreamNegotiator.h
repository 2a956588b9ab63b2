#pragma once

#include "Jid.h"
#include "ScramClient.h"
#include "xml/XmlElement.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

/// The client's way through a new XMPP stream (RFC 6120): STARTTLS, SASL with the strongest
/// mechanism offered (SCRAM-SHA-256, SCRAM-SHA-1, then PLAIN, and PLAIN only inside TLS), the
/// stream restarts, resource binding and, where the server asks for one, a session. Pure: each
/// step takes what the server said and returns what to do.
class StreamNegotiator
{
public:
    enum class Stage { Connecting, Authenticating, Initializing };
    enum class Outcome { None, Ready, Refused, Failed };

    struct Step {
        QStringList send;           // to write, in order
        bool startTls = false;      // begin TLS now; then call streamStarted() once encrypted
        bool restartStream = false; // a new stream follows: the reader starts afresh
        std::optional<Stage> stage;
        Outcome outcome = Outcome::None;
        QString reason; // why it was refused or failed
    };

    struct Account {
        Jid jid;
        std::function<QString()> password; // read once, when it is needed
    };

    explicit StreamNegotiator(const Account &account);
    ~StreamNegotiator();
    StreamNegotiator(const StreamNegotiator &) = delete;
    StreamNegotiator &operator=(const StreamNegotiator &) = delete;

    /// Whether a server that offers no TLS may be logged in to in the clear (SCRAM only).
    void setPlaintextAllowed(bool allowed) { m_plaintextAllowed = allowed; }
    /// The transport is ready for a new stream: at the start, and once TLS is up.
    Step streamStarted(bool encrypted);
    /// A top-level element of the stream (features, TLS and SASL answers, iq results).
    Step handle(const XmlElement &element);

    bool isReady() const { return m_state == State::Ready; }
    /// The full address the server bound, once ready.
    Jid boundJid() const { return m_bound; }
    /// The mechanism chosen for the login, once chosen.
    QString mechanism() const { return m_mechanism; }

    /// The strongest of the offered mechanisms that may be used, or nothing.
    static std::optional<QString> choose(const QStringList &offered, bool encrypted);

private:
    enum class State { Features, Tls, Sasl, Bind, Session, Ready, Done };

    Step onFeatures(const XmlElement &features);
    Step authenticate(const XmlElement &features);
    Step onSasl(const XmlElement &element);
    Step onIq(const XmlElement &iq);
    Step fail(const QString &reason, Outcome outcome = Outcome::Failed);

    Account m_account;
    State m_state = State::Features;
    bool m_encrypted = false;
    bool m_plaintextAllowed = false;
    bool m_authenticated = false;
    bool m_sessionNeeded = false;
    QString m_mechanism;
    std::unique_ptr<ScramClient> m_scram;
    Jid m_bound;
};
