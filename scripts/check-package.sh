#!/usr/bin/env bash
# Builds the Debian package, checks what it holds and, as root, installs it
# with apt-get in a fresh Debian 12 (bookworm) root made by debootstrap, runs
# tarsk there and removes the package again.
# Usage: scripts/check-package.sh [build-dir]   (default: build-package)
# NO_CHROOT=1 stops after checking the package file.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-package}"

say() { echo "check-package: $*"; }
die() { echo "check-package: FAILED: $*" >&2; exit 1; }

log="$(mktemp /tmp/check-package.XXXXXX.log)"
scripts/setup.sh "$build" >"$log" 2>&1 || { tail -30 "$log" >&2; die "build failed (log: $log)"; }
rm -f "$build"/tarsk_*.deb
(cd "$build" && cpack -G DEB) >"$log" 2>&1 || { tail -30 "$log" >&2; die "cpack failed (log: $log)"; }
rm -f "$log"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$build/tarsk_${version}_amd64.deb"
[ -f "$deb" ] || die "no $deb"
say "built $deb"

# Only the tools and the manual page.
contents="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)"
expected="./usr/bin/tarsk
./usr/bin/tarsk-batch
./usr/share/man/man1/tarsk.1.gz"
[ "$contents" = "$expected" ] || die "unexpected package contents:
$contents"
depends="$(dpkg-deb -f "$deb" Depends)"
say "Depends: $depends"
case "$depends" in *libboost-wave*) ;; *) die "Depends does not name the Boost.Wave runtime" ;; esac
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || die "package version is not $version"

if [ "${NO_CHROOT:-}" = 1 ]; then
  say "package checked; NO_CHROOT=1: no install test"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || die "the install test needs root (or run with NO_CHROOT=1)"

if ! command -v debootstrap >/dev/null; then
  say "installing debootstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1
fi

# The Debian mirror apt already uses for bookworm (one-line or deb822 sources).
mirror="$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
  awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { if ($(i+1) == "bookworm") { print $i; exit } break } }')"
if [ -z "$mirror" ]; then
  mirror="$({ cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uri = ""; ok = 0
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { split($i, f, " "); uri = f[2] }
             if ($i ~ /^Suites:/ && $i ~ /[ \t]bookworm([ \t]|$)/) ok = 1
           }
           if (ok && uri != "") { print uri; exit } }')"
fi
[ -n "$mirror" ] || die "no bookworm mirror in /etc/apt/sources.list*"

root="$(mktemp -d /tmp/tarsk-root.XXXXXX)"
chmod 755 "$root"  # the root's own users (_apt, man) must reach its files
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
say "debootstrap bookworm minbase from $mirror into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -20 "$root.log" >&2; die "debootstrap failed (log: $root.log)"; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
apt_log="$root.apt.log"
# apt-get in the root, its output kept in a log shown when it fails.
in_root_apt() {
  in_root apt-get -y -q -o Dpkg::Use-Pty=0 "$@" >>"$apt_log" 2>&1 ||
    { tail -20 "$apt_log" >&2; die "apt-get $* failed in the root (log: $apt_log)"; }
}

in_root_apt update
in_root_apt install man-db
say "apt-get install /tmp/$(basename "$deb") in the fresh root"
in_root_apt install "/tmp/$(basename "$deb")"

got="$(in_root tarsk --version)"
[ "$got" = "tarsk $version" ] || die "tarsk --version said '$got'"
say "tarsk --version: $got"
page="$(in_root man -w tarsk)"
[ "$page" = /usr/share/man/man1/tarsk.1.gz ] || die "man -w tarsk said '$page'"
say "man -w tarsk: $page"
in_root sh -c 'man tarsk 2>/dev/null | grep -q "tarsk.cfg"' || die "man tarsk does not show the page"
printf 'namespace n { int a; }\n' >"$root/tmp/unit.cpp"
printf 'int a = ;\n' >"$root/tmp/bad.cpp"
batch="$(in_root sh -c 'cd /tmp && tarsk-batch -j 2 unit.cpp bad.cpp; echo "exit $?"' | sed 's/wall time .*/wall time/')"
[ "$batch" = "unit.cpp: parsed
bad.cpp: parse failed at bad.cpp:1,1 (farthest reached bad.cpp:1,9)
2 units: 1 parsed, 1 parse failed, 0 preprocessor error, 0 semantic error, 0 other; wall time
exit 1" ] || die "tarsk-batch in the root said:
$batch"
say "tarsk-batch runs the installed tarsk"

in_root_apt remove tarsk
for f in /usr/bin/tarsk /usr/bin/tarsk-batch /usr/share/man/man1/tarsk.1.gz; do
  [ ! -e "$root$f" ] || die "$f is still there after apt-get remove"
done
status="$(in_root dpkg-query -W -f='${db:Status-Status}' tarsk 2>/dev/null || true)"
[ "$status" = not-installed ] || [ -z "$status" ] || die "dpkg still lists tarsk as '$status'"
say "apt-get remove tarsk: files gone, package not installed"
rm -f "$apt_log"
say "all checks passed"
