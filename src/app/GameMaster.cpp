#include "GameMaster.h"

using Field = Panel::Field;

GameMaster::GameMaster(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_random(options.seed)
    , m_pause(options.pace)
    , m_connection(m_socket, m_panel, m_state, m_options.server)
    , m_room(m_socket, m_panel, m_state, m_options.server)
    , m_poster(m_socket, m_panel, m_options.server, [this] { return m_random.next(); })
    , m_picker(m_bank, m_panel, m_state, [this] { return m_random.next(); })
    , m_driver({m_socket, m_panel, m_state, m_room, m_poster, m_bank, m_picker, m_pause})
    , m_traffic({m_panel, m_state, m_room, m_poster, m_driver})
{
    connect(&m_socket, &ChatSocket::dataArrived, this, &GameMaster::handleChunk);
    connect(&m_connection, &ChatConnection::connectionLost, &m_room,
            &RoomMembership::connectionLost);
    connect(&m_connection, &ChatConnection::loggedOut, &m_room, &RoomMembership::connectionClosed);
}

void GameMaster::setPasswordSource(std::function<QString()> source)
{
    m_connection.setPasswordSource(std::move(source));
}

void GameMaster::handleChunk(const QString &chunk)
{
    m_connection.handleIncoming(chunk);
    m_room.checkRoomReply(chunk);
    m_traffic.handle(chunk);
}

void GameMaster::loadClicked()
{
    const QString category = m_panel.text(Field::SelectedCategory);
    if (!Panel::categories().contains(category))
        return; // nothing selected
    const QuestionBank::LoadResult result = m_bank.load(m_options.questionsDirectory, category);
    if (!result.ok) {
        const QString message =
            QStringLiteral("Could not read %1: %2").arg(result.path, result.error);
        m_panel.setText(Field::Notice, message);
        emit loadFailed(message);
        return;
    }
    m_panel.setText(Field::Category, category);
    emit questionsLoaded();
}
