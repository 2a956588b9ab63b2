#pragma once

#include "ChatConnection.h"
#include "ChatSocket.h"
#include "GroupPoster.h"
#include "RoomMembership.h"
#include "ServerSettings.h"
#include "link/RoomLink.h"

/// The chat service's own dialect: the connection, login, room and posting of its wire messages,
/// with every received piece passed through the login scan, the room scan and then to the game.
class DialectLink final : public RoomLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialectLink)

public:
    DialectLink(Panel &panel, StateVariables &state, const ServerSettings &settings,
                std::function<double()> random, QObject *parent = nullptr);

    void loginClicked() override { m_connection.loginClicked(); }
    void joinClicked() override { m_room.joinClicked(); }
    void close() override;
    bool isConnected() const override { return m_socket.isConnected(); }
    int tenure() const override { return m_room.tenure(); }
    void post(const QString &line) override { m_poster.post(line); }
    bool understandsStyleCodes() const override { return true; }
    void setPasswordSource(std::function<QString()> source) override;
    void setHandshakeLimit(std::chrono::milliseconds limit) override;

    /// One received piece, through the login scan, the room scan and the game, in turn.
    void handleChunk(const QString &chunk);

private:
    const Panel &m_panel;
    StateVariables &m_state;
    ServerSettings m_settings;
    ChatSocket m_socket;
    ChatConnection m_connection;
    RoomMembership m_room;
    GroupPoster m_poster;
};
