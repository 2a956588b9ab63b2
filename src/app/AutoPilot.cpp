#include "AutoPilot.h"

#include "GameMaster.h"

#include <QTimer>

using Field = Panel::Field;

AutoPilot::AutoPilot(GameMaster &master, const QString &category, const QString &rounds,
                     QObject *parent)
    : QObject(parent)
    , m_master(master)
    , m_category(category)
    , m_rounds(rounds)
{
    connect(&m_master.panel(), &Panel::textChanged, this, &AutoPilot::onText);
}

void AutoPilot::begin()
{
    m_master.loginClicked();
}

void AutoPilot::onText(Panel::Field field, const QString &text)
{
    // the room is entered after the first login; after a lost link, entering again is the
    // reconnector's business
    if (field == Field::Status && text == u"Connected" && m_master.state().roomState == 0 &&
        !m_entered) {
        m_entered = true;
        m_master.joinClicked();
    }
    if (field == Field::RoomStatus && text == u"Joined" && !m_played) {
        m_played = true;
        // the game runs from the top of the event loop, not inside the piece that said "Joined"
        QTimer::singleShot(0, this, &AutoPilot::play);
    }
}

void AutoPilot::play()
{
    Panel &panel = m_master.panel();
    if (!m_category.isEmpty()) {
        panel.setText(Field::SelectedCategory, m_category);
        m_master.loadClicked();
    }
    if (!m_rounds.isEmpty())
        panel.setText(Field::Round, m_rounds);
    m_master.startClicked();
}
