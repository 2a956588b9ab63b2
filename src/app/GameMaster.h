#pragma once

#include "dialect/ChatConnection.h"
#include "dialect/ChatSocket.h"
#include "dialect/GroupPoster.h"
#include "dialect/RoomMembership.h"
#include "dialect/ServerSettings.h"
#include "game/CooperativePause.h"
#include "game/GameDriver.h"
#include "game/GameTraffic.h"
#include "game/QuestionBank.h"
#include "game/QuestionPicker.h"
#include "game/RandomSource.h"
#include "model/Panel.h"
#include "model/StateVariables.h"

#include <QObject>

#include <optional>

/// The whole game master without its window: the operator's buttons as calls, the texts and lists
/// as a Panel, and every received piece passed through the login, room and game stages in turn.
class GameMaster final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameMaster)

public:
    struct Options {
        ServerSettings server;
        QString questionsDirectory;
        std::optional<quint64> seed;
        double pace = 1.0;
    };

    explicit GameMaster(const Options &options, QObject *parent = nullptr);

    Panel &panel() { return m_panel; }
    StateVariables &state() { return m_state; }
    const QuestionBank &bank() const { return m_bank; }
    GroupPoster &poster() { return m_poster; }
    ChatSocket &socket() { return m_socket; }
    const ServerSettings &server() const { return m_options.server; }
    bool isGameRunning() const { return m_driver.isRunning(); }

    void setPasswordSource(std::function<QString()> source);
    void setHandshakeLimit(std::chrono::milliseconds limit)
    {
        m_connection.setHandshakeLimit(limit);
    }

    void loginClicked() { m_connection.loginClicked(); }
    void joinClicked() { m_room.joinClicked(); }
    /// Loads the selected category; reports through questionsLoaded or loadFailed.
    void loadClicked();
    void newQClicked() { m_picker.newQ(); }
    void startClicked() { m_driver.startClicked(); }
    /// Ends every wait of a running game at once, so nothing is left on the stack at exit.
    void shutdown() { m_pause.abort(); }

    /// One received piece, through the login, room and game stages in turn.
    void handleChunk(const QString &chunk);

signals:
    void questionsLoaded();
    /// The category file could not be read; message names the file and the reason.
    void loadFailed(const QString &message);

private:
    Options m_options;
    RandomSource m_random;
    Panel m_panel;
    StateVariables m_state;
    ChatSocket m_socket;
    CooperativePause m_pause;
    QuestionBank m_bank;
    ChatConnection m_connection;
    RoomMembership m_room;
    GroupPoster m_poster;
    QuestionPicker m_picker;
    GameDriver m_driver;
    GameTraffic m_traffic;
};
