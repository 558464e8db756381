#!/bin/sh
# Records the replay corpus in tests/replays again, after a change to the game that is meant to
# change play (every recorded hash changes with it). Usage: record_corpus.sh <build dir>
# The files, their seeds and lengths are listed here; the pause test plays the first one.
set -e
build=${1:?usage: record_corpus.sh <build dir>}
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../replays"
record="$build/tests/replay/spookwick_record"
cmake --build "$build" --target spookwick_record
rm -f "$out"/*.replay
while read -r name seed minutes; do
    "$record" --seed "$seed" --minutes "$minutes" "$out/$name.replay"
done <<LIST
play-01-08min 113 8
play-02-16min 12 16
play-03-16min 13 16
play-04-16min 14 16
play-05-16min 15 16
play-06-16min 16 16
play-07-16min 17 16
play-08-16min 18 16
LIST
"$record" --check "$out"/*.replay
