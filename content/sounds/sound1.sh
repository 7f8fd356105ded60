# sound1: a door of the old house opening or closing: a hinge that creaks, then a
# latch that falls and a dull knock of the frame.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

# The creak: a rough tone sliding up, shaken fast, thinned to the hinge's ring.
part creak synth 0.8 square 140-210 synth 0.8 sine amod 28 60 bandpass 1100 1.5q \
    fade q 0.05 0.8 0.2 vol 0.5
part latch synth 0.05 sine 1800 synth 0.05 whitenoise mix fade q 0 0.05 0.045 vol 0.35 pad 0.82
part thump synth 0.25 sine 70 synth 0.25 brownnoise mix lowpass 300 fade q 0.002 0.25 0.22 \
    vol 0.8 pad 0.8
sox -R -D -m "$tmp/creak.wav" "$tmp/latch.wav" "$tmp/thump.wav" "$out" pad 0 0.3 reverb 25 \
    gain -n -2
