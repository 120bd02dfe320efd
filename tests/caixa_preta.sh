# Sourced by the scripts that run the real game binary: reads "VESK CASE WORKDIR", starts from an
# empty work folder with a user folder "U" inside, and gives the failure exit.
set -u
VESK=$1
CASO=$2
W=$3
rm -rf "$W"
mkdir -p "$W/U"
U="$W/U"
falha() { echo "FALHOU: $*"; exit 1; }
