#pragma once

#include <QObject>

/// A chat user as a player sees the service, in either protocol: logs in, enters a room, says
/// lines and hears what the room says. Used by the tests, the demo and the benchmark.
class ChatPlayer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatPlayer)

public:
    using QObject::QObject;

    /// Connects, logs in (with password) and enters the room.
    virtual void start(const QString &password = QString()) = 0;
    /// Says text in the room.
    virtual void say(const QString &text) = 0;
    /// Closes the connection without a word.
    virtual void disconnectNow() = 0;
    virtual bool isJoined() const = 0;
    virtual QString nick() const = 0;

signals:
    void joined();
    /// A line said in the room, by anyone (this player included).
    void message(const QString &from, const QString &text);
    void refused(const QString &reason);
};
