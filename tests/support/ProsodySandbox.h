#pragma once

#include <QProcess>
#include <QTemporaryDir>

/// A Prosody of the test's own: a temporary configuration, data folder and self-signed
/// certificate, on a free loopback port, with the accounts given as user:password. Stopped when
/// destroyed.
class ProsodySandbox
{
public:
    /// extraConfig: Lua for the rooms' component (room limits, say).
    explicit ProsodySandbox(const QStringList &accounts, const QString &extraConfig = {});
    ~ProsodySandbox();
    ProsodySandbox(const ProsodySandbox &) = delete;
    ProsodySandbox &operator=(const ProsodySandbox &) = delete;

    /// Starts it (again, on the same port) and waits until it listens; false when it does not.
    bool start();
    /// Stops it and waits until it has.
    void stop();
    /// Freezes it where it stands (SIGSTOP), as a dead link looks from outside; thaw() goes on.
    void freeze();
    void thaw();

    quint16 port() const { return m_port; }
    /// The certificate that clients must trust.
    QString certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    /// What it logged, for a failing test.
    QString log() const;

private:
    QTemporaryDir m_dir;
    QStringList m_accounts;
    QProcess m_process;
    quint16 m_port = 0;
};

/// The players of tests/xmpp/players.py: a real, independent XMPP client (slixmpp).
class SlixmppPlayers
{
public:
    SlixmppPlayers() = default;
    ~SlixmppPlayers();
    SlixmppPlayers(const SlixmppPlayers &) = delete;
    SlixmppPlayers &operator=(const SlixmppPlayers &) = delete;

    /// Starts them in room on server, with the given scenario and accounts.
    void start(const ProsodySandbox &server, const QString &room, const QString &scenario,
               const QStringList &accounts);
    /// Waits until a line that says word was printed ("ready", "done", "kicked").
    bool waitFor(const QString &word, int timeoutMs);
    /// The game master's lines as the first player received them.
    QStringList lines();
    /// Everything printed, on both outputs, for a failing test.
    QString output() const { return m_output; }

private:
    void read();

    QProcess m_process;
    QString m_output;
};
