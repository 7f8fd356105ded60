# logo: the studio's jingle, four soft plucked notes rising like a firefly, in a hall.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

part n1 synth 2.4 pluck E5 fade q 0.005 2.4 2.2 vol 0.45
part n2 synth 2.4 pluck B5 fade q 0.005 2.4 2.2 vol 0.4 pad 0.18
part n3 synth 2.4 pluck E6 fade q 0.005 2.4 2.2 vol 0.38 pad 0.36
part n4 synth 2.4 pluck G#6 fade q 0.005 2.4 2.2 vol 0.36 pad 0.6
part glow synth 2.6 sine E4 synth 2.6 sine mix B4 fade q 0.6 2.6 1.6 vol 0.12
sox -R -D -m "$tmp"/n?.wav "$tmp/glow.wav" "$out" pad 0 0.8 reverb 60 50 80 gain -n -3 \
    fade q 0 3.4 0.8
