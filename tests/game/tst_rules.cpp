/*
 * Table tests for the answer rules. AnswerHint::hint masks an answer's letters with underscores
 * and shows some of them. AnswerFolding::matches compares a typed line with an answer after
 * folding case, accents, compatibility forms, blanks and punctuation.
 */
#include "game/AnswerFolding.h"
#include "game/AnswerHint.h"

#include <QTest>

class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    void hints_data();
    void hints();
    void folding_data();
    void folding();
};

void RulesTest::hints_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("hint");
    // shown counts revealed letters: first the first letter of each word, then more from the left.
    // For Leonardo da Vinci, 2 shows L and d, and 4 adds V and then e.
    QTest::newRow("shape") << "Leonardo da Vinci" << 0 << "________ __ _____";
    QTest::newRow("first letters first") << "Leonardo da Vinci" << 2 << "L_______ d_ _____";
    QTest::newRow("then from the left") << "Leonardo da Vinci" << 4 << "Le______ d_ V____";
    // However large shown is, one letter stays hidden: Paris keeps its last letter masked and a
    // one-letter answer shows nothing.
    QTest::newRow("never the whole answer") << "Paris" << 99 << "Pari_";
    QTest::newRow("punctuation shown") << "Impression, Sunrise" << 0 << "__________, _______";
    QTest::newRow("digits are letters") << "1984" << 1 << "1___";
    QTest::newRow("one letter stays hidden") << "C" << 5 << "_";
    QTest::newRow("accented letters") << "Crème brûlée" << 3 << "Cr___ b_____";
    // A hyphen is kept, and the letter after it counts as a word's first letter.
    QTest::newRow("hyphen starts a word") << "Jean-Paul" << 2 << "J___-P___";
    QTest::newRow("no letters, no hint") << "?!" << 0 << "";
}

void RulesTest::hints()
{
    QFETCH(QString, answer);
    QFETCH(int, shown);
    QFETCH(QString, hint);
    QCOMPARE(AnswerHint::hint(answer, shown), hint);
}

void RulesTest::folding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("matches");
    // Matching ignores case, accents and outer blanks, collapses runs of inner blanks and drops
    // punctuation, but word breaks must still agree and a changed word fails.
    QTest::newRow("accents") << "cafe"
                             << "Café" << true;
    QTest::newRow("blanks around") << " Café "
                                   << "Café" << true;
    QTest::newRow("capitals with accents") << "CAFÉ"
                                           << "Café" << true;
    QTest::newRow("blanks inside collapse") << "leonardo   da  vinci"
                                            << "Leonardo da Vinci" << true;
    QTest::newRow("punctuation ignored") << "impression sunrise"
                                         << "Impression, Sunrise" << true;
    // The fi ligature folds to f and i, and ß matches SS.
    QTest::newRow("compatibility forms") << "ﬁsh"
                                         << "fish" << true;
    QTest::newRow("German sharp s") << "STRASSE"
                                    << "Straße" << true;
    QTest::newRow("a wrong word") << "cafes"
                                  << "Café" << false;
    QTest::newRow("a missing blank") << "leonardodavinci"
                                     << "Leonardo da Vinci" << false;
    // A line that folds to nothing never matches, even against an answer that also folds to
    // nothing.
    QTest::newRow("empty never matches") << ""
                                         << "" << false;
    QTest::newRow("only punctuation never matches") << "..."
                                                    << "!!!" << false;
    QTest::newRow("blanks never match") << "   "
                                        << "Paris" << false;
}

void RulesTest::folding()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(bool, matches);
    QCOMPARE(AnswerFolding::matches(typed, answer), matches);
}

QTEST_APPLESS_MAIN(RulesTest)
#include "tst_rules.moc"
