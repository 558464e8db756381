#!/bin/sh
# Records the replay corpus in tests/replays again, after a change to the game that is meant to
# change play (every recorded hash changes with it). Usage: record_corpus.sh <build dir> [name...]
# With names, records only those files of the list below (a file added to the corpus); without,
# every file. The files, their seeds, lengths and players are listed here; the pause test plays
# the first one. The play-* files were recorded by the ordinary player, the skilled-* files by the
# skilled one, whose long games take the monsters' speed-ups above 200, 400, 600 and 800 points.
set -e
build=${1:?usage: record_corpus.sh <build dir> [name...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../replays"
record="$build/tests/replay/spookwick_record"
cmake --build "$build" --target spookwick_record
[ $# -eq 0 ] && rm -f "$out"/*.replay
while read -r name seed minutes player; do
    if [ $# -gt 0 ]; then
        case " $* " in *" $name "*) ;; *) continue ;; esac
    fi
    "$record" --seed "$seed" --minutes "$minutes" $player "$out/$name.replay"
done <<LIST
play-01-08min 113 8
play-02-16min 12 16
play-03-16min 13 16
play-04-16min 14 16
play-05-16min 15 16
play-06-16min 16 16
play-07-16min 17 16
play-08-16min 18 16
skilled-01-20min 38 20 --skilled
skilled-02-20min 32 20 --skilled
LIST
"$record" --check "$out"/*.replay
