#pragma once

#include "ServerSettings.h"

#include <QObject>

#include <functional>

class ChatSocket;
class Panel;

/// Posts chat lines to the room named in the Room box, each as one group message.
class GroupPoster final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPoster)

public:
    GroupPoster(ChatSocket &socket, const Panel &panel, const ServerSettings &settings,
                std::function<double()> random, QObject *parent = nullptr);

    /// Sends line to the room with a fresh message id.
    void post(const QString &line);

signals:
    /// A line was written to the socket (or dropped, when it was not connected).
    void posted(const QString &line);

private:
    ChatSocket &m_socket;
    const Panel &m_panel;
    const ServerSettings &m_settings;
    std::function<double()> m_random;
};
