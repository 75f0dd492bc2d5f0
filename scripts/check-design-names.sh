#!/usr/bin/env bash
# The design's names are the tree's: every path, file and code name that
# docs/DESIGN.md gives in backticks must be in the tree, so that a renamed file
# or class cannot leave the map stale in silence. Exits 1 naming each one that
# is not.
#
# What a backticked text is taken for:
#   - a path: it holds "/" or ends in a source or document extension (.h, .cpp,
#     .md, .sh, .cmake, .py, .txt). It names a file or folder of the tree, or a
#     module (`link/Frame`: link/Frame.h or link/Frame.cpp). A path whose last
#     part ends in another extension (`shell/wx-front-end.so`) or that lies under
#     a build folder (build*/) names what a build or a run makes, and is not
#     checked;
#   - a code name: C++ identifiers, alone or joined by "::" (`CDeviceDialog`,
#     `g_busAddress`, `Desktop::WorkArea`). Each part occurs as a word in the
#     sources (the .h, .cpp, .def, CMake and shell files outside docs/);
#   - anything else is no name and is not checked: a text with a blank, quotes,
#     brackets or "=" in it (a command line, `">"`, `--fault KIND[,WHICH]`), an
#     environment variable (`$HELVANE_HOME`), a pattern (`tests/<folder>/`,
#     `CqJ...`), a section file's name (`ADB.INI`).
#
#   check-design-names.sh [TREE]    the source tree to check, this checkout by default
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

exec perl -e '
use strict;
use warnings;

my $design = "docs/DESIGN.md";
open my $doc, "<", $design or die "check-design-names: no $design\n";
my @lines = <$doc>;
close $doc;

my @tree = grep { !m{^(?:\.git|build[^/]*)(?:/|$)} }
           map { s{^\./}{}r } split /\n/, `find . -mindepth 1 \\( -path ./.git -o -path "./build*" \\) -prune -o -print`;
my %inTree = map { $_ => 1 } @tree;

my %words;
for my $file (@tree) {
    next if $file =~ m{^docs/} || !($file =~ /\.(?:h|cpp|c|def|cmake|sh)$/ || $file =~ m{(?:^|/)CMakeLists\.txt$} || $file eq ".ci/run");
    open my $fh, "<", $file or next;
    local $/;
    my $text = <$fh>;
    $words{$_} = 1 for $text =~ /[A-Za-z_][A-Za-z0-9_]*/g;
}

my $source = qr/\.(?:h|cpp|md|sh|cmake|py|txt)$/;
my $faults = 0;
for my $n (0 .. $#lines) {
    for my $name ($lines[$n] =~ /`([^`]+)`/g) {
        my $why;
        if ($name =~ m{^[A-Za-z0-9_.\-/]+$} && ($name =~ m{/} || $name =~ $source)) {
            my $path = $name =~ s{/+$}{}r;
            next if $path =~ m{^build[^/]*(?:/|$)};
            my ($last) = $path =~ m{([^/]*)$};
            next if $last =~ /\.[A-Za-z0-9]+$/ && $last !~ $source;
            $why = "no such file or folder" unless $inTree{$path} || $inTree{"$path.h"} || $inTree{"$path.cpp"};
        } elsif ($name =~ /^[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)*$/) {
            my @missing = grep { !$words{$_} } split /::/, $name;
            $why = "no source names " . join(", ", @missing) if @missing;
        }
        next unless $why;
        print "$design:" . ($n + 1) . ": `$name`: $why\n";
        $faults++;
    }
}
if ($faults) {
    print "check-design-names: $faults name(s) of $design are not in the tree\n";
    exit 1;
}
print "check-design-names: every name $design gives is in the tree\n";
'
