-- Refuses entry to a room that already holds as many occupants as vexa_room_limits gives for
-- it, with the error a full room answers (XEP-0045: service-unavailable).
--   vexa_room_limits = { ["small@conference.localhost"] = 1 }
local st = require "util.stanza";
local limits = module:get_option("vexa_room_limits", {});

module:hook("muc-occupant-pre-join", function(event)
	local limit = limits[event.room.jid];
	if not limit then return; end
	local count = 0;
	for _ in event.room:each_occupant() do count = count + 1; end
	if count >= limit then
		event.origin.send(st.error_reply(event.stanza, "cancel", "service-unavailable", nil,
			event.room.jid));
		return true;
	end
end, -20);
