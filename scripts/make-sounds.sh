#!/usr/bin/env bash
# The helpers decay, fadeout and gate print effect arguments that are meant to split into words.
# shellcheck disable=SC2046
# Makes every sound effect and tune of the game from nothing but SoX synthesis (tones, noise,
# filters, envelopes, echo and reverb), into assets/sounds/<name>.ogg: mono, 22050 Hz.
#
# A tool for making the files once, not a build step: the files are committed. Run it again after
# changing a sound; SoX runs in repeatable mode and the random scatter below is seeded, so the
# same script gives the same files.
#
#   scripts/make-sounds.sh [OUTPUT_FOLDER]      (default: assets/sounds)
#   MAKE_SOUNDS_KEEP=1 scripts/make-sounds.sh   keeps the intermediate pieces to inspect
#
# Needs SoX with Ogg Vorbis (Debian: apt-get install sox libsox-fmt-ogg); without Vorbis it
# writes .wav files instead, which the game reads as well.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/assets/sounds}
SR=44100   # sounds are built at this rate (SoX's pluck needs it; less aliasing) ...
RATE=22050 # ... and written at this one
# Loudness, in dBFS: effects peak at -3 and music at -6, and neither is louder on average than
# its RMS cap, so the tunes sit under the effects.
EFFECT_PEAK=-3
EFFECT_RMS=-13
MUSIC_PEAK=-6
MUSIC_RMS=-20

command -v sox >/dev/null || {
  echo "make-sounds: SoX is missing (apt-get install sox libsox-fmt-ogg)" >&2
  exit 1
}
if sox -h 2>/dev/null | grep -A1 'AUDIO FILE FORMATS' | grep -qw vorbis; then
  EXT=ogg
else
  EXT=wav
  echo "make-sounds: this SoX cannot write Ogg Vorbis; writing .wav files" >&2
fi

WORK=$(mktemp -d)
if [[ -n ${MAKE_SOUNDS_KEEP:-} ]]; then
  echo "make-sounds: keeping the pieces in $WORK" >&2
else
  trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$OUT"
SEED=1207 # the scatter of crackles and debris is the same every run

# --- building blocks -----------------------------------------------------------------------------
# Every intermediate clip is a 32-bit WAV in $WORK named without its extension.

w() { echo "$WORK/$1.wav"; }

# run CLIP COMMAND...: runs SoX for CLIP; its warnings (clipping above all) are shown with the
# clip's name, and a failure stops the script.
run() {
  local clip=$1 err
  shift
  if ! err=$("$@" 2>&1 >/dev/null); then
    echo "make-sounds: $clip failed: $*" >&2
    echo "$err" >&2
    exit 1
  fi
  if [[ -n $err ]]; then echo "make-sounds: $clip: $err" >&2; fi
  return 0
}

# gen NAME EFFECTS...: a clip made from silence (synth, noise, ...).
gen() {
  local name=$1
  shift
  run "$name" sox -R -r $SR -c 1 -n -b 32 "$(w "$name")" "$@"
}

# fx IN OUT EFFECTS...
fx() {
  local in=$1 out=$2
  shift 2
  run "$out" sox -R "$(w "$in")" -b 32 "$(w "$out")" "$@"
}

# join OUT IN...: the clips one after another.
join() {
  local out=$1 files=()
  shift
  for f in "$@"; do files+=("$(w "$f")"); done
  run "$out" sox -R "${files[@]}" -b 32 "$(w "$out")"
}

# mix OUT VOLUME IN START ...: the clips on top of each other, each scaled and starting at START
# seconds.
mix() {
  local out=$1 args=() n=0
  shift
  while (($#)); do
    local vol=$1 in=$2 at=$3
    shift 3
    if [[ $at != 0 ]]; then
      fx "$in" "${out}_at$n" pad "$at"
      in=${out}_at$n
    fi
    # Half volume keeps the sum below full scale; every clip is normalised at the end.
    args+=(-v "$(awk -v v="$vol" 'BEGIN { print v / 2 }')" "$(w "$in")")
    n=$((n + 1))
  done
  run "$out" sox -R -m "${args[@]}" -b 32 "$(w "$out")"
}

# silence NAME LENGTH
silence() { gen "$1" trim 0 "$2"; }

# decay LENGTH DB [ATTACK_PERCENT]: effect arguments for an exponential fall of DB decibels over
# LENGTH seconds after a short rise, as an amplitude modulation by SoX's exp wave.
decay() {
  local len=$1 db=$2 attack=${3:-1}
  echo "synth $len exp amod $(awk -v l="$len" 'BEGIN { printf "%.6f", 1 / l }') 0 0 $attack $((db / 2))"
}

# fadeout SECONDS: effect arguments fading the end out (SoX's fade cannot always find the end
# after reverb, so it fades the reversed clip in).
fadeout() { echo "reverse fade t $1 reverse"; }

# rnd LOW HIGH: sets R to a seeded random decimal between the two. Bash's own $RANDOM is
# reseeded in every subshell, so the sequence is kept here, and rnd is never called in $(...).
rnd() {
  SEED=$(((SEED * 1103515245 + 12345) % 2147483648))
  R=$(awk -v r=$SEED -v lo="$1" -v hi="$2" 'BEGIN { printf "%.4f", lo + (hi - lo) * r / 2147483648 }')
}

# scatter OUT LENGTH MIN_GAP MAX_GAP MAKER: LENGTH seconds of short bursts, each made by
# `MAKER NAME INDEX FRACTION` (FRACTION: how far into the clip it falls, 0..1), with random gaps.
scatter() {
  local out=$1 len=$2 gmin=$3 gmax=$4 maker=$5 parts=() t=0 i=0
  while awk -v t="$t" -v l="$len" 'BEGIN { exit !(t < l) }'; do
    rnd "$gmin" "$gmax"
    local gap=$R
    silence "${out}_g$i" "$gap"
    "$maker" "${out}_b$i" "$i" "$(awk -v t="$t" -v l="$len" 'BEGIN { printf "%.3f", t / l }')"
    parts+=("${out}_g$i" "${out}_b$i")
    t=$(awk -v t="$t" -v g="$gap" -v b="$(soxi -D "$(w "${out}_b$i")")" 'BEGIN { print t + g + b }')
    i=$((i + 1))
  done
  join "$out" "${parts[@]}"
}

# loop_finish NAME LOOP_SAMPLES EFFECTS...: NAME_loop, the seamless loop of clip NAME
# (LOOP_SAMPLES long) with EFFECTS, at the output rate. Three rounds get the effects and the middle
# one is kept, so the end flows into the start with its own echoes.
loop_finish() {
  local name=$1 samples=$2
  shift 2
  join "${name}_x3" "$name" "$name" "$name"
  fx "${name}_x3" "${name}_wet" "$@" rate $RATE
  local n=$((samples * RATE / SR))
  run "$name" sox -R "$(w "${name}_wet")" -b 32 "$(w "${name}_loop")" trim "${n}s" "${n}s"
}

# levels FILE: its peak and RMS level in dBFS.
levels() {
  sox "$1" -n stat 2>&1 | awk '
    /Maximum amplitude/ { hi = $3 } /Minimum amplitude/ { lo = -$3 } /RMS +amplitude/ { rms = $3 }
    END { p = hi > lo ? hi : lo; printf "%.3f %.3f", 20 * log(p) / log(10), 20 * log(rms) / log(10) }'
}

# finish NAME KIND [CLIP]: writes clip CLIP (default: NAME) to the output folder as NAME, 22050 Hz
# mono. KIND is effect or music. Each is as loud as its kind allows: up to the kind's peak, unless
# that would make it louder on average (RMS) than the kind's cap; a long tone peaks lower than a
# bang. Levels are measured on the encoded file and the gain set again until they hold, since the
# codec shifts peaks a little.
finish() {
  local name=$1 kind=$2 clip=${3:-$1} peak rms quality opts=()
  case $kind in
    effect) peak=$EFFECT_PEAK rms=$EFFECT_RMS quality=3 ;;
    music) peak=$MUSIC_PEAK rms=$MUSIC_RMS quality=2 ;;
  esac
  if [[ $EXT == ogg ]]; then opts=(-C "$quality"); fi
  local file=$OUT/$name.$EXT gain=0
  for _ in 1 2 3 4 5; do
    run "$name" sox -R "$(w "$clip")" -r $RATE -c 1 "${opts[@]}" "$file" gain "$gain"
    local now
    now=$(levels "$file")
    local step
    step=$(awk -v m="$now" -v p="$peak" -v r="$rms" 'BEGIN {
      split(m, l, " "); a = p - l[1]; b = r - l[2]; printf "%.3f", a < b ? a : b }')
    if awk -v s="$step" 'BEGIN { exit !(s > -0.1 && s < 0.1) }'; then break; fi
    gain=$(awk -v g="$gain" -v s="$step" 'BEGIN { printf "%.3f", g + s }')
  done
  # SDL_mixer 2.6 drops the last 512 samples of an Ogg clip whose length is a whole number of
  # 512-sample blocks when it converts it to the device's rate: a loop would stumble.
  local samples
  samples=$(soxi -s "$file")
  if ((samples % 512 == 0)); then
    echo "make-sounds: $name is $samples samples, a whole number of 512-sample blocks; change its length" >&2
    exit 1
  fi
  read -r peak rms <<<"$(levels "$file")"
  printf '  %-18s %7.3f s  peak %6.2f dB  RMS %6.2f dB\n' "$name" "$(soxi -D "$file")" "$peak" "$rms"
}

# --- explosions ----------------------------------------------------------------------------------
# A low sine thump falling in pitch (overdriven so small speakers hear its harmonics), a rumble of
# filtered noise and a crack, in three different mixes.

make_explosions() {
  # explosion0: the plain bomb, round and full.
  gen e0_boom synth 1.2 sine 115/38 $(decay 1.2 45 1) overdrive 14 gain -6 lowpass 1800
  gen e0_rumble synth 1.6 brownnoise gain -6 lowpass 800 $(decay 1.6 50 2)
  gen e0_crack synth 0.09 whitenoise gain -6 lowpass 5000 $(decay 0.09 40 1)
  mix e0_dry 0.55 e0_boom 0 0.6 e0_rumble 0 0.35 e0_crack 0
  fx e0_dry explosion0 reverb 35 50 60 100 0 -4 $(fadeout 0.15)
  finish explosion0 effect

  # explosion1: deeper, two thumps and a long rumble.
  gen e1_boom synth 1.5 sine 90/30 $(decay 1.5 45 1) overdrive 12 gain -6 lowpass 1400
  gen e1_thump synth 0.9 sine 72/32 $(decay 0.9 40 1) overdrive 10 gain -6 lowpass 1200
  gen e1_rumble synth 2.0 brownnoise gain -6 lowpass 450 $(decay 2.0 50 3) tremolo 7 30
  gen e1_crack synth 0.06 pinknoise gain -6 lowpass 2500 $(decay 0.06 40 1)
  mix e1_dry 0.5 e1_boom 0 0.4 e1_thump 0.14 0.7 e1_rumble 0 0.25 e1_crack 0
  fx e1_dry explosion1 reverb 45 60 80 100 0 -4 $(fadeout 0.2)
  finish explosion1 effect

  # explosion2: the charge: a sharp bright crack, shorter boom, gritty debris, and a slap back
  # off the buildings.
  gen e2_crack synth 0.14 whitenoise gain -6 highpass 1200 $(decay 0.14 45 0.5)
  gen e2_boom synth 0.9 sine 140/45 $(decay 0.9 45 1) overdrive 18 gain -6 lowpass 2200
  gen e2_grit synth 1.3 pinknoise gain -6 lowpass 2600 $(decay 1.3 50 2)
  mix e2_dry 0.5 e2_crack 0 0.5 e2_boom 0 0.45 e2_grit 0.01
  fx e2_dry explosion2 echo 0.8 0.6 110 0.3 reverb 25 50 50 100 0 -6 $(fadeout 0.15)
  finish explosion2 effect

  # special_explosion: the big one: two stacked booms, a long roll of rumble, echoes.
  gen sx_boom synth 2.4 sine 85/25 $(decay 2.4 45 1) overdrive 16 gain -6 lowpass 1500
  gen sx_boom2 synth 1.8 sine 62/22 $(decay 1.8 45 1) overdrive 12 gain -6 lowpass 1200
  gen sx_rumble synth 3.4 brownnoise gain -6 lowpass 500 $(decay 3.4 50 4) tremolo 5 35
  gen sx_mid synth 1.6 pinknoise gain -6 lowpass 1600 $(decay 1.6 45 2)
  gen sx_crack synth 0.12 whitenoise gain -6 lowpass 6000 $(decay 0.12 40 1)
  mix sx_dry 0.45 sx_boom 0 0.35 sx_boom2 0.28 0.6 sx_rumble 0 0.35 sx_mid 0.02 0.3 sx_crack 0
  fx sx_dry special_explosion echo 0.8 0.7 180 0.25 320 0.15 reverb 60 50 100 100 10 -3 \
    $(fadeout 0.4)
  finish special_explosion effect
}

# --- firework: a whistling launch, a bang, then a shower of crackles -----------------------------

crackle() { # NAME INDEX FRACTION
  local len vol tone
  rnd 0.004 0.014 && len=$R
  rnd 0.4 1 && vol=$(awk -v f="$3" -v r="$R" 'BEGIN { printf "%.3f", r * (1 - 0.7 * f) }')
  rnd 1500 4000 && tone=$R
  gen "$1" synth "$len" whitenoise gain -6 highpass "$tone" $(decay "$len" 30 2) vol "$vol"
}

make_firework() {
  gen fw_whistle synth 0.7 sine 1100/2700 fade h 0.08 0 0.06 vol 0.5
  gen fw_hiss synth 0.7 whitenoise gain -6 highpass 4000 fade t 0.1 0 0.05 vol 0.25
  gen fw_boom synth 0.7 sine 130/50 $(decay 0.7 45 1) overdrive 12 gain -6 lowpass 2000
  gen fw_bang synth 0.1 whitenoise gain -6 lowpass 7000 $(decay 0.1 40 1)
  scatter fw_sparks 1.5 0.004 0.05 crackle
  mix fw_dry 0.35 fw_whistle 0 0.35 fw_hiss 0 0.5 fw_boom 0.72 0.45 fw_bang 0.72 \
    0.5 fw_sparks 0.82
  fx fw_dry firework reverb 45 40 70 100 0 -4 $(fadeout 0.2)
  finish firework effect
}

# --- fuse: about two seconds of sizzle with the odd spark ----------------------------------------

spark() { # NAME INDEX FRACTION
  local len vol
  rnd 0.003 0.009 && len=$R
  rnd 0.3 0.8 && vol=$R
  gen "$1" synth "$len" whitenoise gain -6 highpass 2500 $(decay "$len" 30 2) vol "$vol"
}

make_fuse() {
  gen fu_hiss synth 2.0 whitenoise gain -6 highpass 2800 lowpass 8000 tremolo 19 35 tremolo 7 25
  gen fu_sputter synth 2.0 brownnoise gain -6 lowpass 500 tremolo 11 80
  scatter fu_sparks 1.95 0.02 0.16 spark
  mix fu_dry 0.45 fu_hiss 0 0.25 fu_sputter 0 0.5 fu_sparks 0
  fx fu_dry fuse trim 0 2.0 fade q 0.05 0 0.1
  finish fuse effect
}

# --- the charge's beep: one short high beep, then a rest so a restart or loop keeps time --------

make_c4_beep() {
  gen c4_sine synth 0.09 sine 2350
  gen c4_square synth 0.09 square 2350 gain -6 lowpass 4500
  mix c4_tone 0.6 c4_sine 0 0.25 c4_square 0
  fx c4_tone c4_beep fade h 0.004 0 0.012 pad 0 0.31
  finish c4_beep effect
}

# --- cash register -------------------------------------------------------------------------------

# A bell: partials in a bell's inharmonic ratios over FREQ, fading over LENGTH.
bell() { # NAME FREQ LENGTH
  local name=$1 f=$2 len=$3 parts=() i=0
  for ratio_vol in 1:0.5 2.0:0.25 2.76:0.18 4.07:0.1 5.4:0.06; do
    local ratio=${ratio_vol%%:*} vol=${ratio_vol##*:}
    gen "${name}_p$i" synth "$len" sine "$(awk -v f="$f" -v r="$ratio" 'BEGIN { print f * r }')" \
      $(decay "$len" $((50 + i * 6)) 0.3)
    parts+=("$vol" "${name}_p$i" 0)
    i=$((i + 1))
  done
  mix "$name" "${parts[@]}"
}

make_cash() {
  gen ca_clunk synth 0.06 sine 260/110 $(decay 0.06 40 1)
  gen ca_click synth 0.03 whitenoise gain -6 bandpass 1800 1o $(decay 0.03 40 1)
  gen ca_drawer synth 0.22 pinknoise gain -6 lowpass 1400 fade t 0.05 0 0.17
  bell ca_bell 1320 0.95
  fx ca_bell ca_ching tremolo 7 15
  mix ca_dry 0.5 ca_clunk 0 0.45 ca_click 0 0.2 ca_drawer 0.03 0.7 ca_ching 0.085
  fx ca_dry cash reverb 20 50 30 100 0 -8 $(fadeout 0.1)
  finish cash effect

  # cash_error: a low double buzz: no money.
  gen ce_saw synth 0.16 sawtooth 98
  gen ce_square synth 0.16 square 104
  mix ce_buzz 0.45 ce_saw 0 0.3 ce_square 0
  fx ce_buzz ce_buzz1 lowpass 1400 fade h 0.006 0 0.025
  silence ce_gap 0.06
  join cash_error ce_buzz1 ce_gap ce_buzz1
  finish cash_error effect
}

# --- police: siren and whistles ------------------------------------------------------------------

make_siren() {
  # A two-tone wail gliding between 660 Hz and 880 Hz, once a second. Every piece holds a whole
  # number of cycles, so the tone never jumps where the pieces meet, and the clip loops without a
  # seam (loop_finish).
  gen si_lo synth 0.3 square 660
  gen si_up synth 0.2 square 660:880
  gen si_hi synth 0.3 square 880
  gen si_down synth 0.2 square 880:660
  join si_round si_lo si_up si_hi si_down si_lo si_up si_hi si_down
  loop_finish si_round $((2 * SR)) gain -6 lowpass 2600 highpass 300 echo 0.8 0.5 90 0.3
  finish siren effect si_round_loop
}

# A pea whistle blast of LENGTH seconds: two close tones and breath, trilled by the pea.
whistle() { # NAME LENGTH
  local name=$1 len=$2
  gen "${name}_a" synth "$len" sine 2870
  gen "${name}_b" synth "$len" sine 3020
  gen "${name}_air" synth "$len" whitenoise gain -6 bandpass 2900 0.5o
  mix "${name}_mix" 0.5 "${name}_a" 0 0.25 "${name}_b" 0 0.2 "${name}_air" 0
  fx "${name}_mix" "$name" tremolo 27 65 fade h 0.02 0 0.04
}

make_police_shouts() {
  whistle ps_short 0.13
  whistle ps_long 0.75
  silence ps_gap 0.07
  join ps0_dry ps_short ps_gap ps_long
  fx ps0_dry police_shout0 reverb 20 50 40 100 0 -8
  finish police_shout0 effect

  whistle ps_mid 0.18
  join ps1_dry ps_mid ps_gap ps_mid ps_gap ps_long
  fx ps1_dry police_shout1 reverb 20 50 40 100 0 -8
  finish police_shout1 effect
}

# --- death: a comic pop and a springy boink ------------------------------------------------------

make_death() {
  gen de_pop synth 0.03 whitenoise gain -6 lowpass 2500 $(decay 0.03 40 1)
  gen de_pip synth 0.06 sine 900/300 $(decay 0.06 40 1)
  gen de_boink synth 0.36 sine 220/680 $(decay 0.36 35 3) tremolo 16 45
  mix death 0.5 de_pop 0 0.4 de_pip 0 0.6 de_boink 0.04
  finish death effect
}

# --- a building coming down: rumble and falling debris -------------------------------------------

debris() { # NAME INDEX FRACTION
  local len vol tone
  rnd 0.02 0.07 && len=$R
  rnd 0.4 1 && vol=$(awk -v f="$3" -v r="$R" 'BEGIN { printf "%.3f", r * (1 - 0.8 * f) }')
  rnd 700 3200 && tone=$R
  gen "$1" synth "$len" whitenoise gain -6 bandpass "$tone" 1o $(decay "$len" 35 3) vol "$vol"
}

make_building_crash() {
  gen bc_impact synth 1.2 sine 70/30 $(decay 1.2 45 1) overdrive 14 gain -6 lowpass 1200
  gen bc_rumble synth 2.6 brownnoise gain -6 lowpass 320 $(decay 2.6 45 6) tremolo 9 40
  gen bc_crunch synth 0.7 pinknoise gain -6 bandpass 500 1.5o $(decay 0.7 40 3)
  scatter bc_debris 2.0 0.01 0.12 debris
  mix bc_dry 0.45 bc_impact 0 0.7 bc_rumble 0 0.45 bc_crunch 0.05 0.4 bc_debris 0.1
  fx bc_dry building_crash reverb 40 50 70 100 0 -5 $(fadeout 0.3)
  finish building_crash effect
}

# --- interface -----------------------------------------------------------------------------------

make_interface() {
  gen bu_tone synth 0.05 sine 1500/700 $(decay 0.05 40 0.5)
  gen bu_tick synth 0.008 whitenoise gain -6 highpass 2500 $(decay 0.008 30 1)
  mix button_click 0.7 bu_tone 0 0.3 bu_tick 0
  finish button_click effect

  # coin: a quick bright two-note ting.
  gen co_1a synth 0.06 sine E6
  gen co_1b synth 0.06 triangle E7 vol 0.3
  mix co_1 0.7 co_1a 0 0.3 co_1b 0
  fx co_1 co_first fade h 0.002 0 0.01
  gen co_2a synth 0.4 sine A6 $(decay 0.4 40 1)
  gen co_2b synth 0.4 sine 3525 $(decay 0.4 50 1)
  mix co_second 0.7 co_2a 0 0.25 co_2b 0
  join co_dry co_first co_second
  fx co_dry coin echo 0.8 0.3 70 0.25
  finish coin effect

  # heart: a warm rising chime.
  local parts=() i=0
  for note in C5 E5 G5; do
    gen "he_$i" synth 0.09 sine "$note" synth 0.09 triangle mix "$note" fade h 0.004 0 0.03
    parts+=("he_$i")
    i=$((i + 1))
  done
  gen he_top synth 0.5 sine C6 $(decay 0.5 40 2) tremolo 6 20
  join he_dry "${parts[@]}" he_top
  fx he_dry heart echo 0.8 0.4 110 0.3 $(fadeout 0.05)
  finish heart effect

  # potion: bubbles rising, then a shimmer.
  parts=()
  for i in 0 1 2 3 4 5; do
    rnd 380 720
    local f=$R
    gen "po_b$i" synth 0.045 sine "$f/$(awk -v f="$f" 'BEGIN { print f * 2.2 }')" \
      $(decay 0.045 30 10)
    rnd 0.015 0.05
    silence "po_g$i" "$R"
    parts+=("po_b$i" "po_g$i")
  done
  join po_bubbles "${parts[@]}"
  gen po_s1 synth 0.6 sine E6 tremolo 11 50
  gen po_s2 synth 0.6 sine G#6 tremolo 13 50
  gen po_s3 synth 0.6 sine B6 tremolo 9 50
  mix po_shimmer 0.3 po_s1 0 0.3 po_s2 0.05 0.3 po_s3 0.1
  fx po_shimmer po_shimmer2 fade h 0.2 0 0.4
  mix po_dry 0.7 po_bubbles 0 0.45 po_shimmer2 0.3
  fx po_dry potion reverb 30 50 40 100 0 -6
  finish potion effect

  # bomb_panel: the bomb case slides open and latches.
  gen bp_slide synth 0.15 pinknoise gain -6 bandpass 1200 1o fade t 0.11 0 0.04
  gen bp_clack synth 0.07 sine 420/180 $(decay 0.07 40 1)
  gen bp_click synth 0.015 whitenoise gain -6 highpass 1500 $(decay 0.015 30 1)
  mix bomb_panel 0.4 bp_slide 0 0.5 bp_clack 0.14 0.35 bp_click 0.14 0.25 bp_click 0.23
  finish bomb_panel effect

  # countdown_tick: a wood block.
  gen ct_body synth 0.05 sine 1250 $(decay 0.05 45 0.5)
  gen ct_ring synth 0.03 sine 2650 $(decay 0.03 45 0.5)
  gen ct_knock synth 0.01 whitenoise gain -6 bandpass 2000 1o $(decay 0.01 30 1)
  mix countdown_tick 0.6 ct_body 0 0.2 ct_ring 0 0.3 ct_knock 0
  finish countdown_tick effect

  # alert: two quick rising alarm blips.
  gen al_blip synth 0.12 square 660:990 gain -6 lowpass 3500 fade h 0.005 0 0.02
  silence al_gap 0.05
  join alert al_blip al_gap al_blip
  finish alert effect

  # typewriter: one key of typed text.
  gen ty_key synth 0.012 whitenoise gain -6 bandpass 3000 1o $(decay 0.012 35 1)
  gen ty_thump synth 0.025 sine 180 $(decay 0.025 35 1)
  gen ty_tick synth 0.004 whitenoise gain -6 highpass 5000
  mix typewriter 0.5 ty_key 0 0.4 ty_thump 0 0.2 ty_tick 0
  finish typewriter effect

  # whoosh: band-limited noise swelling as its band sweeps up and back.
  gen wh_noise synth 0.45 pinknoise gain -6 bandpass 700 1.5o vol 0.5
  fx wh_noise whoosh bend 0,1400,0.2 0,-700,0.22 fade q 0.2 0 0.25
  finish whoosh effect

  # win: a short fanfare up to a ringing chord.
  parts=()
  i=0
  for note in G4 C5 E5 G5; do
    gen "wi_$i" synth 0.14 square "$note" gain -6 lowpass 3000 fade h 0.005 0.14 0.03
    parts+=("wi_$i")
    i=$((i + 1))
  done
  join wi_run "${parts[@]}"
  local chord=()
  for note in C5 E5 G5 C6; do
    gen "wi_c$note" synth 1.2 triangle "$note" $(decay 1.2 40 2)
    gen "wi_s$note" synth 1.2 square "$note" gain -6 lowpass 2500 $(decay 1.2 50 2)
    chord+=(0.18 "wi_c$note" 0 0.06 "wi_s$note" 0)
  done
  mix wi_chord "${chord[@]}"
  join wi_dry wi_run wi_chord
  fx wi_dry win reverb 40 50 60 100 0 -5 $(fadeout 0.2)
  finish win effect

  # lose: a falling line ending on a low wobbling note that sags.
  parts=()
  i=0
  for note in B4 G4 E4; do
    gen "lo_$i" synth 0.24 triangle "$note" synth 0.24 square mix "$note" gain -6 lowpass 1500 \
      fade h 0.01 0.24 0.06
    parts+=("lo_$i")
    i=$((i + 1))
  done
  gen lo_end synth 1.0 triangle D#4 synth 1.0 square mix D#4 gain -6 lowpass 1300 tremolo 5 35 \
    gain -6 bend 0.35,-150,0.6 fade h 0.01 0 0.45
  join lo_dry "${parts[@]}" lo_end
  fx lo_dry lose reverb 30 50 50 100 0 -6 $(fadeout 0.1)
  finish lose effect
}

# --- music ---------------------------------------------------------------------------------------
# A tune is lines of notes in sixteenths on a fixed grid of samples: a melody, a bass and noise
# percussion. Each line is built note by note to the exact sample and checked, and the mix loops
# without a seam (loop_finish).

# sequence OUT VOICE STEP TOKEN...: TOKEN is NOTE:SIXTEENTHS (scientific pitch, or r for a rest);
# VOICE makes one note: `VOICE NAME NOTE SAMPLES`.
sequence() {
  local out=$1 voice=$2 step=$3 parts=() i=0 total=0
  shift 3
  for tok in "$@"; do
    local note=${tok%:*} samples=$((${tok#*:} * step))
    if [[ $note == r ]]; then
      silence "${out}_$i" "${samples}s"
    else
      "$voice" "${out}_$i" "$note" "$samples"
    fi
    parts+=("${out}_$i")
    total=$((total + samples))
    i=$((i + 1))
  done
  join "$out" "${parts[@]}"
  local got
  got=$(soxi -s "$(w "$out")")
  if ((got != total)); then
    echo "make-sounds: $out has $got samples, not $total" >&2
    exit 1
  fi
}

# gate SAMPLES PERCENT: the note sounds for PERCENT of its length, then rests.
gate() {
  local on=$(($1 * $2 / 100))
  echo "fade h 0.004 ${on}s 0.025 pad 0 $(($1 - on))s"
}

lead() { gen "$1" synth "$3s" square "$2" 0 0 30 gain -6 lowpass 2500 lowpass 2500 vol 0.5 $(gate "$3" 85); }
bass() { gen "$1" synth "$3s" square "$2" gain -6 lowpass 800 vol 0.6 $(gate "$3" 60); }
pluck_lead() { gen "$1" synth "$3s" pluck "$2" 0 0 60 vol 0.8 fade 0 0 0.03; }
pluck_arp() { gen "$1" synth "$3s" pluck "$2" 0 0 30 vol 0.5 fade 0 0 0.02; }
soft_bass() { gen "$1" synth "$3s" triangle "$2" vol 0.8 $(gate "$3" 90); }

# Percussion hits: kick, snare, hat and a soft shaker; K and S are kick and snare with a hat.
make_drum_kit() {
  gen dk_kbody synth 0.22 sine 140/42 $(decay 0.22 40 2)
  gen dk_kclick synth 0.01 whitenoise gain -6 lowpass 3000 $(decay 0.01 30 1)
  mix dk_k 0.8 dk_kbody 0 0.2 dk_kclick 0
  gen dk_snoise synth 0.16 whitenoise gain -6 highpass 900 lowpass 7000 $(decay 0.16 45 1)
  gen dk_stone synth 0.08 triangle 185 $(decay 0.08 40 1)
  mix dk_s 0.55 dk_snoise 0 0.35 dk_stone 0
  gen dk_h synth 0.04 whitenoise gain -6 highpass 7000 $(decay 0.04 40 2) vol 0.35
  gen dk_m synth 0.06 whitenoise gain -6 bandpass 5000 1o $(decay 0.06 30 25) vol 0.6
  mix dk_K 1 dk_k 0 1 dk_h 0
  mix dk_S 1 dk_s 0 1 dk_h 0
}
# drum NAME HIT SAMPLES: the hit in a slot of SAMPLES, its tail faded off if it runs longer.
drum() {
  local len
  len=$(soxi -s "$(w "dk_$2")")
  if ((len > $3)); then
    fx "dk_$2" "$1" trim 0 "$3s" fade t 0 0 200s
  else
    fx "dk_$2" "$1" pad 0 "$(($3 - len))s"
  fi
}

make_music_level() {
  # About 138 beats a minute in A minor: bouncing octave bass, a busy melody, a driving beat.
  local step=4801 # samples per sixteenth (not 4800: see finish)
  local melody=(
    E5:2 r:1 E5:1 A5:2 G5:2 E5:2 r:2 C5:2 D5:2 # Am
    E5:3 r:1 D5:2 C5:2 B4:2 C5:2 A4:4          # Am
    A4:2 C5:2 F5:2 E5:2 F5:2 A5:2 G5:4         # F
    G5:2 F5:2 D5:2 B4:2 D5:4 r:4               # G
    E5:2 r:1 E5:1 A5:2 G5:2 E5:2 r:2 C6:2 B5:2 # Am
    A5:3 r:1 G5:2 E5:2 C5:2 D5:2 E5:4          # Am
    F5:2 E5:2 D5:2 C5:2 D5:2 E5:2 F5:2 A5:2    # F
    G#5:4 B5:2 G#5:2 E5:4 r:4                  # E
    D5:2 F5:2 A5:4 G5:2 F5:2 E5:2 D5:2         # Dm
    F5:4 E5:2 D5:2 C5:4 A4:4                   # Dm
    C5:2 E5:2 A5:4 B5:2 C6:2 B5:2 A5:2         # Am
    E5:8 r:4 E5:2 G5:2                         # Am
    A5:2 r:2 A5:2 G5:2 F5:2 E5:2 F5:2 G5:2     # F
    B5:2 r:2 B5:2 A5:2 G5:2 F5:2 D5:2 B4:2     # G
    G#4:2 B4:2 E5:2 G#5:2 B5:2 G#5:2 E5:2 D5:2 # E
    E5:2 r:2 B4:2 r:2 G#4:2 r:2 B4:2 D5:2      # E
  )
  local bass=()
  local -A low=([A]=A2 [F]=F2 [G]=G2 [E]=E2 [D]=D2) high=([A]=A3 [F]=F3 [G]=G3 [E]=E3 [D]=D3)
  local -A fifth=([A]=E3 [F]=C3 [G]=D3 [E]=B2 [D]=A2)
  for c in A A F G A A F E D D A A F G E E; do
    bass+=("${low[$c]}:2" "${high[$c]}:2" "${low[$c]}:2" "${high[$c]}:2")
    bass+=("${low[$c]}:2" "${high[$c]}:2" "${fifth[$c]}:2" "${high[$c]}:2")
  done
  local beat=(K:2 h:2 S:2 h:2 K:2 K:2 S:2 h:2) drums=()
  for _ in $(seq 1 15); do drums+=("${beat[@]}"); done
  drums+=(K:2 h:2 S:2 h:2 K:2 S:1 s:1 S:1 s:1 S:1 s:1) # a fill into the top
  sequence ml_melody lead $step "${melody[@]}"
  sequence ml_bass bass $step "${bass[@]}"
  sequence ml_drums drum $step "${drums[@]}"
  mix music_level 0.4 ml_melody 0 0.3 ml_bass 0 0.9 ml_drums 0
  loop_finish music_level $((256 * step)) reverb 22 50 40 100 0 -8
  finish music_level music music_level_loop
}

make_music_menu() {
  # About 92 beats a minute in C major: a plucked melody over a soft arpeggio, bass and shaker.
  local step=7201 # samples per sixteenth (not 7200: see finish)
  local melody=(
    E5:4 G5:4 C6:4 G5:4         # C
    A5:6 G5:2 E5:8              # Am
    F5:4 A5:4 C6:4 A5:4         # F
    G5:6 F5:2 D5:8              # G
    E5:4 G5:4 C6:4 D6:4         # C
    E6:6 D6:2 C6:4 A5:4         # Am
    A5:4 F5:4 G5:4 B5:4         # F G
    C6:12 r:4                   # C
  )
  local arp=() bass=()
  local -A tones=([C]="C4 E4 G4 E4" [Am]="A3 C4 E4 C4" [F]="F3 A3 C4 A3" [G]="G3 B3 D4 B3")
  local -A root=([C]=C3 [Am]=A2 [F]=F2 [G]=G2)
  for half in C C Am Am F F G G C C Am Am F G C C; do
    for n in ${tones[$half]}; do arp+=("$n:2"); done
    bass+=("${root[$half]}:8")
  done
  local drums=()
  for _ in $(seq 1 8); do drums+=(m:2 m:2 m:2 m:2 m:2 m:2 m:2 m:2); done
  sequence mm_melody pluck_lead $step "${melody[@]}"
  sequence mm_arp pluck_arp $step "${arp[@]}"
  sequence mm_bass soft_bass $step "${bass[@]}"
  sequence mm_shaker drum $step "${drums[@]}"
  mix music_menu 0.45 mm_melody 0 0.3 mm_arp 0 0.15 mm_bass 0 1 mm_shaker 0
  loop_finish music_menu $((128 * step)) lowpass 3500 reverb 45 60 70 100 0 -5
  finish music_menu music music_menu_loop
}

make_music_story() {
  # About 80 beats a minute in D minor: a slow plucked theme over held bass notes, a spy's night.
  local step=8269 # samples per sixteenth (not a multiple of 512 in total: see finish)
  local melody=(
    D5:4 F5:4 A5:6 G5:2          # Dm
    F5:4 E5:4 D5:8               # Dm
    C5:4 E5:4 G5:6 F5:2          # C
    E5:4 D5:4 C5:8               # C
    A#4:4 D5:4 F5:6 E5:2         # Bb
    D5:4 C5:4 A#4:8              # Bb
    A4:4 C#5:4 E5:4 G5:4         # A
    F5:4 E5:4 C#5:4 r:4          # A
  )
  local arp=() bass=()
  local -A tones=([Dm]="D4 F4 A4 F4" [C]="C4 E4 G4 E4" [Bb]="A#3 D4 F4 D4" [A]="A3 C#4 E4 C#4")
  local -A root=([Dm]=D2 [C]=C2 [Bb]=A#1 [A]=A1)
  for half in Dm Dm Dm Dm C C C C Bb Bb Bb Bb A A A A; do
    for n in ${tones[$half]}; do arp+=("$n:2"); done
    bass+=("${root[$half]}:8")
  done
  sequence ms_melody pluck_lead $step "${melody[@]}"
  sequence ms_arp pluck_arp $step "${arp[@]}"
  sequence ms_bass soft_bass $step "${bass[@]}"
  mix music_story 0.45 ms_melody 0 0.25 ms_arp 0 0.25 ms_bass 0
  loop_finish music_story $((128 * step)) lowpass 2800 reverb 60 60 80 100 0 -4
  finish music_story music music_story_loop
}

echo "make-sounds: writing $EXT files into $OUT"
make_explosions
make_firework
make_fuse
make_c4_beep
make_cash
make_siren
make_police_shouts
make_death
make_building_crash
make_interface
make_drum_kit
make_music_level
make_music_menu
make_music_story
echo "make-sounds: done ($(du -sh "$OUT" | cut -f1))"
