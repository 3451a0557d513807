#!/usr/bin/env bash
# Whole-command cost against a bare parse: `tessitor-cli build` of the
# largest configuration the editors allow (with its checks and with
# --no-check) and `tessitor-cli check`, each from process start to exit,
# against `xmllint --noout` merely parsing the same three documents.
#   bench/compare_build_xmllint.sh [BUILD_DIR] [PAIRS]
# BUILD_DIR is a Release build with -DTESSITOR_BENCH=ON (default build-release).
#
# The figure is CPU time (user + system) of each process, which stays
# meaningful on a loaded machine where wall time does not. Each command is run
# in pairs with xmllint, the two alternating, and the ratio of each pair is
# taken; the median of those ratios is reported, with the peak memory
# (maximum resident set) of each command, measured apart by GNU time: a child
# of this script's Python would inherit the interpreter's own peak.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-release}
pairs=${2:-31}
if [ "$pairs" -lt 21 ]; then
  echo "at least 21 pairs are needed for a meaningful median" >&2
  exit 2
fi
cli="$build_dir/bin/tessitor-cli"
gen="$build_dir/bin/image_build_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" --generate "$work/cfg" 1024
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

python3 - "$cli" "$work" "$pairs" <<'PY'
import os, statistics, subprocess, sys

cli, work, pairs = sys.argv[1], sys.argv[2], int(sys.argv[3])
cfg = os.path.join(work, "cfg")
docs = [os.path.join(cfg, n) for n in ("ParGen.xml", "MQTT_Set_Topic.xml", "SNMP_Manager.xml")]
size = sum(os.path.getsize(d) for d in docs)
commands = {
    "build": [cli, "build", cfg, "--out", os.path.join(work, "bin")],
    "build --no-check": [cli, "build", "--no-check", cfg, "--out", os.path.join(work, "bin")],
    "check": [cli, "check", cfg],
}
lint = ["xmllint", "--noout"] + docs

def run(argv):
    """CPU seconds of one run; it must succeed."""
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(argv))
    return usage.ru_utime + usage.ru_stime

def peak_mb(argv):
    """The largest peak resident set of three runs, in MB."""
    peaks = []
    for _ in range(3):
        r = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True, check=True)
        peaks.append(int(r.stderr.strip().splitlines()[-1]))
    return max(peaks) / 1024

# Warm the file cache and the loader's.
for argv in list(commands.values()) + [lint]:
    run(argv)

print(f"documents: {size / 1e6:.2f} MB; 1024 publish + 1024 subscribe rows, "
      f"512 v3 requests, 4 certificates; {pairs} pairs each")
lint_cpu = []
for name, argv in commands.items():
    ratios, cpus = [], []
    for i in range(pairs):
        # Alternate which of the two goes first, so both see the same load.
        if i % 2 == 0:
            c = run(argv)
            l = run(lint)
        else:
            l = run(lint)
            c = run(argv)
        ratios.append(c / l)
        cpus.append(c)
        lint_cpu.append(l)
    print(f"tessitor-cli {name:<17} CPU {statistics.median(cpus) * 1e3:6.2f} ms, "
          f"ratio to xmllint {statistics.median(ratios):.2f} (median of {pairs} pairs), "
          f"peak memory {peak_mb(argv):.1f} MB")
print(f"xmllint --noout (parse only)   CPU {statistics.median(lint_cpu) * 1e3:6.2f} ms, "
      f"peak memory {peak_mb(lint):.1f} MB")
PY
