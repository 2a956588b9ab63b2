#pragma once

#include <QString>
#include <QStringList>

/// The flags and counters that drive login, room and game, with their values at start. Shared by
/// reference between the chat and game handlers, which all run on the one event thread.
struct StateVariables {
    int loginState = 0;          // 1 once the resource is bound
    int roomState = 0;           // 1 after the room entry was asked for
    int secondsLeft = 60;        // the countdown shown as "Time Left"
    int sentCount = 0;           // group messages sent since the room was last left
    bool announcePending = true; // the next pass of the driver announces a new game
    bool gameRunning = false;    // questions are being asked
    bool answered = false;       // the current question has been answered
    bool questionLocked = false; // the picker does nothing while set
    int roundTally = 0;          // answered questions of the current game
    int questionNumber = 0;      // posted in front of each question
    QStringList sortBuffer;      // scores being ranked
    // working storage that the operator does not see
    QStringList sortedScores;
    QString highest = QStringLiteral("Text1");
    QString text1 = QStringLiteral("Text1"); // sender of the last group message
    QString text2 = QStringLiteral("Text2"); // its room
    QString text3 = QStringLiteral("Text3"); // its body
};
