"""A player of one night, from the state lines alone.

It plays as a careful player would: it walks between the rooms through the hub, pours fuel into
the torches that burn low (and relights those a gust blew out), cranks the vent engine in short
pulls while the battery has a good margin, presses the scare button in a tunnel when the meter
climbs or eyes are about, digs the rock face whenever nothing more urgent calls, and once the
bomb is set it keeps away from the dig face until the blast. It knows nothing of the night's
record: what it needs (the pour rate, the time a strike takes, each torch's burn) it measures as
it plays.
"""

import math
import random

TUNNELS = ["tunnel1", "tunnel2", "tunnel3", "tunnel4"]

# How the bot plays; the night's own numbers it learns.
LOW_TORCH = 0.45        # a torch is topped up below this share of its capacity...
FULL_TORCH = 0.95       # ...to this share
LOW_AIR = 82.0          # air below this calls for the vent...
URGENT_AIR = 70.0       # ...and below this, urgently
CRANK_PULL = 0.6        # seconds of one pull on the engine's start button
START_RESERVE = 0.85    # share of the battery an engine start may take at worst, to begin with
PULL_COST = 3.5         # battery one pull uses beyond the start (lent back on the release)
SCARE_METER = 30.0      # meter (percent) at which a charged scare button is worth a trip...
URGENT_METER = 50.0     # ...and at which it is urgent
SCARE_REST = 10.0       # seconds between two presses of the scare button (it recharges)
REACTION = (0.25, 0.45)  # seconds a player takes to see what calls and reach a new control
DIG_MARGIN = 25.0       # seconds of clock kept in hand beyond the dig still to do
# Urgency: 3 a torch blown out, 2 a need that cannot wait, 1 one that can; the dig comes
# between the two, and the dig face is left only for what cannot wait.
DIG = 1.5


class NightOver(Exception):
    """The night ended while the bot was about something: what it was doing stops there."""


def room_index(room):
    return TUNNELS.index(room) if room in TUNNELS else -1


class NightResult:
    def __init__(self, night, seed):
        self.night = night
        self.seed = seed
        self.outcome = "none"       # escaped, bomb, bombNotSet, scared, or an error
        self.clock_at_bomb = None   # seconds left on the clock when the bomb was set
        self.stock_left = 0.0       # spare fuel left at the end
        self.lowest_air = 100.0
        self.highest_meter = 0.0
        self.dark_seconds = 0.0     # torch-seconds with a torch out
        self.overloads = 0
        self.end_screen = None      # the end screen shown, where the game tells it
        self.scares_at_end = []     # the scares under way when the night ended
        self.game_seconds = 0.0
        self.frames = 0

    @property
    def won(self):
        return self.outcome == "escaped"


class Player:
    def __init__(self, game, night, seed, log=None):
        self.game = game
        self.log = log
        self.result = NightResult(night, seed)
        self.state = game.send("wait 4")  # the intro plays out and the night starts
        self.battery = max(1.0, self.state.get("power", 100.0))
        self.reserve = START_RESERVE
        self.pour_rate = None           # fuel per second while the fuel can is held
        self.strike_time = 1.0          # seconds per strike on the rock, measured
        self.first_lives = max((b.get("lives", 0) for b in self.state.get("blocks", [])),
                               default=1)
        self.burn = [0.5] * 4           # fuel per second each torch burns, measured
        self.seen = [(self.now, t["fuel"]) for t in self.state["torches"]]
        self.last_scare = -100.0
        self.last_visit = [-100.0] * 4
        self.finishing = False
        self.hand = random.Random(seed)  # the player's own pace, the same for a seed each time
        self.last_press = None  # the control the finger is on, to go on pressing at once

    # ---- what the state says ----------------------------------------------------------------

    @property
    def now(self):
        return self.state["time"]

    @property
    def room(self):
        return self.state["room"]

    def ended(self):
        s = self.state
        if s.get("isEnd"):
            return True
        # Until the game tells the end of the night itself, the blast is the end.
        return "endReason" not in s and s.get("bombTime", 1) <= 0

    def send(self, *commands):
        before = self.state
        if self.log:
            self.log("    " + " | ".join(commands))
        self.state = self.game.send(*commands)
        self.observe(before)
        if self.ended() and not self.finishing:
            raise NightOver()
        return self.state

    def press(self, control, *commands):
        """Presses a control: a player's finger reaches a new one only after a reaction time
        (seeing what calls, then moving), while going on with the same one is at once."""
        if control != self.last_press:
            self.send(f"wait {self.hand.uniform(*REACTION):.2f}")
        self.last_press = control
        return self.send(*commands)

    def observe(self, before):
        s, r = self.state, self.result
        dt = max(0.0, self.now - before["time"])
        r.lowest_air = min(r.lowest_air, s["oxygen"])
        r.highest_meter = max(r.highest_meter, s["monsterMeter"])
        r.dark_seconds += dt * sum(1 for t in s["torches"] if not t["lit"])
        if s["isEngineOverloaded"] and not before["isEngineOverloaded"]:
            r.overloads += 1
            self.reserve = min(0.97, self.reserve + 0.03)  # the start took more than allowed
        if s.get("isBombSet") and r.clock_at_bomb is None:
            r.clock_at_bomb = s["bombTime"]
        self.battery = max(self.battery, s["power"])
        for i, torch in enumerate(s["torches"]):
            t0, f0 = self.seen[i]
            if self.now - t0 >= 2.0:
                if torch["lit"] and torch["fuel"] < f0:
                    rate = (f0 - torch["fuel"]) / (self.now - t0)
                    self.burn[i] = 0.7 * self.burn[i] + 0.3 * rate
                self.seen[i] = (self.now, torch["fuel"])

    def torch(self, i):
        return self.state["torches"][i]

    def charged(self):
        return self.now - self.last_scare >= SCARE_REST

    # ---- the plan: what calls most ----------------------------------------------------------

    def dig_seconds_left(self):
        s = self.state
        if s.get("isBombSet"):
            return 0.0
        target = s["targetBlocks"]
        to_break = 6 * math.ceil(target / 6) - s["brokenBlocks"]
        standing = [b for b in s["blocks"] if b["active"] and b.get("lives", 0) > 0]
        strikes = sum(b["lives"] for b in standing)
        strikes += max(0, to_break - len(standing)) * self.first_lives
        layers = max(0, math.ceil(to_break / 6) - 1)
        reach = sum(REACTION) / 2  # the finger moves on to each block in turn
        return strikes * self.strike_time + to_break * reach + layers * 1.5 + 4.0

    def kept_torches(self):
        """The torches the spare fuel can keep burning to the blast: the cheapest first."""
        left = max(1.0, self.state["bombTime"] + 2.0)
        stock = max(0.0, self.state["fuelStock"])
        need = sorted((max(0.0, self.burn[i] * left - self.torch(i)["fuel"]), i) for i in range(4))
        kept = set()
        for amount, i in need:
            if amount > stock and kept:
                break
            stock -= amount
            kept.add(i)
        return kept

    def blown_out(self, i):
        """Out with fuel in it: a gust blew it out (the last of a pour still easing into a
        burnt-out torch does not count)."""
        t = self.torch(i)
        return not t["lit"] and t["fuel"] > 1.0

    def torch_need(self, i):
        """How badly torch i wants the fuel can: 0 not at all, 1 soon, 2 now, 3 it is out."""
        t = self.torch(i)
        if self.state["fuelStock"] <= 0:
            return 0
        if self.blown_out(i):
            return 3  # a splash relights it
        if i not in self.kept_torches():
            return 0
        cap = t["capacity"]
        if t["fuel"] >= LOW_TORCH * cap or self.pour_target(i) - t["fuel"] < 5.0:
            return 0
        if not t["lit"] or t["fuel"] < 0.3 * cap:
            return 2
        return 1

    def air_need(self):
        """How badly the air wants the engine cranked, if the battery has two pulls in it (a
        walk to the vent for one is hardly worth it)."""
        s = self.state
        if s["isEngineOverloaded"] or s["power"] < self.pull_needs() + PULL_COST:
            return 0
        if s["oxygen"] < URGENT_AIR:
            return 2
        return 1 if s["oxygen"] < LOW_AIR else 0

    def pull_needs(self):
        """Battery a pull needs: the worst start drain seen so far, and the pull itself."""
        return self.reserve * self.battery + PULL_COST

    def scare_need(self):
        meter = self.state["monsterMeter"]
        if not self.charged():
            return 0
        if meter >= URGENT_METER:
            return 2
        if meter >= SCARE_METER or (self.state["eyes"] > 0 and meter >= 10.0):
            return 1
        return 0

    def choose(self):
        """The task that calls most, with how urgent it is."""
        s = self.state
        tasks = []
        if not s.get("isBombSet"):
            late = s["bombTime"] - self.dig_seconds_left() < DIG_MARGIN
            tasks.append((4 if late else DIG, "dig", None))
        for i in range(4):
            need = self.torch_need(i)
            if need:
                tasks.append((need + 0.1, "tunnel", i))
        need = self.air_need()
        if need:
            tasks.append((need + 0.2, "vent", None))  # thin air burns the torches faster
        need = self.scare_need()
        if need:
            tasks.append((need - 0.05, "tunnel", self.scare_tunnel()))
        tasks.append((0.0, "rest", None))
        return max(tasks, key=lambda task: task[0])

    def scare_tunnel(self):
        """Where to press the scare button: where we are, else the torch lowest in its fuel."""
        here = room_index(self.room)
        if here >= 0:
            return here
        return min(range(4), key=lambda i: (self.torch(i)["fuel"] / self.torch(i)["capacity"],
                                            self.last_visit[i]))

    # ---- moving ----------------------------------------------------------------------------

    def settle_time(self, room):
        """Seconds until a room's controls take presses after walking in (the dig face is
        farther as the dig goes deeper)."""
        if room == "dig" or self.room == "dig":
            return 0.8 + self.state["brokenBlocks"] / 6 * 0.25
        return 0.75

    def still_view(self):
        """Waits for the camera to come to rest: what it sees can be tapped where it stands."""
        for _ in range(30):
            if not self.state.get("cameraMoving"):
                return
            self.send("wait 0.1")

    def go(self, room):
        for _ in range(8):
            if self.room == room:
                return True
            if self.room != "tunnels":
                self.press("back", "back", f"wait {self.settle_time('tunnels'):.2f}")
                continue
            if room in TUNNELS:
                self.still_view()  # the tunnel mouths glide past the vent room's arrow
                self.press(room, f"tapobject {room_index(room) + 1}",
                           f"wait {self.settle_time(room):.2f}")
            elif room == "vent":
                self.press(room, "click ButtonVentRoom", f"wait {self.settle_time(room):.2f}")
            elif room == "dig":
                self.press(room, "click ButtonDigRoom", f"wait {self.settle_time(room):.2f}")
            if self.room == "tunnels":
                self.send("wait 0.3")  # a gesture or a walk still under way
        return self.room == room

    # ---- in the rooms ------------------------------------------------------------------------

    def in_tunnel(self, i):
        if not self.go(TUNNELS[i]):
            return
        self.last_visit[i] = self.now
        self.pour(i)
        stirring = self.state["monsterMeter"] >= 10.0 or self.state["eyes"] > 0
        if self.room == TUNNELS[i] and self.charged() and stirring:
            self.scare()

    def pour_target(self, i):
        """Fuel worth having in torch i: full, or what lasts it to the blast if that is less."""
        left = self.state["bombTime"] + 2.0
        return min(FULL_TORCH * self.torch(i)["capacity"], self.burn[i] * left + 5.0)

    def pour(self, i):
        t = self.torch(i)
        if self.state["fuelStock"] <= 0:
            return
        want = self.pour_target(i) if i in self.kept_torches() else 0.0
        if self.blown_out(i):
            want = max(want, t["fuel"] + 1.0)  # a splash relights it
        for _ in range(6):
            t = self.torch(i)
            missing = want - t["fuel"]
            if missing <= 0.5 or self.state["fuelStock"] <= 0:
                return
            seconds = min(3.0, max(0.2, missing / self.pour_rate if self.pour_rate else 0.5))
            before = t["fuel"] + self.burn[i] * seconds
            self.press("fuel", f"hold ButtonAddFuel {seconds:.2f}")
            if self.room != TUNNELS[i]:
                return
            poured = self.torch(i)["fuel"] - before
            if poured > 0:
                rate = poured / seconds
                self.pour_rate = rate if self.pour_rate is None else max(self.pour_rate, rate)

    def scare(self):
        self.last_scare = self.now
        # The gesture holds the player for a second.
        self.press("scare", "click ButtonScare", "wait 1.05")

    def in_vent(self):
        if not self.go("vent"):
            return
        while self.room == "vent":
            s = self.state
            if s["isEngineOverloaded"]:
                self.send("wait 0.5")
                continue
            if s["power"] < self.pull_needs() or s["oxygen"] > 96.0 or s["fanPower"] > 1.8:
                return
            # The start's drain is lent back on the frame after the release.
            self.press("engine", f"hold VentStartCollider {CRANK_PULL:.2f}", "frames 1")

    def at_face(self):
        if not self.go("dig"):
            return
        while self.room == "dig" and not self.state.get("isBombSet"):
            if self.choose()[1] != "dig":
                return
            standing = [(b["lives"], slot) for slot, b in enumerate(self.state["blocks"])
                        if b["active"] and b.get("lives", 0) > 0]
            if not standing:
                self.send("wait 1.2")  # the walk on to the next layer
                continue
            self.still_view()  # walking on to the face, or to the next layer
            lives, slot = min(standing)
            seconds = min(2.5, lives * self.strike_time + 0.1)
            before = self.state["blocks"][slot]
            self.press(slot, f"hold Block{slot} {seconds:.2f}")
            after = self.state["blocks"][slot]
            struck = (before["lives"] - after["lives"] if after["depth"] == before["depth"]
                      else before["lives"])
            if 0 < struck and struck == lives and after["depth"] == before["depth"] + 1:
                pass  # broke: the last strike's time is not known, keep the estimate
            elif struck > 0:
                self.strike_time = 0.7 * self.strike_time + 0.3 * (seconds / struck)

    def rest(self):
        if self.room != "tunnels":
            self.go("tunnels")
        else:
            self.send("wait 0.5")

    # ---- the night -----------------------------------------------------------------------------

    def play(self):
        try:
            self.play_until_the_end()
        except NightOver:
            pass
        self.result.scares_at_end = list(self.state.get("scares", []))
        self.finishing = True
        self.finish()
        return self.result

    def play_until_the_end(self):
        while not self.ended():
            urgent, task, where = self.choose()
            if self.log:
                place = "" if where is None else f" {where + 1}"
                self.log(f"t={self.now:6.1f} {self.room:8s} {task}{place} ({urgent:.1f})")
            started = self.now
            if task == "dig":
                self.at_face()
            elif task == "tunnel":
                self.in_tunnel(where)
            elif task == "vent":
                self.in_vent()
            else:
                self.rest()
            if self.state.get("isBombSet") and self.room == "dig":
                self.go("tunnels")  # clear of the blast
            if self.now == started:
                self.send("wait 0.25")  # nothing to do there after all

    def finish(self):
        """Record the verdict; after a won blast, walk out through the blown-open tunnel."""
        s, r = self.state, self.result
        if "endReason" in s:
            r.outcome = s["endReason"]
            if r.won:
                self.walk_out()
            for _ in range(120):
                if self.state.get("endScreen", "none") != "none":
                    break
                self.send("wait 0.5")
            r.end_screen = self.state.get("endScreen", "none")
        elif s.get("isEnd"):
            r.outcome = "scared"
        else:
            r.outcome = ("escaped" if s.get("isBombSet") and self.room != "dig" else
                         "bomb" if s.get("isBombSet") else "bombNotSet")
        r.stock_left = max(0.0, self.state["fuelStock"])
        r.game_seconds = self.state["time"]
        r.frames = self.state["frame"]

    def walk_out(self):
        # The per-frame input has stopped with the night, so the way back is the on-screen one.
        if self.room != "tunnels" and self.room != "dig":
            self.send("click ButtonTunnelsRoom", "wait 1")
        if self.room == "tunnels":
            self.send("click ButtonDigRoom", "wait 1")
