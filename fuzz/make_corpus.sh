#!/usr/bin/env bash
# Writes the fuzz targets' seed corpus (fuzz/corpus/) from a demo installation, with the
# data tool of a normal build: make_corpus.sh [BIN_DIR, default build/bin].
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
"$bin/bwdata" demo "$demo/demo" > /dev/null
out=fuzz/corpus
rm -rf "$out"
mkdir -p "$out"/{fuzz_record_decoders,fuzz_load_lines,fuzz_key_script,fuzz_settings,fuzz_data_directory}

# family, file (relative to the installation), record length, a data record of the demo
while read -r family file length record; do
  path="$demo/demo/$file"
  { printf '%s\n' "$family"; dd if="$path" bs="$length" skip=$((record - 1)) count=1 status=none; } \
    > "$out/fuzz_record_decoders/$family"
  "$bin/bwdata" dump "$family" "$path" > "$demo/lines"
  { printf '%s\n' "$family"; head -n 3 "$demo/lines"; } > "$out/fuzz_load_lines/$family"
done <<'FAMILIES'
client data/k7client.dta 710 2
client-key data/k7client.key 256 2
name-key data/k7name.key 256 2
fee data/k7fee.dta 74 3
exp data/k7exp.dta 65 3
fee-desc data/k7fdesc1.dta 58 2
exp-desc data/k7edesc1.dta 58 2
farch archive/k7farch.dta 77 2
carch archive/k7carch.dta 77 2
ledger data/k7ledger.dta 234 3
pymt data/k7pymt.dta 123 2
pymalc data/k7pymalc.dta 19 2
emplpr data/k7emplpr.dta 720 1
catpr data/k7catpr.dta 720 1
tprod data/k7tprod.dta 16 3
cprod data/k7cprod.dta 16 3
log data/k7log.dta 70 1
tcode data/k7tcode.dta 131 2
tcdesc data/k7tcdesc.dta 60 1
empl data/k7empl.dta 60 1
cat data/k7cat.dta 30 1
level data/k7level.dta 20 1
clrate data/k7clrate.dta 176 2
billto data/k7billto.dta 183 2
header bwheader.dta 62 2
trust-master trust/m9mstr.dta 231 1
trust-key trust/m9mstr.key 256 2
trust-tr trust/m9chkdep.dta 276 1
FAMILIES
{ printf 'tkpr\n'; "$bin/bwdata" dump tkpr "$demo/demo/bwtkpr.dta"; } > "$out/fuzz_load_lines/tkpr"

printf 'S{Enter}{Enter}N{Enter}{Ahead}{Esc}Y{Enter}' > "$out/fuzz_key_script/batch"
printf '104.001{Enter}{PgDn}{F3}{Bksp}{Ctrl-A}{{x}}{Wait}\n{CtrlLeft}\xc3\xa9{F10}' > "$out/fuzz_key_script/client"

cp demo/menu.toml "$out/fuzz_settings/menu.toml"
{ printf 'run_mode = 4\ntoday = "123126"\nclient_number_slot = 104001\n'; cat "$demo/demo/menu.toml"; } \
  > "$out/fuzz_settings/block.toml"

# Patches of the demo's data directory (see fuzz_data_directory.cpp): none; client record 2
# linked back to record 1 along the number chain; a link of 2.5 there; the number index cut
# to nothing.
: > "$out/fuzz_data_directory/demo"
printf '\x00\x0e\x05\x00\x08\x00\x00\x00\x00\x00\x00\x00\x81' > "$out/fuzz_data_directory/number-chain-loop"
printf '\x00\x0e\x05\x00\x08\x00\x00\x00\x00\x00\x00\x20\x82' > "$out/fuzz_data_directory/fractional-link"
printf '\x81\x00\x00\x00' > "$out/fuzz_data_directory/empty-number-index"
