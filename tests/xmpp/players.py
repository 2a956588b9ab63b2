#!/usr/bin/python3
"""Players of a Vexa game in a standard XMPP room, made with slixmpp: a real client that shares
no code with Vexa. They enter the room, type "/join" once a game and its category are
announced, answer the questions, and leave at the end; the first one prints every line the game
master posts.

    players.py --port P --ca CERT --room ROOM --master NICK --questions DIR \
               [--scenario game|occupy|kick] user:password ...

Printed on standard output, one a line: "ready" once every player is in the room, then
"line<TAB>text" for each of the game master's lines, "kicked" when the moderator has kicked it,
and "done" at the end. A player with the account "moderator" kicks the game master at its first
question (scenario kick).
"""

import argparse
import asyncio
import glob
import os
import sys

import slixmpp
from xml.etree import ElementTree as ET

DOMAIN = "localhost"
SERVICE = "conference.localhost"
MUC = "http://jabber.org/protocol/muc"


def answers_in(directory):
    """Each question line of the question files, with its answer."""
    answers = {}
    for path in glob.glob(os.path.join(directory, "*.txt")):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for question, answer_line in zip(lines[0::2], lines[1::2]):
            if "A: " in answer_line and "." in answer_line.split("A: ", 1)[1]:
                answers[question] = answer_line.split("A: ", 1)[1].split(".", 1)[0]
    return answers


def say(text):
    print(text, flush=True)


class Player(slixmpp.ClientXMPP):
    def __init__(self, game, index, user, password):
        super().__init__(f"{user}@{DOMAIN}/play", password)
        self.game, self.index, self.nick = game, index, user
        self.ca_certs = game.args.ca
        self.register_plugin("xep_0045")
        self.register_plugin("xep_0199")
        self.inside = False
        self.add_event_handler("session_start", self.on_start)
        self.add_event_handler("presence", self.on_presence)
        self.add_event_handler("groupchat_message", self.on_message)
        self.add_event_handler("failed_auth", lambda _: game.fail(f"{user}: login refused"))

    async def on_start(self, _):
        self.send_presence()
        self.enter()

    def enter(self):
        enter = self.make_presence(pto=f"{self.game.room}/{self.nick}")
        enter.append(ET.fromstring(f"<x xmlns='{MUC}'><history maxchars='0'/></x>"))
        enter.send()

    async def on_presence(self, presence):
        if self.inside or presence["from"].bare != self.game.room:
            return
        if presence["type"] == "error":
            # a room another entry just made stays closed until its maker configures it
            if presence["error"]["condition"] == "item-not-found":
                asyncio.get_event_loop().call_later(0.3, self.enter)
            else:
                self.game.fail(f"{self.nick}: {presence['error']['condition']}")
            return
        codes = presence["muc"]["status_codes"]
        if 110 not in codes:
            return
        self.inside = True
        if 201 in codes:  # a room this entry made: open it to the others as an instant room
            iq = self.make_iq_set(ito=self.game.room)
            iq.append(ET.fromstring(f"<query xmlns='{MUC}#owner'><x xmlns='jabber:x:data' "
                                    "type='submit'/></query>"))
            await iq.send()
        self.game.entered(self)

    def leave(self):
        self.make_presence(pto=f"{self.game.room}/{self.nick}", ptype="unavailable").send()

    def line(self, text):
        self.send_message(mto=self.game.room, mbody=text, mtype="groupchat")

    def on_message(self, message):
        if message["mucnick"] != self.game.args.master or message["delay"]["stamp"]:
            return
        self.game.heard(self, message["body"])


class Game:
    def __init__(self, args):
        self.args = args
        self.room = f"{args.room}@{SERVICE}"
        self.answers = answers_in(args.questions)
        self.players = []
        self.inside = 0
        self.finished = asyncio.get_event_loop().create_future()

    def fail(self, why):
        say(f"error\t{why}")
        if not self.finished.done():
            self.finished.set_result(1)

    def entered(self, player):
        self.inside += 1
        if self.inside == len(self.players):
            say("ready")

    def heard(self, player, text):
        if player.index == 0:
            say(f"line\t{text}")
        if text.startswith("CATEGORY IS") and player.nick != "moderator":
            player.line("/join")
        elif text.startswith("Q") and ": " in text:
            self.question(player, text)
        elif "TYPE /restart" in text:
            self.end(player)

    def question(self, player, text):
        number, question = text[1:].split(": ", 1)
        if player.nick == "moderator":
            asyncio.ensure_future(self.kick(player))
            return
        askers = [p for p in self.players if p.nick != "moderator"]
        # each question goes to the next player; the others try a wrong answer first
        if askers[(int(number) - 1) % len(askers)] is player:
            player.line(self.answers.get(question, "no idea"))
        else:
            player.line("certainly wrong")

    async def kick(self, moderator):
        await moderator.plugin["xep_0045"].set_role(self.room, self.args.master, "none")
        say("kicked")
        await asyncio.sleep(1)
        self.finished.set_result(0)

    def end(self, player):
        player.leave()
        if player.index == 0 and not self.finished.done():
            asyncio.get_event_loop().call_later(0.5, self.finished.set_result, 0)

    async def run(self):
        for index, account in enumerate(self.args.accounts):
            user, password = account.split(":", 1)
            player = Player(self, index, user, password)
            self.players.append(player)
            player.connect(("127.0.0.1", self.args.port))
        if self.args.scenario == "occupy":
            await asyncio.get_event_loop().run_in_executor(None, sys.stdin.read)
            self.finished.set_result(0)
        try:
            code = await asyncio.wait_for(self.finished, self.args.timeout)
        except asyncio.TimeoutError:
            say("error\ttimed out")
            code = 1
        for player in self.players:
            player.disconnect()
        await asyncio.sleep(0.2)
        say("done")
        return code


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--ca", required=True)
    parser.add_argument("--room", default="trivia")
    parser.add_argument("--master", default="Vexa")
    parser.add_argument("--questions", required=True)
    parser.add_argument("--scenario", default="game", choices=["game", "occupy", "kick"])
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("accounts", nargs="+")
    args = parser.parse_args()
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    sys.exit(loop.run_until_complete(Game(args).run()))


if __name__ == "__main__":
    main()
