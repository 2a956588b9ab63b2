/*
 * Drives a new XMPP stream from its first features to a bound resource as a state machine, whose
 * state says which element it waits for. Each server element goes through handle() to the handler
 * for the current state and comes back as a Step: text to send and flags for the caller. The path
 * is Features, an optional Tls followed by streamStarted(true), Sasl, Features again after the
 * stream restart, Bind, an optional Session, and Ready. A failure moves to Done, after which every
 * element is ignored.
 */
#include "StreamNegotiator.h"

#include "ErrorCondition.h"
#include "XmppStanzas.h"

using namespace XmppStanzas;

namespace {

// Fixed ids let onIq() tell the bind and session answers apart from any other iq.
const QString BindId = QStringLiteral("bind_1");
const QString SessionId = QStringLiteral("session_1");

struct Mechanism {
    const char *name;
    bool needsTls;
};
// strongest first
constexpr Mechanism Mechanisms[] = {
    {"SCRAM-SHA-256", false},
    {"SCRAM-SHA-1", false},
    {"PLAIN", true}, // the password itself: only ever inside TLS
};

} // namespace

StreamNegotiator::StreamNegotiator(const Account &account)
    : m_account(account)
{}

StreamNegotiator::~StreamNegotiator() = default;

// Walks the table in order, so with {"PLAIN", "SCRAM-SHA-1"} offered it returns SCRAM-SHA-1, and
// with only PLAIN offered in the clear it returns nothing.
std::optional<QString> StreamNegotiator::choose(const QStringList &offered, bool encrypted)
{
    for (const Mechanism &mechanism : Mechanisms) {
        const QString name = QString::fromLatin1(mechanism.name);
        if (offered.contains(name) && (encrypted || !mechanism.needsTls))
            return name;
    }
    return std::nullopt;
}

StreamNegotiator::Step StreamNegotiator::fail(const QString &reason, Outcome outcome)
{
    // Done makes handle() ignore everything that follows, and dropping the SCRAM state means no
    // later answer can be built.
    m_state = State::Done;
    m_scram.reset();
    Step step;
    step.outcome = outcome;
    step.reason = reason;
    return step;
}

StreamNegotiator::Step StreamNegotiator::streamStarted(bool encrypted)
{
    m_encrypted = encrypted;
    // Called at the start and again once TLS is up; each time it waits for the server's features
    // on the new stream.
    m_state = State::Features;
    Step step;
    step.send.append(StreamHeader(m_account.jid.domain));
    return step;
}

StreamNegotiator::Step StreamNegotiator::handle(const XmlElement &element)
{
    switch (m_state) {
    case State::Features:
        if (element.name == u"features" && element.namespaceUri == StreamsNs)
            return onFeatures(element);
        break;
    case State::Tls:
        // Elements outside the TLS namespace are ignored here; any TLS answer other than proceed,
        // such as a failure, ends the login.
        if (element.namespaceUri != TlsNs)
            break;
        if (element.name == u"proceed") {
            Step step;
            // Nothing is sent here: the caller starts TLS and then calls streamStarted(true),
            // which goes back to Features.
            step.startTls = true;
            return step;
        }
        return fail(QStringLiteral("the server could not start TLS"));
    case State::Sasl:
        if (element.namespaceUri == SaslNs)
            return onSasl(element);
        break;
    case State::Bind:
    case State::Session:
        if (element.name == u"iq")
            return onIq(element);
        break;
    case State::Ready:
    case State::Done:
        break;
    }
    return {};
}

StreamNegotiator::Step StreamNegotiator::onFeatures(const XmlElement &features)
{
    // After the login, the features serve only binding; a session is needed when one is offered
    // without an <optional> child.
    if (m_authenticated) {
        if (!features.child(u"bind", BindNs))
            return fail(QStringLiteral("the server offers no resource binding"));
        const XmlElement *session = features.child(u"session", SessionNs);
        m_sessionNeeded = session && !session->child(u"optional");
        m_state = State::Bind;
        Step step;
        step.send.append(Bind(BindId, m_account.jid.resource));
        step.stage = Stage::Initializing;
        return step;
    }
    // STARTTLS is taken whenever the stream is in the clear and the server offers it, even when
    // plaintext is allowed.
    if (!m_encrypted && features.child(u"starttls", TlsNs)) {
        m_state = State::Tls;
        Step step;
        step.send.append(StartTls());
        return step;
    }
    // An unencrypted stream that gets past this point leaves PLAIN out of choose(), so a login in
    // the clear can only use SCRAM.
    if (!m_encrypted && !m_plaintextAllowed)
        return fail(QStringLiteral("the server offers no TLS, and the login would go in the "
                                   "clear (--allow-plaintext lets it, on this machine only)"));
    return authenticate(features);
}

StreamNegotiator::Step StreamNegotiator::authenticate(const XmlElement &features)
{
    QStringList offered;
    if (const XmlElement *mechanisms = features.child(u"mechanisms", SaslNs)) {
        for (const XmlElement *mechanism : mechanisms->childrenNamed(u"mechanism"))
            offered.append(mechanism->text.trimmed());
    }
    const auto chosen = choose(offered, m_encrypted);
    if (!chosen)
        return fail(QStringLiteral("the server offers no login we may use (it offers: %1)")
                        .arg(offered.isEmpty() ? QStringLiteral("none") : offered.join(u", ")));
    m_mechanism = *chosen;
    // The password is read from the callback only here, once per login, and zeroed once the first
    // message is built.
    QString password = m_account.password ? m_account.password() : QString();
    QByteArray initial;
    if (m_mechanism.startsWith(u"SCRAM-")) {
        const auto algorithm =
            m_mechanism == u"SCRAM-SHA-256" ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1;
        m_scram = std::make_unique<ScramClient>(algorithm, m_account.jid.local, password,
                                                ScramClient::freshNonce());
        initial = m_scram->clientFirst();
    } else {
        // PLAIN sends an empty authorization name, then the user and the password, with a zero
        // byte before each.
        initial = '\0' + m_account.jid.local.toUtf8() + '\0' + password.toUtf8();
    }
    password.fill(u'\0');
    m_state = State::Sasl;
    Step step;
    step.send.append(Auth(m_mechanism, initial));
    initial.fill('\0');
    step.stage = Stage::Connecting;
    return step;
}

StreamNegotiator::Step StreamNegotiator::onSasl(const XmlElement &element)
{
    // The text is decoded before the name is checked, so data holds the payload of a challenge or
    // of a success alike.
    const QByteArray data = QByteArray::fromBase64(element.text.trimmed().toLatin1());
    if (element.name == u"failure")
        return fail(ErrorCondition(&element), Outcome::Refused);
    if (element.name == u"challenge") {
        if (!m_scram)
            return fail(QStringLiteral("the server sent a challenge the login has no answer to"));
        Step step;
        if (data.startsWith("v=")) { // the server's proof, sent before its success
            if (!m_scram->verifyServerFinal(data))
                return fail(
                    QStringLiteral("the server could not prove that it knows the password"));
            // The proof has been checked, so the SCRAM state is dropped and the success that
            // follows needs no second check.
            m_scram.reset();
            step.send.append(Response({}));
            return step;
        }
        const auto final = m_scram->clientFinal(data);
        if (!final)
            return fail(QStringLiteral("the server's login challenge cannot be answered"));
        step.send.append(Response(*final));
        return step;
    }
    if (element.name != u"success")
        return {};
    // With SCRAM, a success must carry the server's proof unless a challenge already did; PLAIN
    // has no proof to check.
    if (m_scram && !m_scram->verifyServerFinal(data))
        return fail(QStringLiteral("the server could not prove that it knows the password"));
    m_scram.reset();
    m_authenticated = true;
    m_state = State::Features;
    Step step;
    // The caller restarts its reader for the new stream that this header opens.
    step.restartStream = true;
    step.send.append(StreamHeader(m_account.jid.domain));
    step.stage = Stage::Authenticating;
    return step;
}

StreamNegotiator::Step StreamNegotiator::onIq(const XmlElement &iq)
{
    const QString id = iq.attribute(u"id");
    const QString type = iq.attribute(u"type");
    const bool binding = m_state == State::Bind;
    // Only the answer to our own pending request counts; any other iq is ignored.
    if (id != (binding ? BindId : SessionId))
        return {};
    if (type == u"error") {
        return fail((binding ? QStringLiteral("the server refused to bind a resource: ")
                             : QStringLiteral("the server refused a session: ")) +
                    ErrorCondition(iq.child(u"error")));
    }
    if (type != u"result")
        return {};
    Step step;
    if (binding) {
        const XmlElement *bind = iq.child(u"bind", BindNs);
        const XmlElement *jid = bind ? bind->child(u"jid", BindNs) : nullptr;
        m_bound = Jid::parse(jid ? jid->text.trimmed() : QString());
        // A result without a usable jid falls back to the account's own address.
        if (!m_bound.isValid())
            m_bound = m_account.jid;
        if (m_sessionNeeded) {
            m_state = State::Session;
            step.send.append(Session(SessionId, m_account.jid.domain));
            return step;
        }
    }
    m_state = State::Ready;
    step.outcome = Outcome::Ready;
    return step;
}
