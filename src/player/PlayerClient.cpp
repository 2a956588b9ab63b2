/*
 * Drives one dialect player over a raw TCP socket. Connecting opens a stream, and each read is cut
 * into pieces that onPiece answers one step at a time through login, binding and room entry. Once
 * in the room, pieces carrying a sender are parsed by onMessage and passed on as message signals.
 * start must come first. say writes straight to the socket, whatever the join state.
 */
#include "PlayerClient.h"

#include "dialect/ChatConnection.h"
#include "dialect/WireMessages.h"
#include "text/Substring.h"

#include <QXmlStreamReader>

PlayerClient::PlayerClient(const ServerSettings &server, const QString &jid, const QString &room,
                           const QString &nick, QObject *parent)
    : ChatPlayer(parent)
    , m_server(server)
    , m_jid(jid)
    , m_room(room)
    , m_nick(nick)
{
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        // Low delay turns off Nagle's algorithm, so short lines go out at once.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket.write(Wire::StreamOpen(m_server.serverDomain).toUtf8());
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        for (const QByteArray &piece : m_splitter.feed(m_socket.readAll()))
            onPiece(QString::fromUtf8(piece));
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this,
            [this] { emit refused(m_socket.errorString()); });
}

void PlayerClient::start(const QString &password)
{
    m_password = password;
    m_socket.connectToHost(m_server.connectHost, m_server.port);
}

void PlayerClient::say(const QString &text)
{
    // The id counter wraps every 9999 messages: at count 10001 it gives 10001 % 9999 = 2, so
    // 2/9999.
    const QString id = Wire::MessageId(double(m_messageCount++ % 9999) / 9999.0);
    m_socket.write(Wire::GroupMessage(m_server.conferenceJid, m_room, text, id).toUtf8());
}

void PlayerClient::disconnectNow()
{
    m_socket.abort();
    m_joined = false;
}

void PlayerClient::onPiece(const QString &piece)
{
    auto send = [this](const QString &text) { m_socket.write(text.toUtf8()); };
    // The checks run in order and the first match wins, so each piece triggers at most one reply.
    // After AuthSuccess a new stream opening is sent.
    if (Contains(u"<mechanism>PLAIN</mechanism>", piece))
        send(Wire::AuthPlain(ChatConnection::credential(m_jid, m_password)));
    else if (Contains(Wire::AuthSuccess, piece))
        send(Wire::StreamOpen(m_server.serverDomain));
    else if (Contains(Wire::AuthFailure, piece))
        emit refused(QStringLiteral("login refused"));
    else if (Contains(Wire::BindOffer, piece))
        send(Wire::BindAndSession());
    else if (Contains(Wire::BindResult, piece))
        send(Wire::RoomEnter(m_server.conferenceJid, m_room, m_nick));
    else if (Contains(Wire::SelfPresence(m_nick, m_room), piece)) {
        m_joined = true;
        emit joined();
    } else if (Contains(u"<error vell-error=", piece)) {
        m_joined = false;
        // Between is given the attribute's opening and closing quotes as delimiters, and its
        // result becomes the reason.
        emit refused(Between(u"<error vell-error='", u"'", piece));
    } else if (Contains(Wire::SenderStart, piece)) {
        onMessage(piece);
    }
}

void PlayerClient::onMessage(const QString &piece)
{
    // a whole element: read it as XML so that escaping and CDATA come out as typed
    QXmlStreamReader reader(piece);
    QString from;
    QString text;
    bool inMessage = false;
    // Characters inside msg are concatenated, text of nested elements included. A piece with no
    // msg emits an empty sender and text. A malformed piece ends the loop early, since atEnd also
    // turns true on a reader error.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == u"msg") {
            from = reader.attributes().value(QStringLiteral("from")).toString();
            inMessage = true;
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"msg") {
            inMessage = false;
        } else if (token == QXmlStreamReader::Characters && inMessage) {
            text += reader.text();
        }
    }
    emit message(from, text);
}
