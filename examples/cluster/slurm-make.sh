#!/usr/bin/env bash
# One part of a QZ file per task of a Slurm job array; the last step joins
# the parts once every task has finished (slurm-submit.sh chains it).
# Usage: sbatch --array=1-PARTS slurm-make.sh POS SETUP NSCENE [qztool make options...]
# Part I is written as POS with ".part-I.qz" in place of its extension.
#SBATCH --job-name=qz-make
#SBATCH --cpus-per-task=4
#SBATCH --time=02:00:00
set -euo pipefail
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
qztool=${QZTOOL:-qztool}
pos=$1 setup=$2 scenes=$3
shift 3
parts=${SLURM_ARRAY_TASK_COUNT:?run this as a job array (sbatch --array=1-PARTS)}
i=${SLURM_ARRAY_TASK_ID:?run this as a job array (sbatch --array=1-PARTS)}
"$qztool" make "$pos" --setup "$setup" --scenes "$("$here/part-range" "$parts" "$i" "$scenes")" \
  --threads "${SLURM_CPUS_PER_TASK:-1}" -o "${pos%.*}.part-$i.qz" --quiet "$@"
