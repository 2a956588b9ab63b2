/*
 * Leaves and re-enters the room by pressing the Join toggle twice.
 */
#include "RoomLink.h"

void RoomLink::leaveAndEnter()
{
    joinClicked();
    joinClicked();
}
