#!/bin/sh
# Generates the benchmark business once (1,000,000 bookings over 25 years) and runs the
# benchmarks on it.
set -e
admin="$1"
bench="$2"
seite="$3"
berichte="$4"
verzeichnis="${KIVO_BENCH_DIR:-/tmp/kivo-bench/daten}"
if [ ! -e "$verzeichnis/daten/Bench/30000/daten.mdb" ]; then
    rm -rf "$verzeichnis"
    "$admin" datenverzeichnis "$verzeichnis"
    "$admin" bereich "$verzeichnis" Bench
    "$admin" betrieb "$verzeichnis" Bench 30000 Benchbetrieb Inhaber 01.01.2000
    "$admin" testdaten "$verzeichnis" Bench 30000 1000000
fi
# The batch commands log in as this administrator.
if [ "$(sqlite3 "$verzeichnis/daten/Bench/bereich.mdb" 'SELECT count(*) FROM Benutzer')" = 0 ]
then
    echo bench | "$admin" benutzer "$verzeichnis" Bench Bench BE admin
fi
KIVO_BENCH_DIR="$verzeichnis" "$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
# The open-item page up to its first drawn screen, off screen.
KIVO_BENCH_DIR="$verzeichnis" QT_QPA_PLATFORM=offscreen "$seite" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true

# The month's cash book and the busiest account's sheet over a year, to the PDF file.
KIVO_BENCH_DIR="$verzeichnis" "$berichte" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true

# The balance list of the whole business as a script gets it: the whole kivo-admin process,
# after one run that brings the file up to its structure, 11 times. Processor time (user and
# system) beside the wall time, which other work on the machine stretches.
salden() {
    echo bench | "$@" "$admin" salden "$verzeichnis" Bench 30000 Bench > /dev/null
}
salden
messung=$(mktemp)
for _ in 1 2 3 4 5 6 7 8 9 10 11; do
    salden /usr/bin/time -a -o "$messung" -f '%e %U %S %M'
done
median() { sort -n | awk '{ w[NR] = $1 } END { printf "%.2f", w[int((NR + 1) / 2)] }'; }
printf 'kivo-admin salden, ganzer Prozess: Median %s s (Prozessorzeit %s s), höchstens %s MB\n' \
    "$(awk '{ print $1 }' "$messung" | median)" "$(awk '{ print $2 + $3 }' "$messung" | median)" \
    "$(awk '$4 > m { m = $4 } END { printf "%.0f", m / 1024 }' "$messung")"
rm -f "$messung"

# Backup, restore and month closing of the whole business as a script runs them, each 5 times,
# on a copy of the data directory: the restore and the closing change it.
kopie="$verzeichnis-sicherung"
rm -rf "$kopie"
cp -a "$verzeichnis" "$kopie"
ablage=$(mktemp -d)
messen() {
    name="$1"
    shift
    messung=$(mktemp)
    for _ in 1 2 3 4 5; do
        [ -z "$vorher" ] || sh -c "$vorher"
        echo bench | /usr/bin/time -a -o "$messung" -f '%e %U %S %M' "$admin" "$@" > /dev/null
    done
    printf '%s, ganzer Prozess: Median %s s (Prozessorzeit %s s), höchstens %s MB\n' "$name" \
        "$(awk '{ print $1 }' "$messung" | median)" \
        "$(awk '{ print $2 + $3 }' "$messung" | median)" \
        "$(awk '$4 > m { m = $4 } END { printf "%.0f", m / 1024 }' "$messung")"
    rm -f "$messung"
}
vorher=""
# The reports of the bench binary as a script writes them, with the process's memory.
monat=$(date -d "$(date +%Y-%m-01) -1 month" +%m.%Y)
messen "kivo-admin druck bereich 1 $monat" druck "$verzeichnis" Bench 30000 Bench bereich 1 \
    "$monat" --pdf "$ablage/kasse.pdf"
bis=$(date -d "$(date +%Y-%m-01) -1 day" +%d.%m.%Y)
von=$(date -d "$(date +%Y-%m-01) -1 year" +%d.%m.%Y)
messen "kivo-admin druck kontoblatt 4400 $von $bis" druck "$verzeichnis" Bench 30000 Bench \
    kontoblatt 4400 "$von" "$bis" --pdf "$ablage/kontoblatt.pdf"
messen "kivo-admin sicherung" sicherung "$kopie" Bench Bench "$ablage/bench.dasi"
messen "kivo-admin ruecksicherung" ruecksicherung "$kopie" Bench Bench "$ablage/bench.dasi"
# The month before the current one, with every earlier month closed; each run closes it anew.
monat=$(date -d "$(date +%Y-%m-01) -1 month" +%m.%Y)
m=$(echo "$monat" | cut -d. -f1 | sed 's/^0//')
j=$(echo "$monat" | cut -d. -f2)
vormonat=$(date -d "$j-$m-01 -1 month" +%Y-%m)
datei="$kopie/daten/Bench/30000/daten.mdb"
sqlite3 "$datei" "DELETE FROM Abschluss; INSERT INTO Abschluss (Monat, Jahr) VALUES
    ($(echo "$vormonat" | cut -d- -f2 | sed 's/^0//'), $(echo "$vormonat" | cut -d- -f1))"
vorher="sqlite3 '$datei' 'DELETE FROM Abschluss WHERE Monat=$m AND Jahr=$j'"
messen "kivo-admin monatsabschluss $monat" monatsabschluss "$kopie" Bench 30000 Bench "$monat"

# The payment run of 10,000 suppliers and the direct-debit run of 10,000 customers as a script
# runs them, checks, automatic backup, file and bookings: on a small business of its own (the
# backup takes the whole area), generated once and copied afresh before each run.
zahllauf="$verzeichnis-zahllauf"
if [ ! -e "$zahllauf/daten/Zahllauf/50000/daten.mdb" ]; then
    rm -rf "$zahllauf"
    "$admin" datenverzeichnis "$zahllauf"
    "$admin" bereich "$zahllauf" Zahllauf
    "$admin" betrieb "$zahllauf" Zahllauf 50000 Zahllaufbetrieb Inhaber
    "$admin" testdaten "$zahllauf" Zahllauf 50000 0 --zahllauf 10000
    echo bench | "$admin" benutzer "$zahllauf" Zahllauf Bench BE admin
fi
lauf="$zahllauf-lauf"
vorher="rm -rf '$lauf' '$ablage/zv' && cp -a '$zahllauf' '$lauf'"
messen "kivo-admin zahllauf lieferanten, 10.000 Zahlungen" zahllauf "$lauf" Zahllauf 50000 Bench \
    2 --verzeichnis "$ablage/zv"
messen "kivo-admin zahllauf kunden, 10.000 Lastschriften" zahllauf "$lauf" Zahllauf 50000 Bench \
    2 kunden --verzeichnis "$ablage/zv"
rm -rf "$ablage" "$kopie" "$lauf"
