#pragma once

#include <QString>

class Panel;
struct StateVariables;

// What both links show the same way in the operator's panel.

namespace Captions {

/// A login under way: the Status caption reads status, the Login button "Wait" and is disabled.
void loggingIn(Panel &panel, const QString &status);
/// Logged in: "Connected", the button offers "Logout".
void loggedIn(Panel &panel, StateVariables &state);
/// Not logged in (any more): the Status caption reads status ("Not Connected", "Login Failed"),
/// the button offers "Login" again.
void loggedOut(Panel &panel, StateVariables &state, const QString &status);
/// The program is out of the room: Join reads "Join", the room "Not Joined", the player table
/// empties and the message count starts afresh.
void roomLeft(Panel &panel, StateVariables &state);

} // namespace Captions
