#pragma once

#include <functional>

class Panel;
class QuestionBank;
struct StateVariables;

/// Draws the next question at random from the bank and shows it with its answer.
class QuestionPicker
{
public:
    QuestionPicker(const QuestionBank &bank, Panel &panel, StateVariables &state,
                   std::function<double()> random);

    /// The NewQ click. True when a question was picked; false when it changed nothing (locked,
    /// empty bank, or the drawn question has no answer to cut out).
    bool newQ();

    /// The bank index that two draws give for a bank of n questions (n > 0).
    static int indexFor(double r1, double r2, int n);

private:
    const QuestionBank &m_bank;
    Panel &m_panel;
    StateVariables &m_state;
    std::function<double()> m_random;
};
