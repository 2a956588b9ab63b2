/*
 * Runs a ChatServer for tests, with scripted PlayerClients, and records each line the game master
 * posts. listen() makes a fresh server and hooks the recorder to it; players and reactions are
 * attached to the current server, so they go when it stops, while recorded lines stay until
 * forgetLines.
 */
#include "LocalRoom.h"

#include <QTest>

#include <algorithm>

LocalRoom::LocalRoom(const ServerConfig &config)
    : m_config(config)
{}

LocalRoom::~LocalRoom()
{
    stop();
}

ServerConfig LocalRoom::open()
{
    ServerConfig config;
    config.open = true;
    return config;
}

bool LocalRoom::listen(quint16 port)
{
    stop();
    m_server = std::make_unique<ChatServer>(m_config);
    // Reactions are tied to this server object, so each new server needs the recorder again.
    onMasterLine([this](const QString &line) { m_lines.append(line); });
    return m_server->listen(port);
}

void LocalRoom::stop()
{
    m_players.clear(); // before the server, whose reactions name them
    m_server.reset();
}

PlayerClient &LocalRoom::addPlayer(const QString &nick)
{
    ServerSettings settings;
    settings.port = m_server->port();
    m_players.push_back(
        std::make_unique<PlayerClient>(settings, nick + "@players", "trivia", nick));
    PlayerClient &player = *m_players.back();
    player.start();
    // A player that fails to join is still returned; the warning leaves the test to fail on its
    // own checks.
    if (!QTest::qWaitFor([&] { return player.isJoined(); }))
        qWarning("player %s did not get into the room", qPrintable(nick));
    return player;
}

PlayerClient &LocalRoom::addJoiningPlayer(const QString &nick, Answer answer)
{
    PlayerClient &player = addPlayer(nick);
    onMasterLine([&player, answer](const QString &line) {
        if (line.startsWith(u"[f38 CATEGORY IS")) {
            player.say("/join"); // once the whole announcement is out
        } else if (GameLinesSeen::isQuestion(line)) {
            // An empty answer means the player stays silent.
            if (const QString said = answer(line); !said.isEmpty())
                player.say(said);
        }
    });
    return player;
}

void LocalRoom::onMasterLine(std::function<void(const QString &)> react)
{
    connect(m_server.get(), &ChatServer::relayed, this,
            [react](const QString &, const QString &nick, const QString &text) {
                // Only lines from the nickname Vexa count as the game master's.
                if (nick == u"Vexa")
                    react(text);
            });
}

bool LocalRoom::posted(const QString &prefix) const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(),
                       [&](const QString &line) { return line.startsWith(prefix); });
}
