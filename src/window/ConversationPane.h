#pragma once

#include <QWidget>

class GameMaster;
class QPlainTextEdit;

/// The room's conversation as it happens, for the operator: each line with its time and sender,
/// the game master's own posts marked; only the last Cap lines are kept.
class ConversationPane final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConversationPane)

public:
    static constexpr int Cap = 2000;
    static constexpr int MinimumWidth = 420;

    explicit ConversationPane(GameMaster &master, QWidget *parent = nullptr);

    /// Adds a line; own marks the game master's own posts.
    void addLine(const QString &sender, const QString &text, bool own);
    /// The lines shown, as plain text, one a line.
    QStringList lines() const;

private:
    QPlainTextEdit *m_view;
};
