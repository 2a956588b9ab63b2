#pragma once

#include "RoomLine.h"

#include <QObject>

#include <chrono>
#include <functional>

/// What the game needs of a chat service: a login, one room to enter and leave, the lines typed
/// in it, and a way to post lines there. The service's dialect and standard XMPP each provide
/// one; both show their progress in the operator's panel with the same captions.
class RoomLink : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoomLink)

public:
    using QObject::QObject;

    /// The Login button: connects, or logs out once logged in.
    virtual void loginClicked() = 0;
    /// The Join button: enters the room, or leaves it (emptying the player table).
    virtual void joinClicked() = 0;
    /// Leaves and enters again: the player table empties, the message count starts afresh.
    void leaveAndEnter();
    /// Leaves the room when in it and closes the connection politely: the program is stopping.
    virtual void close() = 0;

    virtual bool isConnected() const = 0;
    /// Grows each time the program stops being in the room (left, refused, kicked, cut off), so
    /// that whoever relies on being in it can tell.
    virtual int tenure() const = 0;
    /// Posts a line to the room.
    virtual void post(const QString &line) = 0;
    /// Whether the room's clients turn the game's style codes ("[f38 ") into colour.
    virtual bool understandsStyleCodes() const = 0;

    /// Where the password is read from, at the moment it is needed; never kept.
    virtual void setPasswordSource(std::function<QString()> source) = 0;
    /// How long a login may take before it is given up.
    virtual void setHandshakeLimit(std::chrono::milliseconds limit) = 0;

signals:
    /// A line a player typed into the room.
    void lineTyped(const RoomLine &line);
    /// A line was posted (or dropped, when not connected).
    void posted(const QString &line);
    /// Logged in and ready to enter the room.
    void loggedIn();
    /// The server refused the account or its password.
    void loginRefused(const QString &reason);
    /// The connection went down without a Logout, or a login could not be completed. Told
    /// before the room is emptied, so that the room state still shows where the program was.
    void connectionLost(const QString &reason);
};
