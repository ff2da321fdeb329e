#!/usr/bin/env bash
# Makes a QZ file on PARTS nodes: a job array of slurm-make.sh, then one
# job that connects the parts into POS with its extension replaced by ".qz".
# Usage: slurm-submit.sh PARTS POS SETUP NSCENE [qztool make options...]
set -euo pipefail
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
qztool=${QZTOOL:-qztool}
parts=$1 pos=$2
shift 1
array=$(sbatch --parsable --array=1-"$parts" "$here/slurm-make.sh" "$@")
inputs=()
for ((i = 1; i <= parts; i++)); do inputs+=("${pos%.*}.part-$i.qz"); done
sbatch --dependency=afterok:"$array" --job-name=qz-connect \
  --wrap="$(printf '%q ' "$qztool" connect --as-one-run "${inputs[@]}" -o "${pos%.*}.qz" --quiet)"
