# sound00: the soft click after a spoken line, a short high tick with a breath of noise.
set -eu
out=$1 tmp=$2
part() { name=$1; shift; sox -R -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"; }

part tone synth 0.04 sine 2400 fade q 0 0.04 0.036 vol 0.3
part air synth 0.012 pinknoise highpass 3000 fade q 0 0.012 0.01 vol 0.2
sox -R -D -m "$tmp/tone.wav" "$tmp/air.wav" "$out" gain -n -8
