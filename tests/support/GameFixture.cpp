#include "GameFixture.h"

#include <QTest>
#include <QTimer>

using Field = Panel::Field;

GameFixture::GameFixture()
{
    m_options.questionsDirectories = {VEXA_QUESTIONS};
    m_options.seed = 7;
    m_options.pace = Pace;
    ServerConfig config;
    config.open = true;
    m_server = std::make_unique<ChatServer>(config);
    connect(m_server.get(), &ChatServer::relayed, this,
            [this](const QString &, const QString &nick, const QString &text) {
                if (nick == u"Vexa")
                    m_lines.append(text);
            });
}

GameFixture::~GameFixture()
{
    if (m_master)
        m_master->shutdown();
    m_players.clear();
    m_master.reset();
}

bool GameFixture::setUp(const QString &category, const QString &rounds, bool enter)
{
    if (!m_server->listen())
        return false;
    m_options.server.port = m_server->port();
    m_master = std::make_unique<GameMaster>(m_options);
    Panel &panel = m_master->panel();
    panel.setText(Field::Jid, "gm@vexa.local");
    panel.setText(Field::Room, "trivia");
    panel.setText(Field::Nick, "Vexa");
    panel.setText(Field::Round, rounds);
    panel.setText(Field::SelectedCategory, category);
    if (!enter)
        return true;
    m_master->loadClicked();
    m_master->loginClicked();
    if (!QTest::qWaitFor([&] { return panel.text(Field::Status) == u"Connected"; }))
        return false;
    m_master->joinClicked();
    return QTest::qWaitFor([&] { return panel.text(Field::RoomStatus) == u"Joined"; });
}

PlayerClient &GameFixture::addPlayer(const QString &nick)
{
    ServerSettings settings;
    settings.port = m_server->port();
    m_players.push_back(
        std::make_unique<PlayerClient>(settings, nick + "@players", "trivia", nick));
    PlayerClient &player = *m_players.back();
    player.start();
    if (!QTest::qWaitFor([&] { return player.isJoined(); }))
        qWarning("player %s did not get into the room", qPrintable(nick));
    return player;
}

PlayerClient &GameFixture::addEagerPlayer(const QString &nick)
{
    PlayerClient &player = addPlayer(nick);
    onMasterLine([this, &player](const QString &line) {
        if (line.startsWith(u"[f38 CATEGORY IS"))
            player.say("/join"); // once the whole announcement is out
        else if (line.startsWith(u'Q') && line.contains(u": [0a0 "))
            player.say(m_master->panel().text(Field::Answer));
    });
    return player;
}

void GameFixture::onMasterLine(std::function<void(const QString &)> react)
{
    connect(m_server.get(), &ChatServer::relayed, this,
            [react](const QString &, const QString &nick, const QString &text) {
                if (nick == u"Vexa")
                    react(text);
            });
}

void GameFixture::startSoon()
{
    QTimer::singleShot(0, m_master.get(), &GameMaster::startClicked);
}

bool GameFixture::posted(const QString &prefix) const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(),
                       [&](const QString &line) { return line.startsWith(prefix); });
}
