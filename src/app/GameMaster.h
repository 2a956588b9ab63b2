#pragma once

#include "dialect/ServerSettings.h"
#include "game/CooperativePause.h"
#include "game/GameDriver.h"
#include "game/GameLines.h"
#include "game/GameRules.h"
#include "game/GameTraffic.h"
#include "game/QuestionBank.h"
#include "game/QuestionPicker.h"
#include "game/RandomSource.h"
#include "link/RoomLink.h"
#include "model/Panel.h"
#include "model/StateVariables.h"
#include "xmpp/XmppSettings.h"

#include <QObject>

#include <memory>
#include <optional>

class DialectLink;

/// The whole game master without its window: the operator's buttons as calls, the texts and lists
/// as a Panel, the link to the chat service chosen by protocol, and the game that plays over it.
class GameMaster final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameMaster)

public:
    enum class Protocol { Dialect, Xmpp };

    struct Options {
        Protocol protocol = Protocol::Dialect;
        ServerSettings server;            // the dialect's server
        XmppSettings xmpp;                // a standard XMPP server
        QStringList questionsDirectories; // searched in order for a category's file
        std::optional<quint64> seed;
        double pace = 1.0;
        GameRules rules;            // the game's options; none by default
        bool ownCategories = false; // every question file is a category, not just the shipped
    };

    explicit GameMaster(const Options &options, QObject *parent = nullptr);
    ~GameMaster() override;

    Panel &panel() { return m_panel; }
    /// The categories offered, in sorted order.
    const QStringList &categories() const { return m_categories; }
    StateVariables &state() { return m_state; }
    const QuestionBank &bank() const { return m_bank; }
    RoomLink &link() { return *m_link; }
    /// The dialect's link, to hand it received pieces directly; null for another protocol.
    DialectLink *dialect() { return m_dialect; }
    bool isGameRunning() const { return m_driver.isRunning(); }

    void setPasswordSource(std::function<QString()> source);
    /// Keeps finished games and answers "/top" and "/score" from book (not owned); none by
    /// default. problem: why the one the operator asked for could not be opened, shown as a
    /// notice.
    void setScoreBook(ScoreBook *book, const QString &problem = {});
    void setHandshakeLimit(std::chrono::milliseconds limit) { m_link->setHandshakeLimit(limit); }

    void loginClicked() { m_link->loginClicked(); }
    void joinClicked() { m_link->joinClicked(); }
    /// Loads the selected category; reports through questionsLoaded or loadFailed.
    void loadClicked();
    void newQClicked() { m_picker.newQ(); }
    void startClicked() { m_driver.startClicked(); }
    /// Ends every wait of a running game at once, so nothing is left on the stack at exit.
    void shutdown() { m_pause.abort(); }
    /// Stops cleanly: a game under way ends without a further line, the room is left and the
    /// connection closed.
    void stop();

signals:
    /// A line of the room's conversation: a player's (own false), told before the game reads
    /// it, or one the game posted (own true).
    void said(const QString &sender, const QString &text, bool own);
    void questionsLoaded();
    /// The category file could not be read; message names the file and the reason.
    void loadFailed(const QString &message);

private:
    static std::unique_ptr<RoomLink> makeLink(GameMaster &master);

    Options m_options;
    QStringList m_categories;
    RandomSource m_random;
    Panel m_panel;
    StateVariables m_state;
    CooperativePause m_pause;
    QuestionBank m_bank;
    std::unique_ptr<RoomLink> m_link;
    DialectLink *m_dialect = nullptr;
    GameLines m_lines;
    QuestionPicker m_picker;
    GameDriver m_driver;
    GameTraffic m_traffic;
    bool m_stopped = false;
};
