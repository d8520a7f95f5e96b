#!/bin/bash
# Keystroke savings of Presage on the texts of klavo-ksr, for comparison in
# the same run:
#
#   bench/presage-ksr.sh TRAIN TEST N [MAX_WORDS]
#
# Needs Debian's presage and libpresage-dev.  Builds Presage's trigram
# database from TRAIN with its text2ngram (lower case), configures Presage as
# it ships (/etc/presage.xml) with that database as its default model, a
# fresh user model that learns while the test is typed, and its recency
# predictor, and types TEST with bench/peers/presage_ksr.cpp.  Presage handles
# letters byte by byte: give it ASCII texts (fortunes-split.sh de-ascii).
set -euo pipefail

train=${1:-}
test=${2:-}
n=${3:-}
max=${4:-5000}
if [[ -z "$train" || -z "$test" || -z "$n" ]]; then
    echo "usage: $0 TRAIN TEST N [MAX_WORDS]" >&2
    exit 2
fi
for tool in text2ngram g++; do
    if ! command -v "$tool" > /dev/null; then
        echo "$0: $tool missing (apt-get install presage libpresage-dev g++)" >&2
        exit 1
    fi
done
[[ -f /etc/presage.xml && -f /usr/include/presage.h ]] || {
    echo "$0: Presage missing (apt-get install presage libpresage-dev)" >&2
    exit 1
}

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for order in 1 2 3; do
    text2ngram -n "$order" -l -f sqlite -o "$work/model.db" "$train" > /dev/null
done
predictors="DefaultSmoothedNgramPredictor UserSmoothedNgramPredictor DefaultRecencyPredictor"
sed -e "s|<PREDICTORS>.*</PREDICTORS>|<PREDICTORS>$predictors</PREDICTORS>|" \
    -e "s|/usr/share/presage/database_en.db|$work/model.db|" \
    -e "s|\${HOME}/.presage/lm.db|$work/user.db|" \
    /etc/presage.xml > "$work/presage.xml"
g++ -std=c++17 -O2 -o "$work/presage-ksr" "$here/peers/presage_ksr.cpp" -lpresage
"$work/presage-ksr" "$work/presage.xml" "$test" "$n" "$max"
