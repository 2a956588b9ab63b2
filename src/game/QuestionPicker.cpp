/*
 * Combines two draws of the random function into a bank index. When that entry's answer can be cut
 * out, it writes the index, question and answer to the panel, clears answered and counts the
 * question.
 */
#include "QuestionPicker.h"

#include "QuestionBank.h"
#include "model/Panel.h"
#include "model/StateVariables.h"
#include "text/ListItem.h"

using Field = Panel::Field;

QuestionPicker::QuestionPicker(const QuestionBank &bank, Panel &panel, StateVariables &state,
                               std::function<double()> random)
    : m_bank(bank)
    , m_panel(panel)
    , m_state(state)
    , m_random(std::move(random))
{}

int QuestionPicker::indexFor(double r1, double r2, int n)
{
    // the product stays below 9999 × 999, well within an int
    return (static_cast<int>(r1 * 9999) * static_cast<int>(r2 * 999)) % n;
}

bool QuestionPicker::newQ()
{
    if (m_state.questionLocked)
        return false;
    const auto n = static_cast<int>(m_bank.questions().size());
    if (n == 0)
        return false;
    const double r1 = m_random();
    const double r2 = m_random();
    const int index = indexFor(r1, r2, n);
    const QString answer = QuestionBank::answerOf(ListItem(m_bank.answerLines(), index));
    if (answer.isEmpty())
        return false; // a question nobody could answer is never asked
    m_panel.setText(Field::Qnumber, QString::number(index));
    m_panel.setText(Field::Question, m_bank.questions().at(index));
    m_panel.setText(Field::Answer, answer);
    m_state.answered = false;
    ++m_state.questionNumber;
    return true;
}
