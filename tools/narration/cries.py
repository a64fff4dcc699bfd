"""Creature sounds for clip 5, built from sox's own generators and effects.

Each kind returns the sox effect chains of its layers (each rendered from silence and then
mixed) and the chain applied to the mix. Parameters: f = base frequency in Hz, L = length in
seconds, n = repeats, rate = pulse rate in Hz, cutoff = low-pass frequency in Hz.
Nobody knows how dinosaurs sounded; these are plausible, friendly stand-ins.
"""


def _g(x):
    return "%g" % x


def _fade(L, fade_in, fade_out):
    return ["fade", "t", _g(fade_in), _g(L), _g(fade_out)]


def roar(f=80, L=2.0):
    tail = max(L - 0.3, 0.1)
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,300,0.3", "0,-700,%s" % _g(tail),
         "tremolo", "19", "45", "overdrive", "14", "lowpass", "1100", "bass", "+6"],
        ["synth", _g(L), "brownnoise", "lowpass", "600", "tremolo", "19", "60"],
    ], _fade(L, 0.15, L * 0.4))


def growl(f=60, L=1.6):
    tail = max(L - 0.2, 0.1)
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,150,0.2", "0,-300,%s" % _g(tail),
         "tremolo", "28", "70", "overdrive", "10", "lowpass", "800"],
        ["synth", _g(L), "brownnoise", "lowpass", "500", "tremolo", "28", "80"],
    ], _fade(L, 0.1, L * 0.35))


def bellow(f=50, L=2.4):
    up = L * 0.35
    return ([
        ["synth", _g(L), "triangle", _g(f), "bend", "0,400,%s" % _g(up), "0,-550,%s" % _g(L - up),
         "tremolo", "5", "20", "lowpass", "600", "bass", "+4"],
        ["synth", _g(L), "sine", _g(2 * f), "bend", "0,400,%s" % _g(up),
         "0,-550,%s" % _g(L - up), "vol", "0.5"],
        ["synth", _g(L), "brownnoise", "lowpass", "300", "vol", "0.4"],
    ], _fade(L, 0.4, L * 0.45))


def grunt(f=70, L=0.5, n=2):
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,200,0.1", "0,-400,%s" % _g(L - 0.1),
         "tremolo", "30", "60", "overdrive", "8", "lowpass", "900",
         "fade", "t", "0.05", _g(L), _g(L * 0.5), "pad", "0", "0.25", "repeat", str(n - 1)],
        ["synth", _g(L), "brownnoise", "lowpass", "500",
         "fade", "t", "0.05", _g(L), _g(L * 0.5), "pad", "0", "0.25", "repeat", str(n - 1)],
    ], [])


def screech(f=800, L=1.0):
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,500,0.15", "0,-900,%s" % _g(L - 0.15),
         "overdrive", "12", "lowpass", "3500"],
        ["synth", _g(L), "whitenoise", "highpass", "2000", "tremolo", "40", "60", "vol", "0.5"],
    ], _fade(L, 0.03, L * 0.5))


def chirps(f=2600, L=0.22, n=3):
    return ([
        ["synth", _g(L), "sine", _g(f), "bend", "0,600,%s" % _g(L), "lowpass", "5000",
         "fade", "h", "0.03", _g(L), _g(L * 0.5), "pad", "0", "0.12", "repeat", str(n - 1)],
    ], [])


def trumpet(f=420, L=1.3):
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,600,0.25",
         "%s,-500,%s" % (_g(L * 0.45), _g(L * 0.35)), "overdrive", "25", "highpass", "250", "tremolo", "9", "15"],
        ["synth", _g(L), "whitenoise", "bandpass", "1500", "800h", "vol", "0.25"],
    ], _fade(L, 0.06, L * 0.3))


def howl(f=420, L=2.6):
    a, b, c = L * 0.27, L * 0.38, L * 0.35
    bends = ["0,500,%s" % _g(a), "0,100,%s" % _g(b), "0,-800,%s" % _g(c)]
    return ([
        ["synth", _g(L), "sine", _g(f), "bend"] + bends + ["tremolo", "5", "15"],
        ["synth", _g(L), "sine", _g(2 * f), "bend"] + bends + ["vol", "0.2"],
    ], _fade(L, 0.4, L * 0.35))


def whistle(f=6500, L=1.2):
    return ([
        ["synth", "0.45", "square", "28", "highpass", "3000", "vol", "0.5", "pad", "0",
         _g(L - 0.45)],
        ["synth", _g(L - 0.45), "sine", _g(f), "bend", "0,1000,0.25", "0,-1400,0.25",
         "0,800,%s" % _g(max(L - 0.95, 0.05)), "pad", "0.45", "0"],
    ], _fade(L, 0.02, 0.15))


def bleat(f=520, L=0.9):
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,200,%s" % _g(L * 0.25),
         "0,-300,%s" % _g(L * 0.75), "tremolo", "11", "70", "bandpass", "1100", "900h"],
    ], _fade(L, 0.05, L * 0.4))


def bray(f=340, L=1.4):
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,300,%s" % _g(L * 0.7),
         "0,-200,%s" % _g(L * 0.3), "tremolo", "7", "90", "bandpass", "900", "1000h"],
    ], _fade(L, 0.05, L * 0.3))


def hum(f=92, L=2.2):
    return ([
        ["synth", _g(L), "sine", _g(f), "tremolo", "3", "30"],
        ["synth", _g(L), "sine", _g(2 * f), "tremolo", "3", "30", "vol", "0.4"],
    ], _fade(L, 0.5, L * 0.4) + ["lowpass", "400"])


def chuff(L=0.2, n=3):
    return ([
        ["synth", _g(L), "pinknoise", "bandpass", "700", "500h", "fade", "q", "0.02", _g(L),
         _g(L * 0.75), "pad", "0", "0.15", "repeat", str(n - 1)],
    ], [])


def buzz(f=230, L=1.6):
    return ([
        ["synth", _g(L), "sawtooth", _g(f), "bend", "0,60,%s" % _g(L * 0.25),
         "0,-120,%s" % _g(L * 0.4), "0,60,%s" % _g(L * 0.35), "tremolo", "6", "30",
         "lowpass", "3000"],
    ], _fade(L, 0.3, L * 0.3))


def cicada(L=2.2):
    return ([
        ["synth", _g(L), "whitenoise", "bandpass", "4500", "1500h", "tremolo", "90", "80",
         "tremolo", "4", "50"],
    ], _fade(L, 0.2, L * 0.3))


def cricket(f=4400, L=1.6):
    return ([
        ["synth", _g(L), "sine", _g(f), "tremolo", "32", "100", "tremolo", "2.5", "100"],
    ], _fade(L, 0.02, 0.2))


def flutter(rate=12, L=1.0, cutoff=900):
    return ([
        ["synth", _g(L), "brownnoise", "lowpass", _g(cutoff), "tremolo", _g(rate), "90"],
    ], _fade(L, 0.1, L * 0.3))


def ticks(rate=7, L=1.0):
    return ([
        ["synth", _g(L), "square", _g(rate), "highpass", "2500", "vol", "0.6"],
    ], _fade(L, 0.05, 0.2))


def munch(rate=6, L=1.2):
    return ([
        ["synth", _g(L), "pinknoise", "highpass", "1500", "lowpass", "6000", "tremolo", _g(rate),
         "95"],
    ], _fade(L, 0.05, 0.2))


def twinkle(f=1760, L=1.2):
    """Fireflies are silent; their button gets a soft two-note glimmer instead."""
    def bell(freq, length):
        return ["synth", _g(length), "sine", _g(freq), "synth", _g(length), "sine", "amod",
                "6", "fade", "l", "0.005", _g(length), _g(length - 0.01)]
    return ([
        bell(f, L),
        bell(f * 1.5, L - 0.25) + ["pad", "0.25", "0"],
    ], [])


KINDS = {
    fn.__name__: fn
    for fn in (roar, growl, bellow, grunt, screech, chirps, trumpet, howl, whistle, bleat, bray,
               hum, chuff, buzz, cicada, cricket, flutter, ticks, munch, twinkle)
}


def layers(recipe):
    """(layer chains, mix chain) of a recipe like {"kind": "roar", "f": 75, "L": 2.4}."""
    params = {k: v for k, v in recipe.items() if k != "kind"}
    return KINDS[recipe["kind"]](**params)
