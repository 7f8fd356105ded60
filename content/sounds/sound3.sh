# sound3: an opening picture cutting in, a distant low drum swallowed by the fog.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

part drum synth 1.6 sine 58 fade q 0.004 1.6 1.5 vol 0.9
part skin synth 0.3 brownnoise lowpass 250 fade q 0.002 0.3 0.28 vol 0.6
part wind synth 1.8 pinknoise bandpass 500 0.8q fade q 0.4 1.8 1.2 vol 0.12
sox -R -D -m "$tmp/drum.wav" "$tmp/skin.wav" "$tmp/wind.wav" "$out" pad 0 0.6 \
    reverb 70 50 90 gain -n -3 fade q 0 2.4 0.5
