/*
 * Widget tests for MainWindow built over a GameMaster. Widgets are found by object name, and the
 * tests check captions, the master's initial state, the category list, the password field and the
 * two-way mirroring between widgets and the master's Panel: typing into a widget updates the
 * panel, and panel setters update the widgets. Some tests click through a shown window to check
 * that Load acts only on an explicit selection, that refusals and unusable category file names
 * reach the status bar, and that the conversation pane widens the window and keeps a bounded
 * number of lines.
 */
#include "app/GameMaster.h"
#include "dialect/DialectLink.h"
#include "window/ConversationPane.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using Field = Panel::Field;

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initialCaptions_data();
    void initialCaptions();
    void initialState();
    void categoriesSorted();
    void loadTakesOnlyTheSelection();
    void passwordMasked();
    void mirrorsPanel();
    void refusalShowsInStatusBar();
    void ownCategoriesListed();
    void conversationPane();

private:
    // Returns null when no child of type T has that object name.
    template <typename T> T *child(MainWindow &window, const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
};

void WindowTest::initialCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // One row per object name; an empty text means the widget starts blank.
    for (const auto &[name, text] :
         std::initializer_list<std::pair<const char *, const char *>>{{"Login", "Login"},
                                                                      {"Load", "Load Vexa"},
                                                                      {"Exit", "Exit"},
                                                                      {"Join", "Join"},
                                                                      {"Start", "Start"},
                                                                      {"NewQ", "NewQ"},
                                                                      {"Status", "Not Connected"},
                                                                      {"RoomStatus", "Not Joined"},
                                                                      {"Time", "60 seconds"},
                                                                      {"Qnumber", ""},
                                                                      {"Protocol", "Dialect"},
                                                                      {"JID", ""},
                                                                      {"PW", ""},
                                                                      {"Room", ""},
                                                                      {"Nick", ""},
                                                                      {"Round", ""},
                                                                      {"Category", ""},
                                                                      {"Question", ""},
                                                                      {"Answer", ""}})
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
}

void WindowTest::initialCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    GameMaster master({});
    MainWindow window(master, false);
    QWidget *widget = window.findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    // Buttons and labels are checked first; any other widget is taken to be a line edit.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QLineEdit *>(widget)->text(), text);
}

void WindowTest::initialState()
{
    GameMaster master({});
    MainWindow window(master, false);
    QCOMPARE(window.windowTitle(), "Vexa");
    // These values come from the master, not the window, so they check the defaults a master has
    // when built with empty options.
    const StateVariables &s = master.state();
    QCOMPARE(s.loginState, 0);
    QCOMPARE(s.roomState, 0);
    QCOMPARE(s.secondsLeft, 60);
    QCOMPARE(s.sentCount, 0);
    QVERIFY(s.announcePending);
    QVERIFY(!s.gameRunning && !s.answered && !s.questionLocked);
    QCOMPARE(s.roundTally, 0);
    QCOMPARE(s.questionNumber, 0);
    QCOMPARE(s.highest, "Text1");
    QCOMPARE(s.text1, "Text1");
    QCOMPARE(s.text2, "Text2");
    QCOMPARE(s.text3, "Text3");
    QStringList frames;
    // The comparison is ordered, so the three frames must be found in exactly this order.
    for (const auto *box : window.findChildren<QGroupBox *>())
        frames.append(box->title());
    QCOMPARE(frames, (QStringList{"Login", "Menu", "Game Corner"}));
    QStringList captions;
    for (const auto *label : window.findChildren<QLabel *>())
        captions.append(label->text());
    // Labels are only checked for presence, so their order and any extra labels do not matter.
    for (const char *caption :
         {"Categories", "Status:", "Room:", "Nick:", "Max Round:", "Category", "Game Participants",
          "Scores", "Time Left", "Question:", "Answer:", "Question number:"})
        QVERIFY2(captions.contains(QString::fromLatin1(caption)), caption);
}

void WindowTest::categoriesSorted()
{
    GameMaster master({});
    MainWindow window(master, false);
    auto *categ = child<QListWidget>(window, "Categ");
    QStringList entries;
    for (int i = 0; i < categ->count(); ++i)
        entries.append(categ->item(i)->text());
    // With empty options the list shows three categories in alphabetical order.
    QCOMPARE(entries, (QStringList{"Arts", "Food", "Internet"}));
    // Selecting a row copies its text into the panel's SelectedCategory field at once.
    categ->setCurrentRow(1);
    QCOMPARE(master.panel().text(Field::SelectedCategory), "Food");
}

void WindowTest::loadTakesOnlyTheSelection()
{
    GameMaster::Options options;
    // Real question files are needed here because the test counts a successful load.
    options.questionsDirectories = {VEXA_QUESTIONS};
    GameMaster master(options);
    MainWindow window(master, true);
    // The window must be shown and exposed for focus changes and mouse clicks to reach the list.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *categ = child<QListWidget>(window, "Categ");
    QSignalSpy loaded(&master, &GameMaster::questionsLoaded);
    auto *load = child<QPushButton>(window, "Load");

    // the focus moving into the list chooses nothing
    categ->setFocus(Qt::TabFocusReason);
    // QTRY keeps processing events while it checks, so a current index set late by the focus
    // change would still fail the test.
    QTRY_VERIFY(!categ->currentIndex().isValid());
    QVERIFY(categ->selectedItems().isEmpty());
    load->click();
    QCOMPARE(loaded.count(), 0);

    // Row 1 is Food, and clicking the centre of its rectangle selects it the way a user would.
    const QRect food = categ->visualItemRect(categ->item(1));
    QTest::mouseClick(categ->viewport(), Qt::LeftButton, {}, food.center());
    QCOMPARE(master.panel().text(Field::SelectedCategory), "Food");
    // a Ctrl-click on the selected entry takes the choice back: Load does nothing
    QTest::mouseClick(categ->viewport(), Qt::LeftButton, Qt::ControlModifier, food.center());
    QVERIFY(categ->selectedItems().isEmpty());
    QCOMPARE(master.panel().text(Field::SelectedCategory), "");
    load->click();
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(master.panel().text(Field::Category), "");

    // A plain click selects Food again, and now Load emits questionsLoaded once and fills the
    // Category field.
    QTest::mouseClick(categ->viewport(), Qt::LeftButton, {}, food.center());
    load->click();
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(master.panel().text(Field::Category), "Food");
}

void WindowTest::passwordMasked()
{
    GameMaster master({});
    MainWindow window(master, false);
    auto *pw = child<QLineEdit>(window, "PW");
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    QTest::keyClicks(pw, "hunter2");
    // The typed password is read back through window.password(), and it must not appear in the JID
    // field.
    QCOMPARE(window.password(), "hunter2");
    QVERIFY(!master.panel().text(Field::Jid).contains("hunter2"));
}

void WindowTest::mirrorsPanel()
{
    GameMaster master({});
    MainWindow window(master, false);
    QTest::keyClicks(child<QLineEdit>(window, "Room"), "trivia");
    QCOMPARE(master.panel().text(Field::Room), "trivia");
    // Panel setters drive the widgets: a label's text, a button's caption and enabled state, and a
    // list's contents.
    master.panel().setText(Field::Status, "Connecting");
    master.panel().setText(Field::LoginCaption, "Wait");
    master.panel().setEnabled(Panel::Button::Login, false);
    master.panel().setList(Panel::List::Participants, {"ann", "bob"});
    QCOMPARE(child<QLabel>(window, "Status")->text(), "Connecting");
    QCOMPARE(child<QPushButton>(window, "Login")->text(), "Wait");
    QVERIFY(!child<QPushButton>(window, "Login")->isEnabled());
    QCOMPARE(child<QListWidget>(window, "Participants")->count(), 2);
}

void WindowTest::refusalShowsInStatusBar()
{
    GameMaster master({});
    MainWindow window(master, true);
    // Start on a freshly built master is refused, and the reason appears in the status bar after a
    // "No game:" prefix.
    child<QPushButton>(window, "Start")->click();
    QVERIFY(window.statusBar()->currentMessage().startsWith("No game:"));
}

void WindowTest::ownCategoriesListed()
{
    QTemporaryDir questions;
    // The files are created empty because only their names matter; the name with a control
    // character must be left out of the list.
    for (const char *name : {"Arts.txt", "Space Travel.txt", "bad\x01name.txt"}) {
        QFile file(questions.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    GameMaster::Options options;
    options.ownCategories = true;
    options.questionsDirectories = {questions.path()};
    GameMaster master(options);
    MainWindow window(master, true);
    auto *categ = child<QListWidget>(window, "Categ");
    QStringList entries;
    for (int i = 0; i < categ->count(); ++i)
        entries.append(categ->item(i)->text());
    QCOMPARE(entries, (QStringList{"Arts", "Space Travel"}));
    // The rejected file is reported by name, with its control character shown as '?'.
    QVERIFY(window.statusBar()->currentMessage().contains("bad?name.txt"));
}

void WindowTest::conversationPane()
{
    GameMaster master({});
    // Room and nick are set before the window is built, so the pane knows which room to show and
    // which nick is its own.
    master.panel().setText(Field::Room, "lobby");
    master.panel().setText(Field::Nick, "Vexa");
    MainWindow window(master, true);
    window.show();
    auto *pane = window.findChild<ConversationPane *>("Conversation");
    QVERIFY(pane);
    // The pane starts hidden even though the window is shown.
    QVERIFY(!pane->isVisible()); // the window is the classic one until the operator asks
    const int narrow = window.width();
    child<QToolButton>(window, "ShowConversation")->click();
    QVERIFY(pane->isVisible());
    // Opening the pane widens the window by at least the pane's minimum width; closing it later
    // restores the exact narrow width.
    QVERIFY(window.width() >= narrow + ConversationPane::MinimumWidth);

    // Of these three inputs only two lines appear: the groupchat message from the master's own
    // nick is not added, while its own post is.
    master.dialect()->handleChunk("<iq><msg type='groupchat' from='ann' room='lobby'>Paris "
                                  "&amp; Rome</msg></iq>");
    master.dialect()->handleChunk("<iq><msg type='groupchat' from='Vexa' room='lobby'>echo</msg>"
                                  "</iq>");
    master.link().post("[c35 THE GAME WILL NOW START");
    QCOMPARE(pane->lines().size(), 2);
    // Incoming lines start with a time stamp, then three spaces, the sender and the decoded text;
    // the master's own posts carry " » " before the nick.
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d   ann: Paris & Rome$")
                .match(pane->lines().at(0))
                .hasMatch());
    QVERIFY(pane->lines().at(1).endsWith(" » Vexa: [c35 THE GAME WILL NOW START"));
    // Posting Cap + 50 more lines keeps only the newest Cap, so the last line is number Cap + 49.
    for (int i = 0; i < ConversationPane::Cap + 50; ++i)
        master.link().post(QString::number(i));
    QCOMPARE(pane->lines().size(), ConversationPane::Cap);
    QVERIFY(pane->lines().last().endsWith(QString::number(ConversationPane::Cap + 49)));

    child<QToolButton>(window, "ShowConversation")->click();
    QVERIFY(!pane->isVisible());
    QCOMPARE(window.width(), narrow);
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
