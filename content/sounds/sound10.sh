# sound10: an item found, a bright rising chime.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

i=0
for note in C6:0 E6:0.09 G6:0.18 C7:0.27; do
    pitch=${note%%:*} at=${note#*:}
    part "n$i" synth 1.2 sine "$pitch" fade q 0.003 1.2 1.15 vol 0.35 pad "$at"
    part "h$i" synth 0.6 triangle "$pitch" fade q 0.002 0.6 0.58 vol 0.08 pitch 1200 pad "$at"
    i=$((i + 1))
done
sox -R -D -m "$tmp"/n?.wav "$tmp"/h?.wav "$out" pad 0 0.4 reverb 40 gain -n -3
