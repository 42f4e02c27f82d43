#!/bin/bash
# Removes what the installation log lists, and nothing else: first the files,
# then the folders it lists (the deepest first), each only when it is empty.
# The program's "-uninstall" starts it with the log's path.
set -u
log=${1:-"$(dirname "$(readlink -f "$0")")/install.log"}
if [ ! -f "$log" ]; then
    echo "uninstall.sh: no installation log at $log" >&2
    exit 1
fi
mapfile -t entries <"$log"
for entry in "${entries[@]}"; do
    case "$entry" in
    /*/) ;;
    /*)
        if [ -f "$entry" ] || [ -L "$entry" ]; then
            rm -f -- "$entry"
        fi
        ;;
    esac
done
for entry in "${entries[@]}"; do
    case "$entry" in
    /*/) rmdir -- "$entry" 2>/dev/null || true ;;
    esac
done
