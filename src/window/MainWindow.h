#pragma once

#include "model/Panel.h"

#include <QHash>
#include <QMainWindow>

class ConversationPane;
class GameMaster;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;

/// The operator's one window: it shows the game master's texts and lists and turns clicks into
/// its calls. It holds no game logic.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    /// handsFree: no box waits for a click; failures go to the status bar and standard error.
    /// conversation: the room's conversation is shown from the start.
    MainWindow(GameMaster &master, bool handsFree, bool conversation = false,
               QWidget *parent = nullptr);

    /// The password box, read at the moment the credential is built.
    QString password() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QGroupBox *buildLogin();
    QGroupBox *buildMenu();
    QGroupBox *buildGameCorner();
    QLineEdit *addEdit(const char *name, Panel::Field field);
    QLabel *addLabel(const char *name, Panel::Field field);
    QPushButton *addButton(const char *name, const QString &caption);
    QListWidget *addList(const char *name);
    void bindPanel();
    void showText(Panel::Field field, const QString &text);
    void showList(Panel::List list);
    void showSelectedCategory(const QString &text);
    void dropUnselectedCurrent(const QModelIndex &current);
    void showLoaded();
    void showLoadFailure(const QString &message);
    void exitNow();
    void showConversation(bool shown);

    GameMaster &m_master;
    Panel &m_panel;
    bool m_handsFree;
    QHash<Panel::Field, QLineEdit *> m_edits;
    QHash<Panel::Field, QLabel *> m_labels;
    QLineEdit *m_pw = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_join = nullptr;
    QPushButton *m_start = nullptr;
    QListWidget *m_categ = nullptr;
    QListWidget *m_participants = nullptr;
    QListWidget *m_scores = nullptr;
    ConversationPane *m_conversation = nullptr;
    int m_narrowWidth = 0; // the window's width without the conversation
};
