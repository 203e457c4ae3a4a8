#!/usr/bin/env bash
# Video decoding: the clip layer (bench/theora_bench: Theora decoding, colour
# conversion, the frame queue; one decoding thread) against ffmpeg decoding
# the same file and converting it to RGB24 on one thread, interleaved, with
# the median of the same-round ratios. Machines are shared: compare ratios
# from one run, never absolute figures across runs.
#
#   bash bench/run_video.sh BUILD_DIR [ROUNDS] [FILE.ogv ...]
#
# Without files it times the benchmark's own 1024 x 768 clip and the
# generated data's videos. Needs ffmpeg and ffprobe (Debian's ffmpeg).
set -euo pipefail
build=${1:?usage: run_video.sh BUILD_DIR [ROUNDS] [FILE.ogv ...]}
build=$(cd "$build" && pwd)
rounds=${2:-5}
shift $(( $# >= 2 ? 2 : 1 ))
ours=$build/bench/theora_bench
[ -x "$ours" ] || { echo "no $ours: build the benchmarks first (Release)" >&2; exit 1; }
for tool in ffmpeg ffprobe python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install ffmpeg)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  "$ours" --benchmark_filter=NONE --write-clip="$work/clip1024.ogv" >/dev/null 2>&1
  files=("$work/clip1024.ogv")
  for f in "$build"/bin/Resources/video/*.ogv; do [ -f "$f" ] && files+=("$f"); done
fi
loops=20
for r in $(seq 1 "$rounds"); do
  for f in "${files[@]}"; do
    n=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$f")
    if [ $(( r % 2 )) -eq 1 ]; then order="ours ffmpeg"; else order="ffmpeg ours"; fi
    for who in $order; do
      if [ "$who" = ours ]; then
        fps=$("$ours" --benchmark_filter=BM_PlayFile --benchmark_min_time=1 "$f" 2>/dev/null |
              sed -n 's/.*frames\/s=\([0-9.]*\)\(k\?\)\/s.*/\1 \2/p' | awk '{print ($2 == "k") ? $1 * 1000 : $1}')
      else
        t=$(ffmpeg -nostdin -benchmark -threads 1 -stream_loop $((loops - 1)) -i "$f" -threads 1 -an \
              -f rawvideo -pix_fmt rgb24 -y /dev/null 2>&1 | sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p')
        fps=$(awk -v n="$n" -v l="$loops" -v t="$t" 'BEGIN { print n * l / t }')
      fi
      echo "$r $who $f $fps"
    done
  done
done > "$work/raw.txt"
python3 - "$work/raw.txt" <<'PY'
import sys, statistics as st, collections
fps = collections.defaultdict(dict)
for line in open(sys.argv[1]):
    r, who, f, v = line.split()
    fps[(who, f)][int(r)] = float(v)
files = sorted({f for _, f in fps})
print("frames/s, median over rounds; ratio = median of same-round ours / ffmpeg (>= 1: ours faster)")
for f in files:
    a, b = fps[("ours", f)], fps[("ffmpeg", f)]
    ratios = [a[r] / b[r] for r in a if r in b and b[r] > 0]
    print("  %-60s ours %8.1f  ffmpeg %8.1f  ratio %.2f (%s)" % (f.split("/")[-1], st.median(a.values()),
          st.median(b.values()), st.median(ratios), ", ".join("%.2f" % x for x in ratios)))
PY
