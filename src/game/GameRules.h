#pragma once

/// Rules beyond the classic game, each off unless the operator turns it on: with none, the
/// game is the classic one.
struct GameRules {
    bool hints = false;  // a repeated question shows more and more of its answer
    int revealAfter = 0; // after this many postings unanswered, the answer is told (0: never)
    int quietStop = 0;   // after this many told answers in a row, the game ends (0: never)
    bool lenientAnswers = false; // answers match with other accents, case, blanks, punctuation
};
