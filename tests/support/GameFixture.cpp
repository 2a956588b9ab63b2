/*
 * Builds a test game: a LocalRoom server, and a GameMaster pointed at its port, with the panel
 * filled in as a user would and, if asked, logged in and in the room.
 */
#include "GameFixture.h"

#include <QTest>
#include <QTimer>

using Field = Panel::Field;

GameFixture::GameFixture()
{
    m_options.questionsDirectories = {VEXA_QUESTIONS};
    // A fixed seed makes runs repeatable.
    m_options.seed = 7;
    m_options.pace = Pace;
}

GameFixture::~GameFixture()
{
    // The master shuts down before the room stops and is freed last.
    if (m_master)
        m_master->shutdown();
    m_room.stop();
    m_master.reset();
}

bool GameFixture::setUp(const QString &category, const QString &rounds, bool enter)
{
    if (!m_room.listen())
        return false;
    m_options.server.port = m_room.port();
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
    // Login and join finish asynchronously; the panel's status texts show when each is done.
    if (!QTest::qWaitFor([&] { return panel.text(Field::Status) == u"Connected"; }))
        return false;
    m_master->joinClicked();
    return QTest::qWaitFor([&] { return panel.text(Field::RoomStatus) == u"Joined"; });
}

PlayerClient &GameFixture::addEagerPlayer(const QString &nick)
{
    return m_room.addJoiningPlayer(
        nick, [this](const QString &) { return m_master->panel().text(Field::Answer); });
}

void GameFixture::startSoon()
{
    // With a zero delay, startClicked runs once the event loop is next entered, inside a test's
    // wait, not in this call.
    QTimer::singleShot(0, m_master.get(), &GameMaster::startClicked);
}
