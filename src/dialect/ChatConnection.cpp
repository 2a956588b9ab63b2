/*
 * Drives the login handshake. loginClicked opens the socket and starts the handshake timer, and
 * onConnected sends the stream opening. handleIncoming advances one step for each server reply it
 * recognizes: from the greeting to SASL PLAIN, then the stream restart, then the binding. Each way
 * the handshake ends stops the timer: a bound resource emits loggedIn, an authentication failure
 * emits loginRefused, and a lost socket or an expired timer emits connectionLost. The panel and
 * state variables are shared, and their loginState decides whether the Login button connects or
 * logs out.
 */
#include "ChatConnection.h"

#include "Base64Encode.h"
#include "ChatSocket.h"
#include "WireMessages.h"
#include "model/Captions.h"
#include "model/Panel.h"
#include "model/StateVariables.h"
#include "text/Substring.h"

using Field = Panel::Field;
using namespace std::chrono_literals;

namespace {
constexpr auto HandshakeLimit = 30s;
}

ChatConnection::ChatConnection(ChatSocket &socket, Panel &panel, StateVariables &state,
                               const ServerSettings &settings, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_panel(panel)
    , m_state(state)
    , m_settings(settings)
{
    connect(&m_socket, &ChatSocket::connected, this, &ChatConnection::onConnected);
    connect(&m_socket, &ChatSocket::lost, this, &ChatConnection::onLost);
    m_handshake.setSingleShot(true);
    m_handshake.setInterval(HandshakeLimit);
    connect(&m_handshake, &QTimer::timeout, this, &ChatConnection::onHandshakeExpired);
}

void ChatConnection::loginClicked()
{
    // loginState 0 means logged out. The socket is closed first so that an earlier half-open
    // attempt does not linger, then a fresh connection starts under the time limit.
    if (m_state.loginState == 0) {
        m_socket.close();
        m_socket.setRemoteHost(m_settings.connectHost);
        m_socket.setRemotePort(m_settings.port);
        m_socket.connectToRemote();
        m_handshake.start();
        return;
    }
    m_handshake.stop();
    // This path emits loggedOut, not connectionLost, so a chosen Logout is not reported as a loss.
    m_socket.close(); // logging out says nothing to the server
    Captions::loggedOut(m_panel, m_state, QStringLiteral("Not Connected"));
    emit loggedOut();
}

void ChatConnection::onConnected()
{
    // Sends nothing if the socket went down again before this slot ran.
    if (m_socket.isConnected())
        m_socket.send(Wire::StreamOpen(m_settings.serverDomain));
}

void ChatConnection::onLost(const QString &reason)
{
    m_handshake.stop();
    const QString notice = QStringLiteral("Connection to %1:%2 lost: %3")
                               .arg(m_settings.connectHost)
                               .arg(m_settings.port)
                               .arg(reason);
    m_panel.setText(Field::Notice, notice);
    Captions::loggedOut(m_panel, m_state, QStringLiteral("Not Connected"));
    emit connectionLost(notice);
}

QString ChatConnection::credential(const QString &jid, const QString &password)
{
    QByteArray bytes;
    // For the JID a@b and the password pw, the bytes are a zero byte, a@b, a zero byte and pw; the
    // authorization identity before the first zero is left empty.
    bytes.append('\0').append(jid.toUtf8()).append('\0').append(password.toUtf8());
    const QString encoded = Base64Encode(bytes);
    bytes.fill('\0'); // the password's bytes do not linger in freed memory
    return encoded;
}

void ChatConnection::handleIncoming(const QString &chunk)
{
    // Each check below is independent, so a chunk that holds several replies advances several
    // steps, in this order.
    if (Contains(Wire::ServerGreeting(m_settings.serverDomain, m_settings.greetingStreamId),
                 chunk)) {
        // Without a password source, an empty password is sent.
        const QString password = m_password ? m_password() : QString();
        m_socket.send(Wire::AuthPlain(credential(m_panel.text(Field::Jid), password)));
        Captions::loggingIn(m_panel, QStringLiteral("Connecting"));
    }
    if (Contains(Wire::AuthSuccess, chunk)) {
        m_socket.send(Wire::StreamOpen(m_settings.serverDomain));
        Captions::loggingIn(m_panel, QStringLiteral("Authenticating"));
    }
    if (Contains(Wire::BindOffer, chunk)) {
        m_socket.send(Wire::BindAndSession());
        Captions::loggingIn(m_panel, QStringLiteral("Initializing"));
    }
    if (Contains(Wire::BindResult, chunk)) {
        m_handshake.stop();
        Captions::loggedIn(m_panel, m_state);
        emit loggedIn();
    }
    if (Contains(Wire::AuthFailure, chunk)) {
        m_handshake.stop();
        m_socket.close();
        Captions::loggedOut(m_panel, m_state, QStringLiteral("Login Failed"));
        emit loginRefused();
    }
}

void ChatConnection::onHandshakeExpired()
{
    // A login that finished before the timer fired is not disturbed.
    if (m_state.loginState != 0)
        return;
    m_socket.close();
    const QString notice = QStringLiteral("The server at %1:%2 did not finish the login.")
                               .arg(m_settings.connectHost)
                               .arg(m_settings.port);
    m_panel.setText(Field::Notice, notice);
    Captions::loggedOut(m_panel, m_state, QStringLiteral("Not Connected"));
    emit connectionLost(notice);
}
