/*
 * Tests how question files are loaded into QuestionBank and how QuestionPicker chooses and shows
 * the next question. A bank holds question lines each followed by an answer line. load reads a
 * category file from a directory and must cope with several line endings, blank and odd lines, and
 * Windows-1252 as well as UTF-8 text. GameMaster's load button must replace the bank on success
 * and keep the old bank when a file is missing. The picker turns two random draws into an index,
 * writes the question, its number and its answer into the panel, and updates StateVariables; it
 * leaves all of them untouched when it cannot ask.
 */
#include "app/GameMaster.h"
#include "game/QuestionBank.h"
#include "game/QuestionPicker.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Field = Panel::Field;

class BankTest : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void loadThroughWindow();
    void missingFileKeepsBank();
    void shippedFiles_data();
    void shippedFiles();
    void pickerFormula_data();
    void pickerFormula();
    void pickerFixedSeed();
    void pickerLeavesThingsAlone_data();
    void pickerLeavesThingsAlone();
};

void BankTest::load_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("answerLines");
    QTest::addColumn<int>("lines");
    const QStringList two{"Q1", "Q2"};
    const QStringList twoAnswers{"A: One.", "A: Two."};
    // The lines column counts every line load keeps, which can differ from twice the question
    // count.
    QTest::newRow("CR LF") << "crlf" << two << twoAnswers << 4;
    QTest::newRow("CR") << "cr" << two << twoAnswers << 4;
    QTest::newRow("LF, no final line end") << "lf" << two << twoAnswers << 4;
    // A blank line stops the questions, yet all five lines are still kept.
    QTest::newRow("empty line ends the bank")
        << "blank" << QStringList{"Q1"} << QStringList{"A: One."} << 5;
    // The last question has no answer line, so there is one answer fewer than questions.
    QTest::newRow("odd number of lines") << "odd" << two << QStringList{"A: One."} << 3;
    QTest::newRow("empty file") << "empty" << QStringList{} << QStringList{} << 0;
    QTest::newRow("Windows-1252") << "cp1252" << QStringList{QString::fromUtf8("Café or €?")}
                                  << QStringList{QString::fromUtf8("A: Crème brûlée.")} << 2;
    // A multi-byte sequence cut off at the end makes the file invalid UTF-8, so it is read as
    // Windows-1252.
    QTest::newRow("cut-off UTF-8 sequence at the end is Windows-1252")
        << "cutoff" << QStringList{"Is it coffee?"} << QStringList{QString::fromUtf8("A: Café")}
        << 2;
    QTest::newRow("UTF-8") << "utf8" << QStringList{QString::fromUtf8("Café or €?")}
                           << QStringList{QString::fromUtf8("A: Crème brûlée.")} << 2;
}

void BankTest::load()
{
    QFETCH(QString, file);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, answerLines);
    QFETCH(int, lines);
    QuestionBank bank;
    // load takes a directory and a category name and reports success in ok.
    QVERIFY(bank.load(VEXA_FIXTURES, file).ok);
    QCOMPARE(bank.questions(), questions);
    QCOMPARE(bank.answerLines(), answerLines);
    QCOMPARE(bank.lines().size(), lines);
}

void BankTest::loadThroughWindow()
{
    GameMaster::Options options;
    options.questionsDirectories = {VEXA_QUESTIONS};
    GameMaster master(options);
    QSignalSpy loaded(&master, &GameMaster::questionsLoaded);
    master.loadClicked(); // nothing selected: nothing happens
    QCOMPARE(loaded.count(), 0);
    // Category stays empty until a load succeeds, then shows the loaded category.
    QCOMPARE(master.panel().text(Field::Category), "");
    master.panel().setText(Field::SelectedCategory, "Food");
    master.loadClicked();
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(master.panel().text(Field::Category), "Food");
    const QStringList food = master.bank().questions();
    master.panel().setText(Field::SelectedCategory, "Arts");
    master.loadClicked(); // the second load replaces the first
    QCOMPARE(master.panel().text(Field::Category), "Arts");
    QVERIFY(!master.bank().questions().isEmpty());
    // The first Food question is gone after loading Arts, so the bank was replaced rather than
    // extended.
    QVERIFY(!master.bank().questions().contains(food.first()));
}

void BankTest::missingFileKeepsBank()
{
    QTemporaryDir dir;
    // Only Arts exists in the temporary directory, so loading Food has to fail.
    QVERIFY(QFile::copy(VEXA_QUESTIONS "/Arts.txt", dir.filePath("Arts.txt")));
    GameMaster::Options options;
    options.questionsDirectories = {dir.path()};
    GameMaster master(options);
    QSignalSpy failed(&master, &GameMaster::loadFailed);
    master.panel().setText(Field::SelectedCategory, "Arts");
    master.loadClicked();
    const QStringList arts = master.bank().questions();
    master.panel().setText(Field::SelectedCategory, "Food");
    master.loadClicked();
    QCOMPARE(failed.count(), 1);
    // The failure message names the full path that was tried, and the Notice field shows that same
    // text.
    QVERIFY(failed.first().first().toString().contains(dir.filePath("Food.txt")));
    QCOMPARE(master.panel().text(Field::Notice), failed.first().first().toString());
    // After the failed load, both the bank and the category caption still hold Arts.
    QCOMPARE(master.bank().questions(), arts);
    QCOMPARE(master.panel().text(Field::Category), "Arts");
}

void BankTest::shippedFiles_data()
{
    QTest::addColumn<QString>("category");
    // One row for each category the panel offers, so every shipped file is checked.
    for (const QString &category : Panel::categories())
        QTest::newRow(qPrintable(category)) << category;
}

void BankTest::shippedFiles()
{
    QFETCH(QString, category);
    QuestionBank bank;
    QVERIFY(bank.load(VEXA_QUESTIONS, category).ok);
    const auto n = bank.questions().size();
    QVERIFY2(n >= 41, "at least 41 questions");
    QCOMPARE(bank.answerLines().size(), n);
    // Trial division up to the square root: if no divisor is found, n is prime.
    for (qsizetype d = 2; d * d <= n; ++d)
        QVERIFY2(n % d != 0, "a prime number of questions keeps the picker's bias small");
    for (const QString &line : bank.answerLines()) {
        QVERIFY2(!QuestionBank::answerOf(line).isEmpty(), qPrintable(line));
        // answerOf strips the A: prefix and the final stop, and rebuilding the line from it must
        // give the line back.
        QCOMPARE(line, "A: " + QuestionBank::answerOf(line) + "."); // no "." inside an answer
    }
}

void BankTest::pickerFormula_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("index");
    QTest::newRow("zero draws") << 0.0 << 0.5 << 41 << 0;
    // 0.5 × 9999 and 0.5 × 999 truncate to 4999 and 499; their product, 2494501, mod 41 is 20.
    QTest::newRow("product mod n") << 0.5 << 0.5 << 41 << (4999 * 499) % 41;
    // The largest draws give 9998 and 998, the top of each range, and the product is still taken
    // mod n.
    QTest::newRow("largest product") << 0.99999 << 0.99999 << 43 << (9998 * 998) % 43;
    // With a single question, every product maps to index 0.
    QTest::newRow("bank of one") << 0.7 << 0.3 << 1 << 0;
}

void BankTest::pickerFormula()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(int, n);
    QFETCH(int, index);
    QCOMPARE(QuestionPicker::indexFor(r1, r2, n), index);
}

void BankTest::pickerFixedSeed()
{
    QuestionBank bank;
    bank.fill("Q0\nA: Zero.\nQ1\nA: One.\nQ2\nA: Two.\n");
    Panel panel;
    StateVariables state;
    // takeFirst hands the draws out in order, two for each newQ. 2494501 mod 3 gives 1 for the
    // first question, and 0.0 gives 0 for the second.
    QList<double> draws{0.5, 0.5, 0.0, 0.9};
    QuestionPicker picker(bank, panel, state, [&draws] { return draws.takeFirst(); });
    // Set beforehand so the test can see newQ clear it.
    state.answered = true;
    QVERIFY(picker.newQ());
    const int first = (4999 * 499) % 3;
    QCOMPARE(panel.text(Field::Qnumber), QString::number(first));
    QCOMPARE(panel.text(Field::Question), bank.questions().at(first));
    QCOMPARE(panel.text(Field::Answer), QuestionBank::answerOf(bank.answerLines().at(first)));
    QCOMPARE(state.answered, false);
    // questionNumber goes up by one for each question asked.
    QCOMPARE(state.questionNumber, 1);
    QVERIFY(picker.newQ());
    QCOMPARE(panel.text(Field::Qnumber), "0");
    // The answer shows without the A: prefix and the final stop.
    QCOMPARE(panel.text(Field::Answer), "Zero");
    QCOMPARE(state.questionNumber, 2);
}

void BankTest::pickerLeavesThingsAlone_data()
{
    QTest::addColumn<QString>("bankText");
    QTest::addColumn<bool>("locked");
    // A locked question blocks newQ even though this bank could be asked.
    QTest::newRow("locked") << "Q0\nA: Zero.\n" << true;
    QTest::newRow("empty bank") << "" << false;
    // This row and the three after it hold no answer newQ could show: a missing answer line, an
    // empty answer, a missing prefix and a missing stop.
    QTest::newRow("no answer line") << "Q0\n" << false;
    QTest::newRow("nothing between markers") << "Q0\nA: .\n" << false;
    QTest::newRow("no A:") << "Q0\nZero.\n" << false;
    QTest::newRow("no stop") << "Q0\nA: Zero\n" << false;
}

void BankTest::pickerLeavesThingsAlone()
{
    QFETCH(QString, bankText);
    QFETCH(bool, locked);
    QuestionBank bank;
    bank.fill(bankText);
    Panel panel;
    panel.setText(Field::Question, "before");
    StateVariables state;
    state.questionLocked = locked;
    state.answered = true;
    state.questionNumber = 4;
    QuestionPicker picker(bank, panel, state, [] { return 0.25; });
    // A refused newQ returns false and changes neither the panel nor the state.
    QVERIFY(!picker.newQ());
    QCOMPARE(panel.text(Field::Question), "before");
    QCOMPARE(panel.text(Field::Qnumber), "");
    QCOMPARE(state.answered, true);
    QCOMPARE(state.questionNumber, 4);
    // only the locked row's bank holds a question that could be asked
    QCOMPARE(bank.hasAnswerableQuestion(), locked);
}

QTEST_GUILESS_MAIN(BankTest)
#include "tst_bank.moc"
