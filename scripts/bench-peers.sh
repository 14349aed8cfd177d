#!/usr/bin/env bash
# Installs the tools the benchmarks compare Tarnel with, when they are missing: aspell and
# hunspell with their American English dictionaries for the spelling benchmark. They are
# the benchmarks' peers, not dependencies of Tarnel. As root it runs apt-get; otherwise it
# prints the line to run and the benchmarks skip the missing peers.
set -uo pipefail
packages=(aspell aspell-en hunspell hunspell-en-us)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}"
else
  echo "The benchmark peers are missing. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
fi
