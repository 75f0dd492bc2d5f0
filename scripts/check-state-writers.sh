#!/usr/bin/env bash
# Who writes process-wide state: each header of state/ has a row in the table of
# docs/DESIGN.md, section 6, whose last column names in backticks the files that
# may write its globals (`shell/Connect` names shell/Connect.h and .cpp, a name
# with its extension that file alone). Exits 1 naming each write from a file the
# row does not name, each named file that writes none of the row's globals, and
# each state/ header with globals but no row.
#
# A header's globals are its `inline` variables and references (not constexpr),
# the old names bound to fields included, and its inline reset functions. A file
# writes them, where it includes the header (directly or through others), when
# a line outside comments and string literals:
#   - assigns one, or a field or element of one (=, +=, ... but not ==);
#   - increments or decrements one;
#   - calls a changing member on one (store, exchange, fetch_*, clear, assign,
#     append, push_back, emplace_back, pop_back, insert, erase, resize, fill,
#     swap, replace, reset);
#   - takes its address (&name after "(", ",", "=", "?", ":", "return") or binds a
#     non-const reference to it;
#   - hands it to swap, exchange, getline, a DDX_ exchange, a ScopedValue or an
#     emplace (which may make a ScopedValue in place);
#   - calls the header's reset.
# A write through a reference parameter of some other function is not seen.
# tests/ and bench/ stand outside: they set state up for their runs and give it
# back through the resets.
#
#   check-state-writers.sh [TREE]    the source tree to check, this checkout by default
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

exec perl -e '
use strict;
use warnings;

my $design = "docs/DESIGN.md";
my @files = sort grep { !m{^(?:tests|bench|build[^/]*)/} && !m{/build[^/]*/} }
            split /\n/, `find . -type f \\( -name "*.h" -o -name "*.cpp" \\) -not -path "./.git/*" | sed "s|^\\./||"`;
my %exists = map { $_ => 1 } @files;

sub slurp { my ($path) = @_; open my $fh, "<", $path or return ""; local $/; return <$fh>; }

# --- the table ---
my %rowOf;    # header -> row number
my @allowed;  # row -> [names]
my $in6 = 0;
for my $line (split /\n/, slurp($design)) {
    if ($line =~ /^## (\d+)\./) { $in6 = $1 == 6; next; }
    next unless $in6 && $line =~ /^\|/;
    my @cells = split /\|/, $line;
    shift @cells;
    next if @cells < 2;
    my @headers = $cells[0] =~ /`(state\/[^`]+\.h)`/g;
    next unless @headers;
    my @names = $cells[-1] =~ /`([^`]+)`/g;
    push @allowed, \@names;
    $rowOf{$_} = $#allowed for @headers;
}

# --- includes, as the compiler finds them ---
my %includes;
for my $file (@files) {
    my ($dir) = $file =~ m{^(.*)/} ? ($1) : ("");
    for (split /\n/, slurp($file)) {
        next unless /^\s*#\s*include\s*([<"])([^>"]+)[>"]/;
        my ($form, $name) = ($1, $2);
        my $beside = $dir eq "" ? $name : "$dir/$name";
        if ($form eq "\"" && $exists{$beside}) { push @{$includes{$file}}, $beside; }
        elsif ($exists{$name}) { push @{$includes{$file}}, $name; }
    }
}
my %reach;
sub reaches {
    my ($file) = @_;
    return $reach{$file} if $reach{$file};
    my %seen = ($file => 1);
    my @todo = ($file);
    while (@todo) {
        for my $next (@{$includes{shift @todo} || []}) { push @todo, $next unless $seen{$next}++; }
    }
    return $reach{$file} = \%seen;
}

# --- the lines of a file, without comments and literals ---
my %code;
sub code_lines {
    my ($file) = @_;
    return $code{$file} if $code{$file};
    my $text = slurp($file);
    $text =~ s{/\*.*?\*/}{ (my $c = $&) =~ s/[^\n]//g; $c }gse;
    my @lines = split /\n/, $text;
    for (@lines) {
        s{//.*}{};
        s/"(?:[^"\\\\]|\\\\.)*"/""/g;
        s/\x27(?:[^\x27\\\\]|\\\\.)*\x27/\x27\x27/g;
    }
    return $code{$file} = \@lines;
}

my $faults = 0;
sub fault { print "$_[0]\n"; $faults++; }

my %writes; # row -> file -> 1
for my $header (grep { m{^state/[^/]+\.h$} } @files) {
    my $src = slurp($header);
    my @names = $src =~ /^inline\s+(?!constexpr\b)(?!void\b)[\w:<>, ]+?[&\s]\s*(\w+)\s*[=;{]/mg;
    my @resets = $src =~ /^inline\s+void\s+(\w+)\s*\(/mg;
    next unless @names;
    if (!defined $rowOf{$header}) {
        fault("$header: its globals have no row in $design, section 6");
        next;
    }
    my $row = $rowOf{$header};
    my $n = join "|", @names;
    my $chain = qr/(?:\s*(?:\.\s*\w+|\[[^\]]*\]|->\s*\w+))*/;
    my @writes = (
        qr/\b(?:$n)\b$chain\s*(?:[-+*\/%&|^]|<<|>>)?=(?!=)/,
        qr/(?:\+\+|--)\s*(?:$n)\b/,
        qr/\b(?:$n)\b$chain\s*(?:\+\+|--)/,
        qr/\b(?:$n)\b$chain\s*\.\s*(?:store|exchange|fetch_\w+|clear|assign|append|push_back|emplace_back|pop_back|insert|erase|resize|fill|swap|replace|reset)\s*\(/,
        qr/(?:^|[(,=?:]|\breturn)\s*&\s*(?:$n)\b/,
        qr/(?<!\bconst)\s[\w:<>]+\s*&\s*\w+\s*(?:=|\{)\s*(?:$n)\b/,
        qr/\b(?:swap|exchange|getline|DDX_\w+)\s*\([^;]*\b(?:$n)\b/,
        qr/\bScopedValue\b[^;]*\b(?:$n)\b/,
        qr/\.\s*emplace\s*\(\s*(?:$n)\b/,
    );
    push @writes, qr/\b(?:@{[join "|", @resets]})\s*\(/ if @resets;
    my %allowedHere = map { $_ => 1 } @{$allowed[$row]};
    for my $file (@files) {
        next if $file eq $header || !reaches($file)->{$header};
        my $lines = code_lines($file);
        (my $module = $file) =~ s/\.(?:h|cpp)$//;
        for my $i (0 .. $#$lines) {
            next unless grep { $lines->[$i] =~ $_ } @writes;
            $writes{$row}{$file} = 1;
            $writes{$row}{$module} = 1;
            next if $allowedHere{$file} || $allowedHere{$module};
            (my $text = $lines->[$i]) =~ s/^\s+//;
            fault("$file:" . ($i + 1) . ": writes a global of $header ($text), and the table of $design does not name it");
        }
    }
}
for my $row (0 .. $#allowed) {
    my @headers = sort grep { $rowOf{$_} == $row } keys %rowOf;
    for my $name (@{$allowed[$row]}) {
        fault("$design names $name as a writer of @headers, but it writes none of their globals")
            unless $writes{$row}{$name};
    }
}
if ($faults) {
    print "check-state-writers: $faults write(s) or row(s) out of step with $design, section 6\n";
    exit 1;
}
print "check-state-writers: every write of state/ comes from a file its row names\n";
'
