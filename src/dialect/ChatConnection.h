#pragma once

#include "ServerSettings.h"

#include <QObject>
#include <QTimer>

#include <chrono>

#include <functional>

class ChatSocket;
class Panel;
struct StateVariables;

/// Logs in to the chat service: the Login button, the stream opening, SASL PLAIN, the stream
/// restart and the resource binding; the first look at every piece of received data.
class ChatConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatConnection)

public:
    ChatConnection(ChatSocket &socket, Panel &panel, StateVariables &state,
                   const ServerSettings &settings, QObject *parent = nullptr);

    /// Where the password is read from, at the moment the credential is built; never kept.
    void setPasswordSource(std::function<QString()> source) { m_password = std::move(source); }

    /// How long the login may take before it is given up (the Login button is never left
    /// disabled by a server that stops answering).
    void setHandshakeLimit(std::chrono::milliseconds limit) { m_handshake.setInterval(limit); }

    /// Connects, or logs out once logged in.
    void loginClicked();
    /// The login scan of one received piece.
    void handleIncoming(const QString &chunk);
    /// The SASL PLAIN credential: a zero byte, the JID, a zero byte and the password, Base64.
    static QString credential(const QString &jid, const QString &password);

signals:
    /// The resource is bound: logged in.
    void loggedIn();
    /// The server refused the JID or the password.
    void loginRefused();
    /// The connection went down without a Logout: the server closed it, it failed, or the login
    /// was given up; reason in words.
    void connectionLost(const QString &reason);
    /// The operator logged out.
    void loggedOut();

private:
    void onConnected();
    void onLost(const QString &reason);
    void onHandshakeExpired();

    ChatSocket &m_socket;
    Panel &m_panel;
    StateVariables &m_state;
    const ServerSettings &m_settings;
    std::function<QString()> m_password;
    QTimer m_handshake;
};
