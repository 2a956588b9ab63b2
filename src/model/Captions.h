#pragma once

#include <QString>

class Panel;
struct StateVariables;

// What both links show the same way in the operator's panel.

namespace Captions {

/// The login's progress: the Status caption, the Login button's caption, and whether the button
/// can be pressed.
void loginProgress(Panel &panel, const QString &status, const QString &caption, bool enabled);
/// The program is out of the room: Join reads "Join", the room "Not Joined", the player table
/// empties and the message count starts afresh.
void roomLeft(Panel &panel, StateVariables &state);

} // namespace Captions
