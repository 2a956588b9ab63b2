/*
 * Runs the local chat server: it accepts TCP connections on the loopback address, wraps each in a
 * ServerClient, and keeps the rooms as a map from room name to members in order of entry. Each
 * ServerClient calls checkLogin while logging in, and calls enter, leave and relay for room
 * requests. The replies are built here as XML text and written through the client's send. Members
 * hold their client by QPointer, so a deleted client leaves a null entry that sending skips. When
 * a client emits gone, onGone takes it out of every room and out of the client list before
 * deleting it later.
 */
#include "ChatServer.h"

#include "PasswordDigest.h"
#include "ServerClient.h"
#include "text/XmlText.h"

#include <QRandomGenerator>
#include <QTcpSocket>

#include <cstdio>

ChatServer::ChatServer(const ServerConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_throttle(config.failedLoginsPerAddress, config.loginWindow)
{
    // onNewConnection takes every pending connection, looping until the queue is empty.
    connect(&m_server, &QTcpServer::newConnection, this, &ChatServer::onNewConnection);
    if (!m_config.open)
        PasswordDigest::decoy(); // made now, so that the first unknown account costs no more
}

bool ChatServer::listen(quint16 port)
{
    // Binding to LocalHost means only this machine can reach the server. Port 0 lets the system
    // choose a port, and port() then reports the choice.
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString ChatServer::newStreamId()
{
    // Draws 40 characters, each one of the 36 letters and digits. bounded(36) yields 0 to 35, so
    // the array's terminating NUL at index 36 is never picked.
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    for (int i = 0; i < 40; ++i)
        id.append(QLatin1Char(Alphabet[QRandomGenerator::global()->bounded(36)]));
    return id;
}

bool ChatServer::checkLogin(const QString &jid, const QString &password,
                            const QHostAddress &address)
{
    // Open mode accepts any JID and password, even empty ones, and never touches the throttle.
    if (m_config.open)
        return true;
    // A blocked address gets no digest work and no new refusal recorded, so attempts made while
    // blocked do not lengthen the block.
    if (m_throttle.isBlocked(address))
        return false;
    const auto account = m_config.accounts.constFind(jid);
    // an unknown account is checked against a decoy, so that its refusal takes as long
    const bool known = account != m_config.accounts.cend();
    // The digest check runs even for an unknown JID, against the decoy, so both kinds of refusal
    // cost one PBKDF2 derivation.
    const bool ok = PasswordDigest::check(password, known ? *account : PasswordDigest::decoy());
    // Both conditions are needed: a password that matched the decoy must still be refused for an
    // unknown account.
    if (ok && known)
        return true;
    // Each refused check counts against the address; after failedLoginsPerAddress refusals inside
    // loginWindow, isBlocked turns true.
    m_throttle.refused(address);
    return false;
}

void ChatServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const QHostAddress address = socket->peerAddress();
        // Counts the clients already connected from the same address; null pointers, left by
        // clients that were deleted, are not counted.
        const auto fromThere =
            std::count_if(m_clients.cbegin(), m_clients.cend(), [&](const auto &client) {
                return client && client->peerAddress() == address;
            });
        // With the default of 64, the 65th simultaneous connection from one address is aborted at
        // once and never gets a ServerClient.
        if (fromThere >= m_config.connectionsPerAddress) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The client becomes a child of this server and takes over the socket. It is listed in
        // m_clients so that dropAll and the per-address count can reach it.
        auto *client = new ServerClient(*this, socket);
        connect(client, &ServerClient::gone, this, &ChatServer::onGone);
        m_clients.append(client);
    }
}

void ChatServer::onGone(ServerClient *client)
{
    // keys() returns a copy, so a room that removeMember deletes when its last member goes does
    // not disturb this loop.
    for (const QString &room : m_rooms.keys()) {
        if (const qsizetype index = indexOf(room, client); index >= 0)
            removeMember(room, index);
    }
    // deleteLater defers the deletion because this slot runs from the client's own gone signal.
    m_clients.removeAll(client);
    client->deleteLater();
}

qsizetype ChatServer::indexOf(const QString &room, const ServerClient *client) const
{
    const auto members = m_rooms.constFind(room);
    if (members == m_rooms.cend())
        return -1;
    // A linear search. A client has at most one entry per room, because enter updates an existing
    // entry rather than appending a second one.
    for (qsizetype i = 0; i < members->size(); ++i) {
        if (members->at(i).client == client)
            return i;
    }
    return -1;
}

bool ChatServer::nickTaken(const QString &room, const QString &nick,
                           const ServerClient *client) const
{
    // A nickname held by the same client does not count, so a member may re-enter under its own
    // nickname or change it. An unknown room yields an empty list and false.
    const QList<Member> members = m_rooms.value(room);
    return std::any_of(members.cbegin(), members.cend(), [&](const Member &member) {
        return member.nick == nick && member.client != client;
    });
}

void ChatServer::removeMember(const QString &room, qsizetype index)
{
    // Callers pass only an index found by indexOf, so the room already exists and operator[]
    // creates nothing here.
    QList<Member> &members = m_rooms[room];
    members.removeAt(index);
    if (members.isEmpty())
        m_rooms.remove(room); // a room lasts as long as somebody is in it
}

QString ChatServer::roomReply(const QString &type, const QString &room, const QString &nick,
                              const QString &inner) const
{
    // inner closes the nick attribute and ends by opening the room attribute, which the escaped
    // room name then fills. The chatuser element is self-closed, but the iq is left open for the
    // caller to finish.
    return QStringLiteral("<iq type='") + type + QStringLiteral("' id='TESTID' from='") +
           EscapeAttribute(m_config.conferenceJid) + QStringLiteral("'><chatuser nick='") +
           EscapeAttribute(nick) + inner + EscapeAttribute(room) + QStringLiteral("'/>");
}

void ChatServer::refuseEntry(ServerClient *client, const QString &room, const QString &nick,
                             const char *error) const
{
    // For example, refusing nick bob from room lobby yields <chatuser nick='bob' room='lobby'/>,
    // then the error element and the closing </iq>.
    client->send(roomReply(QStringLiteral("error"), room, nick, QStringLiteral("' room='")) +
                 QStringLiteral("<error vell-error='") + QString::fromLatin1(error) +
                 QStringLiteral("'/></iq>"));
}

void ChatServer::enter(ServerClient *client, const QString &room, const QString &nick)
{
    // The index is looked up before any change: a client already in the room may rename itself and
    // is exempt from the capacity check.
    const qsizetype index = indexOf(room, client);
    // A ban matches either the requested nickname or the JID the client logged in with.
    if (m_config.bans.contains(nick) || m_config.bans.contains(client->jid()) ||
        nickTaken(room, nick, client)) {
        // a nickname in use is refused like a ban: nobody may speak under another's name
        refuseEntry(client, room, nick, "not-authorized");
        return;
    }
    // With roomCapacity 100 and 100 members present, a newcomer is refused with room-full, while a
    // member already inside can still change its nickname.
    if (index < 0 && m_rooms.value(room).size() >= m_config.roomCapacity) {
        refuseEntry(client, room, nick, "room-full");
        return;
    }
    // operator[] creates the room here on its first entry.
    QList<Member> &members = m_rooms[room];
    if (index >= 0)
        members[index].nick = nick;
    else
        members.append({client, nick});
    // Only the entering client gets this confirmation; the other members are not told.
    client->send(roomReply(QStringLiteral("result"), room, nick,
                           QStringLiteral("' initial='yes' role='participant' room='")) +
                 QStringLiteral("</iq>"));
}

void ChatServer::leave(ServerClient *client, const QString &room)
{
    if (const qsizetype index = indexOf(room, client); index >= 0)
        removeMember(room, index);
    client->send(QStringLiteral("<iq type='result' id='TESTID'/>"));
}

void ChatServer::relay(ServerClient *client, const QString &room, const QString &text)
{
    const qsizetype index = indexOf(room, client);
    if (index < 0 || text.size() > m_config.lineCharacters)
        return; // only members speak in a room, and only in lines of a sensible length
    // The index is still valid here, because nothing between indexOf and this lookup changes the
    // room.
    const QString nick = m_rooms.value(room).at(index).nick;
    const QString message =
        QStringLiteral("<iq type='set' from='") + EscapeAttribute(m_config.conferenceJid) +
        QStringLiteral("'><msg type='groupchat' from='") + EscapeAttribute(nick) +
        QStringLiteral("' room='") + EscapeAttribute(room) + QStringLiteral("'>") +
        EscapeCharacterData(text) + QStringLiteral("</msg></iq>");
    // The sender is a member, so it gets its own message back like everyone else. value() iterates
    // a copy of the member list.
    for (const Member &member : m_rooms.value(room)) {
        if (member.client)
            member.client->send(message);
    }
    if (m_config.verbose) {
        std::printf("[%s] %s: %s\n", qPrintable(room), qPrintable(nick), qPrintable(text));
        std::fflush(stdout);
    }
    // relayed fires after the sends and carries the unescaped text, so listeners see what the
    // client typed.
    emit relayed(room, nick, text);
}

void ChatServer::kick(const QString &room, const QString &nick)
{
    // Works on a copy. Index i still matches the stored list, because only the first matching
    // member is removed before the method returns.
    const QList<Member> members = m_rooms.value(room);
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (members.at(i).nick != nick)
            continue;
        // The member's client may already be gone; its entry is removed either way.
        if (ServerClient *client = members.at(i).client)
            client->send(roomReply(QStringLiteral("set"), room, nick,
                                   QStringLiteral("' type='kicked' room='")) +
                         QStringLiteral("<error vell-error='not-authorized'/></iq>"));
        removeMember(room, i);
        return;
    }
}

void ChatServer::dropAll()
{
    // hangUp does nothing for a client that is already closed.
    for (const QPointer<ServerClient> &client : std::as_const(m_clients)) {
        if (client)
            client->hangUp();
    }
}

QStringList ChatServer::members(const QString &room) const
{
    QStringList nicks;
    // An unknown room yields an empty list.
    for (const Member &member : m_rooms.value(room))
        nicks.append(member.nick);
    return nicks;
}
