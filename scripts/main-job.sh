#!/usr/bin/env bash
# Sets up, builds, and runs the main job: builds the example configuration's
# images and shows what will go into the device.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# sed reads to the end, so the texts command never dies of a closed pipe.
./build/bin/tessitor-cli texts | sed -n 1,10p
./build/bin/tessitor-cli check examples/Demo
./build/bin/tessitor-cli build examples/Demo --out build/demo-bin
./build/bin/tessitor-cli inspect --summary build/demo-bin/bank1.bin
./build/bin/tessitor-cli inspect --summary build/demo-bin/bank2.bin
