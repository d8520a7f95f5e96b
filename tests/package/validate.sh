#!/usr/bin/env bash
# validate.sh KIND FILE: runs the validator of a desktop file or manual page;
# exit 77 (skipped) when the validator is not installed.
set -u
kind="$1" file="$2"
need() { command -v "$1" > /dev/null || { echo "$1 is not installed: skipped"; exit 77; }; }
case "$kind" in
  desktop)
    need desktop-file-validate
    # It prints hints as well as errors; any line fails the entry.
    out=$(desktop-file-validate "$file" 2>&1); rc=$?
    ;;
  metainfo)
    need appstreamcli
    # --no-net: the addresses of the home page and screenshots are not fetched.
    out=$(appstreamcli validate --no-net --pedantic "$file" 2>&1); rc=$?
    echo "$out"
    exit $rc
    ;;
  manpage)
    need groff
    out=$(LC_ALL=C.UTF-8 groff -man -ww -z "$file" 2>&1); rc=$?
    ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
[ -n "$out" ] && echo "$out"
[ "$rc" -eq 0 ] && [ -z "$out" ]
