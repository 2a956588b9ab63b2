/*
 * Holds the panel's texts, button states and two lists, and emits a change signal after each
 * change so a window can mirror them. Texts live in a hash keyed by field, seeded with the start
 * captions. Both lists share one set of edit methods through listRef, which picks the participants
 * or the scores list.
 */
#include "Panel.h"

#include "text/ListItem.h"

Panel::Panel(QObject *parent)
    : QObject(parent)
{
    m_texts = {
        {Field::Status, QStringLiteral("Not Connected")},
        {Field::LoginCaption, QStringLiteral("Login")},
        {Field::JoinCaption, QStringLiteral("Join")},
        {Field::RoomStatus, QStringLiteral("Not Joined")},
        {Field::Time, QStringLiteral("60 seconds")},
    };
}

QStringList Panel::categories()
{
    // Sorting after building makes the order alphabetical whatever order the names are written in:
    // Arts, Food, Internet.
    QStringList names{QStringLiteral("Arts"), QStringLiteral("Internet"), QStringLiteral("Food")};
    names.sort();
    return names;
}

QString Panel::text(Field field) const
{
    // A field never set reads as the empty string.
    return m_texts.value(field);
}

void Panel::setText(Field field, const QString &text)
{
    QString &slot = m_texts[field];
    // Notice is emitted again even when unchanged, so the same refusal shows each time it happens.
    if (slot == text && field != Field::Notice)
        return;
    slot = text;
    emit textChanged(field, text);
}

bool Panel::isEnabled(Button button) const
{
    return button == Button::Login ? m_loginEnabled : m_startEnabled;
}

void Panel::setEnabled(Button button, bool enabled)
{
    bool &slot = button == Button::Login ? m_loginEnabled : m_startEnabled;
    if (slot == enabled)
        return;
    slot = enabled;
    emit enabledChanged(button, enabled);
}

QStringList Panel::list(List list) const
{
    return list == List::Participants ? m_participants : m_scores;
}

QString Panel::item(List list, qsizetype index) const
{
    return ListItem(list == List::Participants ? m_participants : m_scores, index);
}

QStringList &Panel::listRef(List list)
{
    return list == List::Participants ? m_participants : m_scores;
}

void Panel::setList(List list, const QStringList &items)
{
    listRef(list) = items;
    emit listChanged(list);
}

void Panel::append(List list, const QString &item)
{
    listRef(list).append(item);
    emit listChanged(list);
}

void Panel::setItem(List list, qsizetype index, const QString &item)
{
    QStringList &items = listRef(list);
    // Out-of-range indexes are ignored, with no signal.
    if (index < 0 || index >= items.size())
        return;
    items[index] = item;
    emit listChanged(list);
}

void Panel::removeAt(List list, qsizetype index)
{
    QStringList &items = listRef(list);
    if (index < 0 || index >= items.size())
        return;
    items.removeAt(index);
    emit listChanged(list);
}
