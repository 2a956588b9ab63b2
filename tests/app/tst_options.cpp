/*
 * Checks Options as seen from the command line, a settings file and the environment. The parse
 * helper counts an early exit, such as for --help, as failure, so that tests expecting a usable
 * Options fail on it. initTestCase points XDG_CONFIG_HOME at a temporary directory before any test
 * parses. The tests cover each option's mapping to its field, the defaults and their generated
 * forms, the rejected values, the help text, settings files and password sources.
 */
#include "app/OptionTable.h"
#include "app/Options.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Parses arguments into options; false with error set when they cannot be used.
bool parse(Options &options, const QStringList &arguments, QString *error = nullptr)
{
    QString why;
    QString text;
    bool exitNow = false;
    const bool ok = options.parse(arguments, &why, &exitNow, &text);
    if (error)
        *error = why;
    // A successful parse that asks to exit still returns false here. The help test therefore calls
    // options.parse directly.
    return ok && !exitNow;
}

} // namespace

class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine();
    void defaultsHaveTheServiceForm();
    void badValues_data();
    void badValues();
    void help();
    void settingsFile();
    void passwordSources();

private:
    QTemporaryDir m_config;
};

void OptionsTest::initTestCase()
{
    // a settings file of our own, so the user's does not leak in
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // The temporary directory lives as long as the test object, so the variable's path stays valid
    // for every test.
    QVERIFY(m_config.isValid());
}

void OptionsTest::commandLine()
{
    Options options;
    // "05" is given with a leading zero, to show that rounds are kept as text rather than
    // converted to a number.
    QVERIFY(parse(options, {"vexa",
                            "--host",
                            "localhost",
                            "--port",
                            "5333",
                            "--domain",
                            "d.org",
                            "--conference-jid",
                            "conf.d.org/x",
                            "--stream-id",
                            "s",
                            "--seed",
                            "9",
                            "--pace",
                            "0.5",
                            "--questions-dir",
                            "/q",
                            "--jid",
                            "a@d.org",
                            "--room",
                            "r",
                            "--nick",
                            "n",
                            "--rounds",
                            "05",
                            "--category",
                            "Food",
                            "--auto"}));
    const ServerSettings &server = options.game.server;
    QCOMPARE(server.connectHost, "localhost");
    QCOMPARE(server.port, 5333);
    QCOMPARE(server.serverDomain, "d.org");
    QCOMPARE(server.conferenceJid, "conf.d.org/x");
    QCOMPARE(server.greetingStreamId, "s");
    QCOMPARE(options.game.seed, 9u);
    // QCOMPARE on doubles compares fuzzily, so 0.5 matches however it was parsed.
    QCOMPARE(options.game.pace, 0.5);
    QCOMPARE(options.game.questionsDirectories, QStringList{"/q"});
    QCOMPARE(options.rounds, "05");
    QCOMPARE(options.category, "Food");
    QVERIFY(options.autoPlay);

    Options defaults;
    QVERIFY(parse(defaults, {"vexa"}));
    QCOMPARE(defaults.game.server.connectHost, "127.0.0.1");
    QCOMPARE(defaults.game.server.port, 5222);
    // Without --seed the seed is 0, which the test reads as none.
    QVERIFY(!defaults.game.seed);
    QCOMPARE(defaults.game.pace, 1.0);
}

void OptionsTest::defaultsHaveTheServiceForm()
{
    Options options;
    QVERIFY(parse(options, {"vexa"}));
    const ServerSettings &server = options.game.server;
    // The default stream id is exactly 40 lowercase letters or digits.
    QVERIFY(QRegularExpression("^[a-z0-9]{40}$").match(server.greetingStreamId).hasMatch());
    // the conference component is a JID of the server's own domain, resource included
    const QRegularExpression jid("^[^@/]+@([^@/]+)/[^@/]+$");
    // Capture 1 is the conference JID's domain part. A JID without a resource does not match,
    // leaving the capture empty, so the comparison fails.
    QCOMPARE(jid.match(server.conferenceJid).captured(1), server.serverDomain);

    Options other;
    QVERIFY(parse(other, {"vexa", "--domain", "chat.example.org"}));
    QCOMPARE(other.game.server.conferenceJid, "conference@chat.example.org/chat");
}

void OptionsTest::badValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 70000 is above the largest TCP port, 65535.
    QTest::newRow("port") << QStringList{"vexa", "--port", "70000"};
    QTest::newRow("pace") << QStringList{"vexa", "--pace", "0"};
    QTest::newRow("seed") << QStringList{"vexa", "--seed", "x"};
    // No --password option exists; the row also feeds the check below that a rejected value never
    // appears in the error.
    QTest::newRow("unknown") << QStringList{"vexa", "--password", "hunter2"};
    QTest::newRow("protocol") << QStringList{"vexa", "--protocol", "irc"};
    QTest::newRow("reveal-after") << QStringList{"vexa", "--reveal-after", "0"};
    QTest::newRow("quiet-stop without reveal") << QStringList{"vexa", "--quiet-stop", "3"};
    QTest::newRow("missing settings file") << QStringList{"vexa", "--config", "/nonexistent.ini"};
}

void OptionsTest::badValues()
{
    QFETCH(QStringList, arguments);
    Options options;
    QString error;
    QVERIFY(!parse(options, arguments, &error));
    QVERIFY(!error.isEmpty());
    // Only the "unknown" row contains hunter2, so this check bites only there.
    QVERIFY(!error.contains("hunter2"));
}

void OptionsTest::help()
{
    Options options;
    QString error;
    QString text;
    bool exitNow = false;
    QVERIFY(options.parse({"vexa", "--help"}, &error, &exitNow, &text));
    QVERIFY(exitNow);
    QVERIFY(text.contains("--config"));
    // Every setting in AllSettings must appear in the help text as "--" followed by its name.
    for (const Setting &setting : AllSettings())
        QVERIFY2(text.contains("--" + setting.name), qPrintable(setting.name));
}

void OptionsTest::settingsFile()
{
    // a service's settings: every option by name, the command line winning
    QTemporaryDir dir;
    QFile ini(dir.filePath("trivia.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The file's keys are the option names without dashes. Booleans are written both as "true" and
    // as "yes", and reconnect=false tests an explicit no.
    ini.write("protocol=xmpp\nhost=xmpp.example.org\nroom=quiz@muc.example.org\nhints=true\n"
              "reveal-after=3\nquiet-stop=2\nlenient-answers=yes\nleaderboard=default\n"
              "reconnect=false\nrounds=7\n");
    ini.close();
    Options options;
    QString error;
    // rounds=7 in the file loses to --rounds 9 on the command line. --headless comes only from the
    // command line.
    QVERIFY2(
        parse(options, {"vexa", "--config", ini.fileName(), "--rounds", "9", "--headless"}, &error),
        qPrintable(error));
    QCOMPARE(options.game.protocol, GameMaster::Protocol::Xmpp);
    QCOMPARE(options.game.xmpp.host, "xmpp.example.org");
    QCOMPARE(options.room, "quiz@muc.example.org");
    QVERIFY(options.game.rules.hints);
    QCOMPARE(options.game.rules.revealAfter, 3);
    QCOMPARE(options.game.rules.quietStop, 2);
    QVERIFY(options.game.rules.lenientAnswers);
    QCOMPARE(options.leaderboard, "default");
    QCOMPARE(options.rounds, "9");
    QVERIFY(options.headless);
    QVERIFY(!options.reconnects()); // the file said no, though headless would say yes

    Options defaults;
    QVERIFY(parse(defaults, {"vexa", "--headless"}));
    // Without a file saying otherwise, headless turns reconnecting on.
    QVERIFY(defaults.reconnects());
    const GameRules rules = defaults.game.rules;
    QVERIFY(!rules.hints && !rules.lenientAnswers);
    QCOMPARE(rules.revealAfter, 0);
    QCOMPARE(rules.quietStop, 0);
    QVERIFY(defaults.leaderboard.isEmpty());
    QVERIFY(!defaults.game.ownCategories);
}

void OptionsTest::passwordSources()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("pw"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the first line counts; its trailing "\r" is stripped, so the password is "from file".
    file.write("from file\r\nsecond line\n");
    file.close();
    qputenv("VEXA_PASSWORD", "from env");
    Options options;
    QCOMPARE(options.password(), "from env");
    options.passwordFile = file.fileName();
    // A password file, once set, wins over VEXA_PASSWORD.
    QCOMPARE(options.password(), "from file");
    // Unset again, so the variable does not reach later tests in this process.
    qunsetenv("VEXA_PASSWORD");
}

QTEST_GUILESS_MAIN(OptionsTest)
#include "tst_options.moc"
