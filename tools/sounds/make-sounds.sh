#!/usr/bin/env bash
# Makes the app's two shell sounds with sox alone:
#   assets/Sources/BGM.ogg     a gentle 25.6 s loop in C major (pad, plucked arpeggio, bass,
#                              soft melody); note tails that run past the end are folded back
#                              onto the start, so the loop has no seam
#   assets/Sources/Effect.ogg  a short soft pop for button presses
#   assets/Sources/Yes.ogg     the quiz's right answer: a bright rising three-note chime
#   assets/Sources/Error.ogg   the quiz's wrong or missing answer: a soft falling "uh-oh"
# Same output bytes on every run (sox -R). Usage: tools/sounds/make-sounds.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

out=assets/Sources
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=44100     # pluck needs 44.1 kHz; the result is resampled to 22.05 kHz
beat=0.8       # 75 beats a minute
bar=3.2        # four beats
bars=8
loop=25.6      # bars * bar
float=(-e floating-point -b 32)

# I - vi - IV - V - I - iii - IV - V
pads=("C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4" "C4 E4 G4" "E3 G3 B3" "F3 A3 C4" "G3 B3 D4")
basses=(C3 A2 F2 G2 C3 E3 F2 G2)
arps=("C4 G4 C5 E5 G5 E5 C5 G4"
      "A3 E4 A4 C5 E5 C5 A4 E4"
      "F3 C4 F4 A4 C5 A4 F4 C4"
      "G3 D4 G4 B4 D5 B4 G4 D4"
      "C4 G4 C5 E5 G5 E5 C5 G4"
      "E3 B3 E4 G4 B4 G4 E4 B3"
      "F3 C4 F4 A4 C5 A4 F4 C4"
      "G3 D4 G4 B4 D5 B4 G4 D4")
# Melody per bar: note:beats pairs.
melody=("E5:2 G5:2" "A5:2 E5:2" "F5:2 A5:2" "G5:4" "E5:2 C5:2" "B4:2 G5:2" "A5:2 F5:2" "D5:2 B4:2")

mix=()
add() { mix+=(-v 1 "$1"); }

for ((i = 0; i < bars; i++)); do
  at=$(awk -v i="$i" -v b="$bar" 'BEGIN { printf "%.3f", i * b }')

  read -r -a chord <<<"${pads[$i]}"
  f="$tmp/pad$i.wav"
  sox -R -r $rate -c 3 -n -c 1 "${float[@]}" "$f" \
    synth 4.2 sine "${chord[0]}" sine "${chord[1]}" sine "${chord[2]}" remix - \
    fade h 0.8 4.2 1.6 lowpass 1500 vol 0.22 pad "$at" 0
  add "$f"

  read -r -a notes <<<"${arps[$i]}"
  synth=()
  for n in "${notes[@]}"; do synth+=(pluck "$n"); done
  f="$tmp/arp$i.wav"
  sox -R -r $rate -c 8 -n -c 1 "${float[@]}" "$f" \
    synth 2.4 "${synth[@]}" delay 0 0.4 0.8 1.2 1.6 2.0 2.4 2.8 remix - \
    lowpass 3500 vol 0.5 pad "$at" 0
  add "$f"

  f="$tmp/bass$i.wav"
  sox -R -r $rate -n "${float[@]}" "$f" \
    synth "$bar" triangle "${basses[$i]}" fade h 0.04 "$bar" 2.2 lowpass 700 vol 0.3 pad "$at" 0
  add "$f"

  offset=0
  j=0
  for item in ${melody[$i]}; do
    note=${item%%:*}
    beats=${item##*:}
    len=$(awk -v n="$beats" -v b="$beat" 'BEGIN { printf "%.3f", n * b + 0.6 }')
    start=$(awk -v a="$at" -v o="$offset" -v b="$beat" 'BEGIN { printf "%.3f", a + o * b }')
    f="$tmp/mel$i-$j.wav"
    sox -R -r $rate -c 2 -n -c 1 "${float[@]}" "$f" \
      synth "$len" sine "$note" triangle "$note" remix 1v0.8,2v0.2 \
      tremolo 5 8 fade h 0.12 "$len" 0.9 vol 0.18 pad "$start" 0
    add "$f"
    offset=$((offset + beats))
    j=$((j + 1))
  done
done

sox -R -m "${mix[@]}" "${float[@]}" "$tmp/full.wav" rate -v 22050
# Fold what sounds past the loop end onto its start.
sox -R "$tmp/full.wav" "$tmp/head.wav" trim 0 "$loop"
sox -R "$tmp/full.wav" "$tmp/tail.wav" trim "$loop"
sox -R -m -v 1 "$tmp/head.wav" -v 1 "$tmp/tail.wav" "${float[@]}" "$tmp/loop.wav"
sox -R "$tmp/loop.wav" -r 22050 -c 1 -C 0 "$out/BGM.ogg" norm -4

# A soft pop: a short falling tone with a quick decay, well under 0.2 s.
sox -R -r $rate -n "${float[@]}" "$tmp/effect.wav" \
  synth 0.09 sine 1100-450 fade q 0.003 0.09 0.08 lowpass 3000 rate -v 22050
sox -R "$tmp/effect.wav" -r 22050 -c 1 -C 0 "$out/Effect.ogg" norm -6

# Right: C6, E6, G6 one after another, each a bell-like sine with a quick attack and a ringing
# tail, the last one held a little longer.
chime=()
for note in "C6:0:0.35" "E6:0.11:0.35" "G6:0.22:0.5"; do
  IFS=: read -r pitch at len <<<"$note"
  f="$tmp/yes-$pitch.wav"
  sox -R -r $rate -c 2 -n -c 1 "${float[@]}" "$f" \
    synth "$len" sine "$pitch" sine "$pitch" remix 1v0.8,2v0.2 \
    fade q 0.005 "$len" 0.3 vol 0.3 pad "$at" 0
  chime+=(-v 1 "$f")
done
sox -R -m "${chime[@]}" "${float[@]}" "$tmp/yes.wav" rate -v 22050
sox -R "$tmp/yes.wav" -r 22050 -c 1 -C 0 "$out/Yes.ogg" norm -4

# Wrong: two soft low notes stepping down (G4 then D4), rounded triangles, no buzz.
sox -R -r $rate -n "${float[@]}" "$tmp/uh.wav" \
  synth 0.16 triangle G4 fade h 0.01 0.16 0.06 lowpass 1800 vol 0.6
sox -R -r $rate -n "${float[@]}" "$tmp/oh.wav" \
  synth 0.3 triangle D4 fade h 0.01 0.3 0.2 lowpass 1500 vol 0.6 pad 0.2 0
sox -R -m -v 1 "$tmp/uh.wav" -v 1 "$tmp/oh.wav" "${float[@]}" "$tmp/error.wav" rate -v 22050
sox -R "$tmp/error.wav" -r 22050 -c 1 -C 0 "$out/Error.ogg" norm -5

for clip in BGM Effect Yes Error; do
  echo "sounds: $out/$clip.ogg ($(soxi -D "$out/$clip.ogg") s)"
done
