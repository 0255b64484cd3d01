#!/usr/bin/env bash
# Builds the Debian package from an export of the tree inside the build directory (dpkg-buildpackage
# writes beside the source it builds, and nothing may land beside the checkout), runs lintian on
# the .deb and the .changes, and plays the installed game (play-deb.sh).
# Usage: check-deb.sh SOURCE_DIR WORK_DIR
source "$(dirname "$0")/../tests/e2e/lib.sh" ""
src=$1 top=$2
rm -rf "$top" && mkdir -p "$top"

# 1. The export: the files git knows (new ones included) or, without git, the tree less its builds.
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
tree=$top/zormi-$version
mkdir "$tree"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -co --exclude-standard -z | xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$tree"
else
  tar -C "$src" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . | tar -xf - -C "$tree"
fi
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=${ZORMI_JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b) >"$top/build.log" 2>&1 ||
  { tail -40 "$top/build.log"; fail "dpkg-buildpackage failed (log: $top/build.log)"; }
deb=$top/zormi_${version}_$arch.deb changes=$top/zormi_${version}_$arch.changes
[ -f "$deb" ] && [ -f "$changes" ] || fail "no $deb or $changes"
# Under Debian's build flags (hardening, fortify) the compiler has nothing to say.
grep -E ': warning:' "$top/build.log" && fail "the package build gave warnings (log: $top/build.log)"

# 2. lintian: no error and no warning; the informational tags are shown.
# Its databases in a folder of the work directory's: lintian leaves them in its TMPDIR.
mkdir -p "$top/lintian-tmp"
TMPDIR=$top/lintian-tmp lintian --display-info --pedantic "$changes" "$deb" >"$top/lintian.log" 2>&1 || true
grep -E '^[EW]: ' "$top/lintian.log" && fail "lintian reports errors or warnings"
grep -E '^[IPX]: ' "$top/lintian.log" | sort -u | sed 's/^/lintian: /' || true

# 3. What the package holds and needs.
dpkg-deb -c "$deb" >"$top/contents"
for f in usr/games/zormi usr/share/applications/org.zormi.Zormi.desktop usr/share/metainfo/org.zormi.Zormi.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/org.zormi.Zormi.png usr/share/icons/hicolor/scalable/apps/org.zormi.Zormi.svg \
  usr/share/man/man6/zormi.6.gz usr/share/doc/zormi/README.md.gz; do
  grep -q " \./$f$" "$top/contents" || fail "the package lacks /$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
# Qt's SVG image plugin, which draws the icons, is loaded at run time: no library link names it.
[[ $depends == *fonts-dejavu-core* && $depends == *libqt6widgets6* && $depends == *libqt6svg6* ]] ||
  fail "dependencies: $depends"

# The menu entry starts the program by its installed path, and is valid as installed.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/applications/org.zormi.Zormi.desktop >"$top/entry.desktop"
expect_eq "$(grep '^Exec=' "$top/entry.desktop")" "Exec=/usr/games/zormi" "the desktop entry's Exec line"
desktop-file-validate "$top/entry.desktop" || fail "the installed desktop entry is not valid"

# 4. The play, in a mount namespace of its own. Where none can be made private (a chroot, whose
# root is no mount point; a container without the right), the installed play cannot run without
# changing this machine's /usr: the test says so and counts as skipped, not passed.
if ! unshare --mount --propagation private -- true 2>/dev/null; then
  echo "SKIPPED: the installed play needs a mount namespace of its own, which this machine does not give"
  exit 77
fi
unshare --mount --propagation private -- bash "$(dirname "$0")/play-deb.sh" "$deb" ||
  fail "playing the installed game failed"
echo PASS
