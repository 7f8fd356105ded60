# sound2: footsteps on old wooden boards, four unhurried steps.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

i=0
for step in 0:0.8 0.52:0.7 1.02:0.85 1.55:0.65; do
    at=${step%%:*} level=${step#*:}
    part "s$i" synth 0.16 sine 95 synth 0.16 brownnoise mix lowpass 700 \
        fade q 0.004 0.16 0.14 vol "$level" pad "$at"
    part "c$i" synth 0.03 pinknoise bandpass 2200 2q fade q 0 0.03 0.028 vol 0.25 pad "$at"
    i=$((i + 1))
done
sox -R -D -m "$tmp"/s?.wav "$tmp"/c?.wav "$out" pad 0 0.2 reverb 20 gain -n -3
