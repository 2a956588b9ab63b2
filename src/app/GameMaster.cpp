/*
 * Builds the windowless game master from its options and wires its parts together. Each room line
 * from the link goes first to the said signal and then to the game's traffic handling, while the
 * button calls go to the link, the picker, the driver or the question bank. The panel, the state
 * variables, the pause and the random source are shared by reference among the parts, so they must
 * exist before anything that holds them.
 */
#include "GameMaster.h"

#include "QuestionPaths.h"
#include "dialect/DialectLink.h"
#include "xmpp/XmppLink.h"

using Field = Panel::Field;

// Members are built in their declaration order, not the order of this list. makeLink reads
// m_options, m_panel, m_state and m_random, and m_lines, m_picker, m_driver and m_traffic read the
// link or earlier members, so a change to the declaration order breaks this.
GameMaster::GameMaster(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_random(options.seed)
    , m_pause(options.pace)
    , m_link(makeLink(*this))
    , m_lines(m_link->understandsStyleCodes())
    , m_picker(m_bank, m_panel, m_state, [this] { return m_random.next(); })
    , m_driver({*m_link, m_panel, m_state, m_bank, m_picker, m_pause, m_lines, m_options.rules})
    , m_traffic({m_panel, m_state, *m_link, m_driver, m_lines, m_options.rules})
{
    // qobject_cast yields null when the link is XMPP, which is how dialect() tells the protocols
    // apart.
    m_dialect = qobject_cast<DialectLink *>(m_link.get());
    m_categories = Panel::categories();
    // With own categories, the offered list comes from the question directories. Files whose names
    // cannot be category names are listed in a single notice, with each non-printable character
    // shown as '?'.
    if (m_options.ownCategories) {
        QStringList skipped;
        m_categories = QuestionPaths::categories(m_options.questionsDirectories, &skipped);
        for (QString &name : skipped) {
            for (QChar &c : name) {
                if (!c.isPrint())
                    c = u'?'; // the operator sees which file, not what it hides
            }
        }
        if (!skipped.isEmpty())
            m_panel.setText(Field::Notice,
                            QStringLiteral("Question files skipped, their names are no category "
                                           "names: ") +
                                skipped.join(QStringLiteral(", ")));
    }
    m_panel.setText(Field::Protocol,
                    m_dialect ? QStringLiteral("Dialect") : QStringLiteral("XMPP"));
    connect(m_link.get(), &RoomLink::lineTyped, this, [this](const RoomLine &line) {
        // pieces of the dialect that carry no line of the room, and the room's echo of ours, are
        // no part of the conversation
        const QString nick = m_panel.text(Field::Nick);
        // A line reaches said only when it has both a sender and a body and comes from a nick
        // other than ours. The traffic handler still gets every line.
        if (!line.sender.isEmpty() && !line.body.isEmpty() && line.sender != nick)
            emit said(line.sender, line.body, false);
        m_traffic.handle(line);
    });
    connect(m_link.get(), &RoomLink::posted, this,
            [this](const QString &line) { emit said(m_panel.text(Field::Nick), line, true); });
}

GameMaster::~GameMaster() = default;

std::unique_ptr<RoomLink> GameMaster::makeLink(GameMaster &master)
{
    if (master.m_options.protocol == Protocol::Xmpp)
        return std::make_unique<XmppLink>(master.m_panel, master.m_state, master.m_options.xmpp);
    return std::make_unique<DialectLink>(master.m_panel, master.m_state, master.m_options.server,
                                         [&master] { return master.m_random.next(); });
}

// Pauses are aborted on every call, but the link is closed only on the first call. Headless calls
// stop in its handlers and again after the event loop ends.
void GameMaster::stop()
{
    m_pause.abort();
    if (!m_stopped)
        m_link->close();
    m_stopped = true;
}

void GameMaster::setScoreBook(ScoreBook *book, const QString &problem)
{
    m_driver.setScoreBook(book);
    m_traffic.setScoreBook(book);
    if (!problem.isEmpty())
        m_panel.setText(Field::Notice, problem);
}

void GameMaster::setPasswordSource(std::function<QString()> source)
{
    m_link->setPasswordSource(std::move(source));
}

void GameMaster::loadClicked()
{
    const QString category = m_panel.text(Field::SelectedCategory);
    if (!m_categories.contains(category))
        return; // nothing selected
    const QuestionBank::LoadResult result =
        m_bank.load(QuestionPaths::find(m_options.questionsDirectories, category), category);
    // On failure the Category field is not set, so it keeps showing what was loaded before.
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
