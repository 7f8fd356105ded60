# sound4: the last opening picture: the heavy door slams shut behind the three, and a
# low chord hangs in the dark hall.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

part slam synth 0.5 sine 48 synth 0.5 brownnoise mix lowpass 400 fade q 0.002 0.5 0.46 vol 1.0
part crack synth 0.06 whitenoise lowpass 3000 fade q 0 0.06 0.055 vol 0.5
# A tritone on rough reeds, swelling and dying away.
part low synth 2.6 sawtooth A2 lowpass 900 tremolo 5 20 fade q 0.8 2.6 1.4 vol 0.18 pad 0.15
part mid synth 2.6 sawtooth D#3 lowpass 900 tremolo 5 20 fade q 0.8 2.6 1.4 vol 0.15 pad 0.15
part high synth 2.6 sawtooth A3 lowpass 900 tremolo 5 20 fade q 0.8 2.6 1.4 vol 0.12 pad 0.15
sox -R -D -m "$tmp/slam.wav" "$tmp/crack.wav" "$tmp/low.wav" "$tmp/mid.wav" "$tmp/high.wav" \
    "$out" pad 0 0.8 reverb 80 50 100 gain -n -2 fade q 0 3.5 0.6
