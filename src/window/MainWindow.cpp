/*
 * Builds the operator's window and keeps it in step with the game master's Panel. addEdit and
 * addLabel register widgets by Panel field, and bindPanel connects the panel's change signals to
 * showText and showList. Edits and clicks go back to the panel or to GameMaster slots. Every
 * widget must exist before bindPanel runs. showConversation widens or narrows the window around
 * the optional conversation pane. Closing the window or pressing Exit shuts the game master down
 * before the event loop quits.
 */
#include "MainWindow.h"

#include "ConversationPane.h"
#include "app/GameMaster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

using Field = Panel::Field;

namespace {
constexpr QSize ClientSize(801, 431); // 12,015 × 6,465 twips
constexpr int LoadedBoxMs = 1500;     // how long the hands-free "loaded" box stays up

// A fixed caption that no panel field updates.
QLabel *caption(const char *text)
{
    return new QLabel(QString::fromLatin1(text));
}
} // namespace

MainWindow::MainWindow(GameMaster &master, bool handsFree, bool conversation, QWidget *parent)
    : QMainWindow(parent)
    , m_master(master)
    , m_panel(master.panel())
    , m_handsFree(handsFree)
{
    setWindowTitle(QStringLiteral("Vexa"));
    setObjectName(QStringLiteral("Vexa"));
    setStyleSheet(
        QStringLiteral("QMainWindow, QWidget#central { background: #0b1f5c; }"
                       "QGroupBox { color: white; font-weight: bold; border: 1px solid #6f86c9;"
                       " border-radius: 4px; margin-top: 10px; padding: 6px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
                       "QWidget#central QLabel { color: white; } QStatusBar { color: #ffd27f; "
                       "background: #081640; }"));
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("central"));
    auto *layout = new QGridLayout(central);
    // Login sits above Menu in column 0, and Game Corner spans both rows of column 1 and takes any
    // extra width.
    layout->addWidget(buildLogin(), 0, 0);
    layout->addWidget(buildMenu(), 1, 0);
    layout->addWidget(buildGameCorner(), 0, 1, 2, 1);
    layout->setColumnStretch(1, 1);
    // The pane starts hidden in column 2; setChecked below shows it when asked.
    m_conversation = new ConversationPane(master);
    m_conversation->hide();
    layout->addWidget(m_conversation, 0, 2, 2, 1);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(false);
    auto *toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("ShowConversation"));
    toggle->setText(QStringLiteral("Conversation"));
    toggle->setCheckable(true);
    connect(toggle, &QToolButton::toggled, this, &MainWindow::showConversation);
    statusBar()->addPermanentWidget(toggle);
    statusBar()->showMessage(m_panel.text(Field::Notice)); // what went wrong before the window
    // Connected only after every widget exists, since showText and showList write to them.
    bindPanel();
    resize(ClientSize.width(), ClientSize.height() + statusBar()->sizeHint().height());
    // Checked after the resize so that showConversation records the sized window as the narrow
    // width. When conversation is false the button stays unchecked, no toggled signal fires and
    // the pane stays hidden.
    toggle->setChecked(conversation);
    // Centred on the primary screen; when there is none, the window stays where it was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::showConversation(bool shown)
{
    // A repeated call with the same state returns here, so m_narrowWidth is never taken from an
    // already widened window.
    if (shown == m_conversation->isVisible())
        return;
    // the window grows by the pane and shrinks back, so the game's controls keep their places
    if (shown)
        m_narrowWidth = width();
    m_conversation->setVisible(shown);
    // the layouts take in the change now, or the old minimum would keep the window wide
    centralWidget()->layout()->activate();
    layout()->activate();
    const int spacing = centralWidget()->layout()->spacing();
    // Example: a narrow width of 801 and a spacing of 6 give 801 + 420 + 6 = 1227 pixels; hiding
    // the pane returns to 801.
    resize(shown ? m_narrowWidth + ConversationPane::MinimumWidth + spacing : m_narrowWidth,
           height());
}

QString MainWindow::password() const
{
    return m_pw->text();
}

QLineEdit *MainWindow::addEdit(const char *name, Field field)
{
    // The edit starts with the panel's current text and is entered in m_edits so that showText can
    // update it later.
    auto *edit = new QLineEdit(m_panel.text(field));
    edit->setObjectName(QString::fromLatin1(name));
    m_edits.insert(field, edit);
    // textEdited fires only for the operator's typing, not for setText in showText, so a panel
    // update is not sent back to the panel.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString &text) { m_panel.setText(field, text); });
    return edit;
}

QLabel *MainWindow::addLabel(const char *name, Field field)
{
    // Labels only show panel text; nothing flows from them back to the panel.
    auto *label = new QLabel(m_panel.text(field));
    label->setObjectName(QString::fromLatin1(name));
    m_labels.insert(field, label);
    return label;
}

QPushButton *MainWindow::addButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QListWidget *MainWindow::addList(const char *name)
{
    auto *list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

QGroupBox *MainWindow::buildLogin()
{
    auto *box = new QGroupBox(QStringLiteral("Login"));
    auto *grid = new QGridLayout(box);
    QLineEdit *jid = addEdit("JID", Field::Jid);
    jid->setPlaceholderText(QStringLiteral("Jabber ID"));
    // The password box belongs to no panel field: its text leaves the window only through
    // password().
    m_pw = new QLineEdit;
    m_pw->setObjectName(QStringLiteral("PW"));
    m_pw->setEchoMode(QLineEdit::Password);
    m_pw->setPlaceholderText(QStringLiteral("Password"));
    m_login = addButton("Login", m_panel.text(Field::LoginCaption));
    connect(m_login, &QPushButton::clicked, &m_master, &GameMaster::loginClicked);
    grid->addWidget(jid, 0, 0, 1, 2);
    grid->addWidget(m_pw, 1, 0, 1, 2);
    grid->addWidget(m_login, 2, 0, 1, 2);
    grid->addWidget(caption("Status:"), 3, 0);
    grid->addWidget(addLabel("Status", Field::Status), 3, 1);
    grid->addWidget(caption("Protocol:"), 4, 0);
    grid->addWidget(addLabel("Protocol", Field::Protocol), 4, 1);
    return box;
}

QGroupBox *MainWindow::buildMenu()
{
    auto *box = new QGroupBox(QStringLiteral("Menu"));
    auto *grid = new QGridLayout(box);
    m_categ = addList("Categ");
    // Entries show in sorted order, whatever order categories() returns.
    m_categ->setSortingEnabled(true);
    m_categ->addItems(m_master.categories());
    // Load takes the operator's selection, never the entry that merely has the focus
    connect(m_categ, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_categ->selectedItems();
        // With nothing selected, the panel's selected category becomes empty.
        m_panel.setText(Field::SelectedCategory,
                        selected.isEmpty() ? QString() : selected.first()->text());
    });
    // A change of the current entry without any selection is handled by dropUnselectedCurrent.
    connect(m_categ->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::dropUnselectedCurrent);
    QPushButton *load = addButton("Load", QStringLiteral("Load Vexa"));
    connect(load, &QPushButton::clicked, &m_master, &GameMaster::loadClicked);
    QPushButton *exit = addButton("Exit", QStringLiteral("Exit"));
    connect(exit, &QPushButton::clicked, this, &MainWindow::exitNow);
    grid->addWidget(caption("Categories"), 0, 0, 1, 2);
    grid->addWidget(m_categ, 1, 0, 1, 2);
    grid->addWidget(load, 2, 0);
    grid->addWidget(exit, 2, 1);
    return box;
}

QGroupBox *MainWindow::buildGameCorner()
{
    auto *box = new QGroupBox(QStringLiteral("Game Corner"));
    auto *grid = new QGridLayout(box);
    m_join = addButton("Join", m_panel.text(Field::JoinCaption));
    connect(m_join, &QPushButton::clicked, &m_master, &GameMaster::joinClicked);
    m_start = addButton("Start", QStringLiteral("Start"));
    connect(m_start, &QPushButton::clicked, &m_master, &GameMaster::startClicked);
    QPushButton *newQ = addButton("NewQ", QStringLiteral("NewQ"));
    connect(newQ, &QPushButton::clicked, &m_master, &GameMaster::newQClicked);
    m_participants = addList("Participants");
    m_scores = addList("Scores");
    // The Category edit is made here, read-only, and placed in the grid below through m_edits.
    addEdit("Category", Field::Category)->setReadOnly(true);

    grid->addWidget(caption("Room:"), 0, 0);
    grid->addWidget(addEdit("Room", Field::Room), 0, 1);
    grid->addWidget(caption("Nick:"), 0, 2);
    grid->addWidget(addEdit("Nick", Field::Nick), 0, 3);
    grid->addWidget(m_join, 1, 1);
    grid->addWidget(addLabel("RoomStatus", Field::RoomStatus), 1, 3);
    grid->addWidget(caption("Max Round:"), 2, 0);
    grid->addWidget(addEdit("Round", Field::Round), 2, 1);
    grid->addWidget(caption("Category"), 2, 2);
    grid->addWidget(m_edits.value(Field::Category), 2, 3);
    grid->addWidget(caption("Game Participants"), 3, 0, 1, 2);
    grid->addWidget(caption("Scores"), 3, 2);
    grid->addWidget(m_participants, 4, 0, 3, 2);
    grid->addWidget(m_scores, 4, 2, 3, 1);
    grid->addWidget(m_start, 4, 3);
    grid->addWidget(newQ, 5, 3);
    auto *time = new QHBoxLayout;
    time->addWidget(caption("Time Left"));
    time->addWidget(addLabel("Time", Field::Time));
    grid->addLayout(time, 6, 3);
    grid->addWidget(caption("Question:"), 7, 0);
    grid->addWidget(addEdit("Question", Field::Question), 7, 1, 1, 3);
    grid->addWidget(caption("Answer:"), 8, 0);
    grid->addWidget(addEdit("Answer", Field::Answer), 8, 1, 1, 3);
    grid->addWidget(caption("Question number:"), 9, 0, 1, 2);
    grid->addWidget(addLabel("Qnumber", Field::Qnumber), 9, 2, 1, 2);
    return box;
}

void MainWindow::bindPanel()
{
    connect(&m_panel, &Panel::textChanged, this, &MainWindow::showText);
    connect(&m_panel, &Panel::listChanged, this, &MainWindow::showList);
    // Any button other than Login is taken to be Start.
    connect(&m_panel, &Panel::enabledChanged, this, [this](Panel::Button button, bool enabled) {
        (button == Panel::Button::Login ? m_login : m_start)->setEnabled(enabled);
    });
    connect(&m_master, &GameMaster::questionsLoaded, this, &MainWindow::showLoaded);
    connect(&m_master, &GameMaster::loadFailed, this, &MainWindow::showLoadFailure);
}

void MainWindow::showText(Field field, const QString &text)
{
    // The comparison skips text the edit already holds, so the panel's echo of the operator's own
    // typing does not move the cursor to the start.
    if (QLineEdit *edit = m_edits.value(field); edit && edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(0); // a long question shows its beginning
    }
    if (QLabel *label = m_labels.value(field))
        label->setText(text);
    // Some fields also drive a button caption, the status bar or the category list.
    if (field == Field::LoginCaption)
        m_login->setText(text);
    else if (field == Field::JoinCaption)
        m_join->setText(text);
    else if (field == Field::Notice)
        statusBar()->showMessage(text);
    else if (field == Field::SelectedCategory)
        showSelectedCategory(text);
}

void MainWindow::showSelectedCategory(const QString &text)
{
    const auto found = m_categ->findItems(text, Qt::MatchExactly);
    // A category that is not in the list, including an empty one, clears both the selection and
    // the current entry.
    if (found.isEmpty()) {
        m_categ->clearSelection();
        m_categ->setCurrentItem(nullptr);
    } else if (!found.first()->isSelected()) {
        // An entry that is already selected is left alone, so a selection that came from the list
        // itself changes nothing.
        m_categ->setCurrentItem(found.first());
    }
}

void MainWindow::dropUnselectedCurrent(const QModelIndex &current)
{
    // moving the focus into the list makes its first entry current without selecting it, which
    // looks like a choice the operator never made
    if (!current.isValid() || m_categ->selectionModel()->isSelected(current))
        return;
    // Deferred to a later turn of the event loop, so a selection arriving with the same click is
    // seen before the current entry is cleared. With the list as context, the call is dropped if
    // the list goes first.
    QTimer::singleShot(0, m_categ, [list = m_categ] {
        if (!list->selectionModel()->hasSelection())
            list->selectionModel()->clearCurrentIndex();
    });
}

void MainWindow::showList(Panel::List list)
{
    // Any list other than Participants goes to the scores widget, and either one is rebuilt from
    // the panel's full list.
    QListWidget *widget = list == Panel::List::Participants ? m_participants : m_scores;
    widget->clear();
    widget->addItems(m_panel.list(list));
}

void MainWindow::showLoaded()
{
    const QString text = QStringLiteral("Questions have been loaded!");
    // Without hands-free the box is modal and waits for OK before this returns.
    if (!m_handsFree) {
        QMessageBox::information(this, QStringLiteral("Vexa"), text);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Vexa"), text,
                                QMessageBox::Ok, this);
    // The box deletes itself when closed. The timer, bound to the box, accepts it after
    // LoadedBoxMs and is dropped if the operator closes it first.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    QTimer::singleShot(LoadedBoxMs, box, &QMessageBox::accept);
}

void MainWindow::showLoadFailure(const QString &message)
{
    if (m_handsFree)
        return; // the status bar shows it, and standard error when run hands-free
    QMessageBox::warning(this, QStringLiteral("Vexa"), message);
}

void MainWindow::exitNow()
{
    // every wait of a running game returns at once, so the game unwinds and the loop can end
    m_master.shutdown();
    QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing by the title bar takes the same way out as the Exit button.
    exitNow();
    event->accept();
}
