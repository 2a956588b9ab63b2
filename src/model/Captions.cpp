/*
 * Writes the operator panel's login and room captions and resets the shared state that goes with
 * them. Each login step goes through one helper, which sets the Status text, the Login caption and
 * the button's enabled flag together, so the three never disagree.
 */
#include "Captions.h"

#include "Panel.h"
#include "StateVariables.h"

namespace Captions {

namespace {

void loginProgress(Panel &panel, const QString &status, const QString &caption, bool enabled)
{
    panel.setText(Panel::Field::Status, status);
    panel.setText(Panel::Field::LoginCaption, caption);
    panel.setEnabled(Panel::Button::Login, enabled);
}

} // namespace

void loggingIn(Panel &panel, const QString &status)
{
    loginProgress(panel, status, QStringLiteral("Wait"), false);
}

void loggedIn(Panel &panel, StateVariables &state)
{
    loginProgress(panel, QStringLiteral("Connected"), QStringLiteral("Logout"), true);
    state.loginState = 1;
}

void loggedOut(Panel &panel, StateVariables &state, const QString &status)
{
    loginProgress(panel, status, QStringLiteral("Login"), true);
    state.loginState = 0;
}

void roomLeft(Panel &panel, StateVariables &state)
{
    panel.setText(Panel::Field::JoinCaption, QStringLiteral("Join"));
    panel.setText(Panel::Field::RoomStatus, QStringLiteral("Not Joined"));
    panel.setList(Panel::List::Participants, {});
    panel.setList(Panel::List::Scores, {});
    // Clearing the ranked scores and the message count along with the lists keeps the next room
    // entry from inheriting the old game.
    state.sortedScores.clear();
    state.sentCount = 0;
    state.roomState = 0;
}

} // namespace Captions
