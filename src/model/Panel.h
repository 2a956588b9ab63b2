#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

/// The texts, captions and lists that the operator sees and types, held apart from any widget so
/// that the chat and game logic can read and write them and the window can mirror them.
class Panel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Panel)

public:
    enum class Field {
        Jid,
        Status,
        LoginCaption,
        Category,         // the loaded category
        SelectedCategory, // the entry chosen in the category list; empty when none
        Room,
        Nick,
        JoinCaption,
        RoomStatus,
        Round,
        Time,
        Question,
        Answer,
        Qnumber,
        Notice,   // what the program refused or what went wrong, for the status bar
        Protocol, // how the program speaks to the chat service
    };
    Q_ENUM(Field)
    enum class Button { Login, Start };
    Q_ENUM(Button)
    enum class List { Participants, Scores };
    Q_ENUM(List)

    explicit Panel(QObject *parent = nullptr);

    /// The categories offered, in the sorted order of their list.
    static QStringList categories();

    QString text(Field field) const;
    void setText(Field field, const QString &text);
    bool isEnabled(Button button) const;
    void setEnabled(Button button, bool enabled);

    QStringList list(List list) const;
    /// Entry index of a list; the empty text past its end.
    QString item(List list, qsizetype index) const;
    void setList(List list, const QStringList &items);
    void append(List list, const QString &item);
    void setItem(List list, qsizetype index, const QString &item);
    void removeAt(List list, qsizetype index);

signals:
    void textChanged(Panel::Field field, const QString &text);
    void enabledChanged(Panel::Button button, bool enabled);
    void listChanged(Panel::List list);

private:
    QStringList &listRef(List list);

    QHash<Field, QString> m_texts;
    bool m_loginEnabled = true;
    bool m_startEnabled = true;
    QStringList m_participants;
    QStringList m_scores;
};
