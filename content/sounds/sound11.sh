# sound11: three heavy knocks on a thick wooden door.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

i=0
for at in 0 0.3 0.6; do
    part "k$i" synth 0.22 sine 160 synth 0.22 brownnoise mix lowpass 900 \
        fade q 0.001 0.22 0.2 vol 0.9 pad "$at"
    part "t$i" synth 0.02 pinknoise bandpass 1500 1q fade q 0 0.02 0.019 vol 0.4 pad "$at"
    i=$((i + 1))
done
sox -R -D -m "$tmp"/k?.wav "$tmp"/t?.wav "$out" pad 0 0.3 reverb 30 gain -n -2
