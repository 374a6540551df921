#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Corvex Explorer.
# Only what is missing is installed; apt-get is the one package tool used.
set -euo pipefail

build_packages=(
  build-essential cmake ccache pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libhdf5-dev libbigwig-dev libeigen3-dev libsqlite3-dev libzip-dev libxgboost-dev zlib1g-dev libdeflate-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
)
# Independent reference implementations used only by fixture and golden-value scripts and benchmarks.
reference_packages=(
  python3-cooler python3-h5py python3-numpy python3-scipy python3-sklearn python3-pybigwig python3-matplotlib
)

# What `make models` needs to simulate maps and train the SV networks and loop classifiers.
training_packages=(python3-torch python3-xgboost "${reference_packages[@]}")

# The cohort workflow (workflow/Snakefile) and the `make test` run of it.
workflow_packages=(snakemake)

# The compiler and runtime of libFuzzer, for `make fuzz` only.
fuzzing_packages=(clang-14 libclang-rt-14-dev)

wanted=("${build_packages[@]}")
for option in "$@"; do
  case "$option" in
    --with-references) wanted+=("${reference_packages[@]}") ;;
    --with-training) wanted+=("${training_packages[@]}") ;;
    --with-workflow) wanted+=("${workflow_packages[@]}") ;;
    --with-fuzzing) wanted+=("${fuzzing_packages[@]}") ;;
    *) echo "Unknown option: $option (known: --with-references, --with-training, --with-workflow, --with-fuzzing)" >&2
       exit 2 ;;
  esac
done

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing missing packages: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
