#!/bin/bash
# Splits the fortune cookie files of Debian's "fortunes" (English) or
# "fortunes-de" (German) package into a training text and a test text for
# klavo-ksr:
#
#   bench/fortunes-split.sh en|de|de-ascii OUTDIR [FORTUNE_FOLDER]
#
# writes OUTDIR/LANG-train.txt and OUTDIR/LANG-test.txt.  The files of the
# folder (default /usr/share/games/fortunes, or its de/ folder for German)
# are read in name order, without the .dat indexes, the .u8 links and the
# sub-folders.  Fortunes are separated by lines holding only "%"; every 10th
# fortune (the 10th, 20th, ...) goes to the test text, the others to the
# training text.  Each fortune becomes its sentences, one a line, in lower
# case; everything but letters, digits and apostrophes inside a word is
# taken out (so "don't" stays one word), and umlauts and ß stay as they are;
# de-ascii is the German split with them spelled out (ae, oe, ue, ss), for
# peers that only handle ASCII letters (bench/presage-ksr.sh).
set -euo pipefail

lang=${1:-}
out=${2:-}
if [[ "$lang" != en && "$lang" != de && "$lang" != de-ascii ]] || [[ -z "$out" ]]; then
    echo "usage: $0 en|de|de-ascii OUTDIR [FORTUNE_FOLDER]" >&2
    exit 2
fi
if [[ -n "${3:-}" ]]; then
    folder=$3
elif [[ "$lang" != en ]]; then
    folder=/usr/share/games/fortunes/de
else
    folder=/usr/share/games/fortunes
fi
if [[ ! -d "$folder" ]]; then
    echo "$0: no fortune folder $folder (apt-get install fortunes fortunes-de)" >&2
    exit 1
fi
mkdir -p "$out"

ascii=0
[[ "$lang" == de-ascii ]] && ascii=1
/usr/bin/python3 - "$folder" "$out/$lang-train.txt" "$out/$lang-test.txt" "$ascii" <<'EOF'
import os
import re
import sys

folder, train_path, test_path, ascii = sys.argv[1:5]

names = sorted(n for n in os.listdir(folder)
               if not n.endswith((".dat", ".u8"))
               and os.path.isfile(os.path.join(folder, n))
               and not os.path.islink(os.path.join(folder, n)))

fortunes = []
for name in names:
    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
        current = []
        for line in f:
            if line.rstrip("\r\n") == "%":
                fortunes.append(" ".join(current))
                current = []
            else:
                current.append(line.strip())
        if current:
            fortunes.append(" ".join(current))

sentence_end = re.compile(r"[.!?]+(?=\s|$)")
# Typographic apostrophes count as apostrophes.
apostrophes = str.maketrans({"\u2019": "'", "\u2018": "'", "`": "'"})


spelled_out = str.maketrans({"ä": "ae", "ö": "oe", "ü": "ue", "ß": "ss"})


def words_of(sentence):
    sentence = sentence.translate(apostrophes).lower()
    if ascii == "1":
        sentence = sentence.translate(spelled_out)
    # Letters, digits and apostrophes; anything else separates words.
    raw = re.split(r"[^\w']+|_", sentence)
    words = []
    for w in raw:
        w = w.strip("'")
        if w:
            words.append(w)
    return words


def sentences_of(fortune):
    lines = []
    for part in sentence_end.split(fortune):
        words = words_of(part)
        if words:
            lines.append(" ".join(words))
    return lines


with open(train_path, "w", encoding="utf-8") as train, open(test_path, "w", encoding="utf-8") as test:
    for i, fortune in enumerate(fortunes):
        target = test if i % 10 == 9 else train
        for s in sentences_of(fortune):
            target.write(s + "\n")
EOF
echo "$out/$lang-train.txt: $(wc -lw < "$out/$lang-train.txt") (lines, words)"
echo "$out/$lang-test.txt: $(wc -lw < "$out/$lang-test.txt") (lines, words)"
