/*
 * Shows the room's conversation in a read-only text view. The constructor hooks GameMaster's said
 * signal to addLine, which stamps each line with the time and writes it as HTML. lines reads the
 * view back as plain text.
 */
#include "ConversationPane.h"

#include "app/GameMaster.h"

#include <QPlainTextEdit>
#include <QTime>
#include <QVBoxLayout>

using Field = Panel::Field;

ConversationPane::ConversationPane(GameMaster &master, QWidget *parent)
    : QWidget(parent)
    , m_view(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("Conversation"));
    setMinimumWidth(MinimumWidth);
    m_view->setReadOnly(true);
    m_view->setMaximumBlockCount(Cap); // the oldest lines go first
    m_view->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #081640; color: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(&master, &GameMaster::said, this, &ConversationPane::addLine);
}

void ConversationPane::addLine(const QString &sender, const QString &text, bool own)
{
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // The whole line, sender and text included, is HTML-escaped before it is wrapped in markup, so
    // a '<' typed in the room shows as a character.
    const QString line =
        QStringLiteral("%1 %2 %3: %4")
            .arg(time, own ? QStringLiteral("»") : QStringLiteral(" "), sender, text)
            .toHtmlEscaped();
    // blanks kept as they are: a player's line is shown as typed
    m_view->appendHtml(
        own ? QStringLiteral("<span style='white-space:pre-wrap; color:#ffd27f'><b>%1</b></span>")
                  .arg(line)
            : QStringLiteral("<span style='white-space:pre-wrap'>%1</span>").arg(line));
}

QStringList ConversationPane::lines() const
{
    // Blank lines are dropped from the result.
    return m_view->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}
