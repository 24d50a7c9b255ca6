#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, as `cmake --install` does for an
# administrator, and checks the installed program, desktop entry, manual pages, capture
# service and shipped resources where they are looked for.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
prefix=$(mktemp -d /tmp/santral-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "installed_files: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in santral santral-sim; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
done
version=$("$prefix/bin/santral" --version)
[[ $version =~ ^santral\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "santral --version said: $version"
"$prefix/bin/santral" --new-database "$prefix/x.db" >/dev/null || fail "--new-database failed"
[ "$(sqlite3 "$prefix/x.db" 'SELECT COUNT(*) FROM SANTRAL')" = 0 ] \
    || fail "the new database has no empty SANTRAL table"

desktop=$prefix/share/applications/santral.desktop
desktop-file-validate "$desktop" || fail "santral.desktop is not a valid desktop entry"
grep -qx 'Exec=santral' "$desktop" || fail "santral.desktop does not start santral"
[ -s "$prefix/share/icons/hicolor/scalable/apps/santral.svg" ] || fail "the icon is missing"

for program in santral santral-sim; do
    page=$prefix/share/man/man1/$program.1.gz
    [ -s "$page" ] || fail "the manual page $program.1.gz is missing"
    zcat "$page" | grep -q '^\.TH' || fail "$program.1.gz is no manual page"
done
zcat "$prefix/share/man/man1/santral.1.gz" | grep -q -- 'new\\-database' \
    || fail "santral.1 does not carry the options of --help"

unit=$prefix/lib/systemd/system/santral-capture.service
[ -f "$unit" ] || fail "santral-capture.service is missing"
for line in "ExecStart=$prefix/bin/santral --headless --home /var/lib/santral" \
    'User=santral' 'SupplementaryGroups=dialout' 'StateDirectory=santral' \
    'Restart=on-failure' 'ProtectSystem=strict' 'NoNewPrivileges=yes'; do
    grep -qxF "$line" "$unit" || fail "santral-capture.service lacks: $line"
done
MANPATH=$prefix/share/man systemd-analyze verify "$unit" \
    || fail "systemd-analyze verify finds fault with santral-capture.service"

# Every file of resources/ is shipped as it lies there.
if [ -d "$src/resources" ]; then
    while IFS= read -r -d '' file; do
        rel=${file#"$src/resources/"}
        cmp -s "$file" "$prefix/share/santral/$rel" || fail "resources/$rel is not installed"
    done < <(find "$src/resources" -type f ! -name '.*' -print0)
fi
echo "installed_files: all present in $prefix"
