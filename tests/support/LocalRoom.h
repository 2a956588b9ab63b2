#pragma once

#include "ChatServer.h"
#include "PlayerClient.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

/// Lines of the game as the tests look for them.
namespace GameLinesSeen {
inline constexpr int GameTimeoutMs = 60000;
inline const QString Announce =
    "[f38 TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE GAME.";
inline const QString Hint = "[c35 TYPE /restart TO PLAY A NEW GAME";

inline bool isQuestion(const QString &line)
{
    return line.startsWith(u'Q') && line.contains(": [0a0 ");
}
} // namespace GameLinesSeen

/// The local chat server on a loopback port, players in its room "trivia" that tests script,
/// and what the game master ("Vexa") posted there, as the room heard it.
class LocalRoom final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalRoom)

public:
    /// Reacts to a question line: what to say to it, or nothing.
    using Answer = std::function<QString(const QString &question)>;

    /// An open server (any account logs in) unless config says otherwise.
    explicit LocalRoom(const ServerConfig &config = open());
    ~LocalRoom() override;

    static ServerConfig open();

    /// Starts the server on port (0: an ephemeral one). What was heard before stays.
    bool listen(quint16 port = 0);
    /// Stops the server and its players, as if the machine went away. What was heard stays.
    void stop();

    ChatServer &server() { return *m_server; }
    quint16 port() const { return m_server->port(); }

    /// A player in the room; its reactions are given by the test.
    PlayerClient &addPlayer(const QString &nick);
    /// A player who says "/join" once each game's category is out, and answers each question
    /// with what answer says.
    PlayerClient &addJoiningPlayer(const QString &nick, Answer answer);
    /// Calls react(text) for every line the game master posts, until the server stops.
    void onMasterLine(std::function<void(const QString &)> react);

    /// The game master's lines, as the server relayed them, in order.
    const QStringList &lines() const { return m_lines; }
    void forgetLines() { m_lines.clear(); }
    /// True once a line starting with prefix has been posted.
    bool posted(const QString &prefix) const;

private:
    ServerConfig m_config;
    std::unique_ptr<ChatServer> m_server;
    std::vector<std::unique_ptr<PlayerClient>> m_players;
    QStringList m_lines;
};
