#include "ChatServer.h"

#include "ServerClient.h"
#include "text/XmlText.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <cstdio>

namespace {
constexpr int DigestIterations = 100000;
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
} // namespace

QString ServerConfig::digestPassword(const QString &password, const QByteArray &salt)
{
    QByteArray useSalt = salt;
    if (useSalt.isEmpty()) {
        useSalt.resize(SaltBytes);
        QRandomGenerator::system()->generate(useSalt.begin(), useSalt.end());
    }
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), useSalt, DigestIterations, KeyBytes);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(DigestIterations)
        .arg(QString::fromLatin1(useSalt.toHex()), QString::fromLatin1(key.toHex()));
}

bool ServerConfig::checkPassword(const QString &password, const QString &digest)
{
    const QStringList parts = digest.split(u'$');
    if (parts.size() != 4 || parts.at(0) != u"pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, expected.size());
    // compare every byte, so the time taken tells nothing of where a guess went wrong
    if (key.size() != expected.size() || key.isEmpty())
        return false;
    char difference = 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        difference |= char(key.at(i) ^ expected.at(i));
    return difference == 0;
}

ChatServer::ChatServer(const ServerConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ChatServer::onNewConnection);
}

bool ChatServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString ChatServer::newStreamId()
{
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    for (int i = 0; i < 40; ++i)
        id.append(QLatin1Char(Alphabet[QRandomGenerator::global()->bounded(36)]));
    return id;
}

bool ChatServer::checkLogin(const QString &jid, const QString &password) const
{
    if (m_config.open)
        return true;
    const auto account = m_config.accounts.constFind(jid);
    return account != m_config.accounts.cend() && ServerConfig::checkPassword(password, *account);
}

void ChatServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *client = new ServerClient(*this, socket);
        connect(client, &ServerClient::gone, this, &ChatServer::onGone);
        m_clients.append(client);
    }
}

void ChatServer::onGone(ServerClient *client)
{
    for (auto it = m_rooms.begin(); it != m_rooms.end(); ++it) {
        if (const qsizetype index = indexOf(it.key(), client); index >= 0)
            it->removeAt(index);
    }
    m_clients.removeAll(client);
    client->deleteLater();
}

qsizetype ChatServer::indexOf(const QString &room, const ServerClient *client) const
{
    const auto members = m_rooms.constFind(room);
    if (members == m_rooms.cend())
        return -1;
    for (qsizetype i = 0; i < members->size(); ++i) {
        if (members->at(i).client == client)
            return i;
    }
    return -1;
}

QString ChatServer::roomReply(const QString &type, const QString &room, const QString &nick,
                              const QString &inner) const
{
    return QStringLiteral("<iq type='") + type + QStringLiteral("' id='TESTID' from='") +
           EscapeAttribute(m_config.conferenceJid) + QStringLiteral("'><chatuser nick='") +
           EscapeAttribute(nick) + inner + EscapeAttribute(room) + QStringLiteral("'/>");
}

void ChatServer::enter(ServerClient *client, const QString &room, const QString &nick)
{
    QList<Member> &members = m_rooms[room];
    const qsizetype index = indexOf(room, client);
    if (m_config.bans.contains(nick) || m_config.bans.contains(client->jid())) {
        client->send(roomReply(QStringLiteral("error"), room, nick, QStringLiteral("' room='")) +
                     QStringLiteral("<error vell-error='not-authorized'/></iq>"));
    } else if (index < 0 && members.size() >= m_config.roomCapacity) {
        client->send(roomReply(QStringLiteral("error"), room, nick, QStringLiteral("' room='")) +
                     QStringLiteral("<error vell-error='room-full'/></iq>"));
    } else {
        if (index >= 0)
            members[index].nick = nick;
        else
            members.append({client, nick});
        client->send(roomReply(QStringLiteral("result"), room, nick,
                               QStringLiteral("' initial='yes' role='participant' room='")) +
                     QStringLiteral("</iq>"));
    }
}

void ChatServer::leave(ServerClient *client, const QString &room)
{
    if (const qsizetype index = indexOf(room, client); index >= 0)
        m_rooms[room].removeAt(index);
    client->send(QStringLiteral("<iq type='result' id='TESTID'/>"));
}

void ChatServer::relay(ServerClient *client, const QString &room, const QString &text)
{
    const qsizetype index = indexOf(room, client);
    if (index < 0)
        return; // only members speak in a room
    const QString nick = m_rooms.value(room).at(index).nick;
    const QString message =
        QStringLiteral("<iq type='set' from='") + EscapeAttribute(m_config.conferenceJid) +
        QStringLiteral("'><msg type='groupchat' from='") + EscapeAttribute(nick) +
        QStringLiteral("' room='") + EscapeAttribute(room) + QStringLiteral("'>") +
        EscapeCharacterData(text) + QStringLiteral("</msg></iq>");
    for (const Member &member : m_rooms.value(room)) {
        if (member.client)
            member.client->send(message);
    }
    if (m_config.verbose)
        std::printf("[%s] %s: %s\n", qPrintable(room), qPrintable(nick), qPrintable(text));
    std::fflush(stdout);
    emit relayed(room, nick, text);
}

void ChatServer::kick(const QString &room, const QString &nick)
{
    QList<Member> &members = m_rooms[room];
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (members.at(i).nick != nick)
            continue;
        if (ServerClient *client = members.at(i).client)
            client->send(roomReply(QStringLiteral("set"), room, nick,
                                   QStringLiteral("' type='kicked' room='")) +
                         QStringLiteral("<error vell-error='not-authorized'/></iq>"));
        members.removeAt(i);
        return;
    }
}

void ChatServer::dropAll()
{
    for (const QPointer<ServerClient> &client : std::as_const(m_clients)) {
        if (client)
            client->hangUp();
    }
}

QStringList ChatServer::members(const QString &room) const
{
    QStringList nicks;
    for (const Member &member : m_rooms.value(room))
        nicks.append(member.nick);
    return nicks;
}
