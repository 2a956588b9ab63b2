/*
 * Sends each line as one group message to the room named in the Room box, read at the moment of
 * posting, with an id made from the given random source.
 */
#include "GroupPoster.h"

#include "ChatSocket.h"
#include "WireMessages.h"
#include "model/Panel.h"

GroupPoster::GroupPoster(ChatSocket &socket, const Panel &panel, const ServerSettings &settings,
                         std::function<double()> random, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_panel(panel)
    , m_settings(settings)
    , m_random(std::move(random))
{}

void GroupPoster::post(const QString &line)
{
    const QString id = Wire::MessageId(m_random());
    m_socket.send(
        Wire::GroupMessage(m_settings.conferenceJid, m_panel.text(Panel::Field::Room), line, id));
    // Emitted even when send dropped the line because the socket was not connected.
    emit posted(line);
}
