#!/usr/bin/env python3
"""Doxygen's input filter: the house's plain // comments read as reference comments.

The headers are written with // comments; Doxygen takes only ///. This filter turns them over,
line for line (so Doxygen's warnings name the header's own lines), by these rules:
- the comment that opens the file documents the file;
- a comment directly above a declaration documents it, and when it is no function and more
  such declarations follow it without a blank line or a comment of their own (a message's
  parameter values, a struct's fields), all of them; a function has a comment of its own;
- a comment after code on its line documents that line's member, with the comment lines
  aligned under it;
- a comment followed by a blank line, or one that opens with "---", heads a section and
  documents nothing.
  python3 docs/reference_comments.py HEADER   (the header, filtered, on standard output)
"""
import re
import sys

GROUP_OPEN, GROUP_CLOSE = "/**@{*/ ", " /**@}*/"
ACCESS = re.compile(r"^(public|protected|private)\s*:")


def is_comment(line):
    return line.lstrip().startswith("//")


def is_blank(line):
    return not line.strip()


def trailing_comment(line):
    """The column of a // after code on the line, outside literals; None when there is none."""
    quote = None
    i = 0
    while i < len(line) - 1:
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith("//", i):
            return i if line[:i].strip() else None
        i += 1
    return None


def to_doc(line, marker="///"):
    """The line's first // (and any further slashes) as the given marker."""
    return re.sub(r"//+!?<?", marker, line, count=1)


def is_function(line):
    """Whether the declaration that begins on the line declares a function (its name and "("
    before any "=" or "{")."""
    code = re.split(r"[={]", line, maxsplit=1)[0]
    return "(" in code and not code.lstrip().startswith(("#", "using", "typedef"))


def declaration_end(lines, start):
    """The index of the last line of the declaration that begins at start, or None when the
    line begins no declaration (a closing brace, an access specifier, a directive)."""
    head = lines[start].strip()
    if not head or head.startswith("}") or ACCESS.match(head) or is_comment(head):
        return None
    if head.startswith("#"):
        if not head.startswith("#define"):
            return None
        end = start
        while lines[end].rstrip().endswith("\\") and end + 1 < len(lines):
            end += 1
        return end
    depth = 0
    for end in range(start, len(lines)):
        code = lines[end]
        column = trailing_comment(code)
        if column is not None:
            code = code[:column]
        depth += code.count("{") + code.count("(") - code.count("}") - code.count(")")
        stripped = code.rstrip()
        if depth <= 0 and (stripped.endswith(";") or stripped.endswith("}")):
            return end
        if depth <= 0 and end > start and is_blank(code):
            return end - 1
    return len(lines) - 1


def filter_text(lines):
    out = list(lines)
    # Marks the comment lines that were turned over, so a trailing comment's continuation
    # is not read as a block of its own.
    handled = [False] * len(lines)

    first = 0
    while first < len(lines) and is_comment(lines[first]):
        out[first] = to_doc(lines[first])
        handled[first] = True
        first += 1
    if first:
        out[0] = out[0].rstrip("\n") + " \\file\n"

    # Trailing comments, and the comment lines aligned under them.
    for i, line in enumerate(lines):
        if handled[i] or is_comment(line) or line.lstrip().startswith("#include"):
            continue
        column = trailing_comment(line)
        if column is None or re.fullmatch(r"\s*}[;\s]*", line[:column]):
            continue
        # A linter's mark is for the linter: what follows it, if anything, is the reference.
        comment = re.sub(r"^//\s*NOLINT(\([^)]*\))?:?\s*", "// ", line[column:])
        if not comment[2:].strip():
            continue
        out[i] = line[:column] + to_doc(comment, "///<")
        j = i + 1
        while j < len(lines) and is_comment(lines[j]) and lines[j].index("//") == column:
            out[j] = lines[j][:column] + to_doc(lines[j][column:], "///<")
            handled[j] = True
            j += 1

    i = first
    while i < len(lines):
        if handled[i] or not is_comment(lines[i]) or lines[i].lstrip().startswith("///"):
            i += 1
            continue
        if lines[i].lstrip().startswith("// ---"):
            # A heading, up to the line that ends it; what follows it documents on.
            while i < len(lines) and is_comment(lines[i]) and not lines[i].rstrip().endswith("---"):
                i += 1
            i += 1
            continue
        block_end = i
        while block_end + 1 < len(lines) and is_comment(lines[block_end + 1]):
            block_end += 1
        start = block_end + 1
        end = declaration_end(lines, start) if start < len(lines) else None
        if end is None:
            i = block_end + 1
            continue
        for k in range(i, block_end + 1):
            out[k] = to_doc(lines[k])
        # The declarations that share the comment: the next ones at its indentation, up to a
        # blank line, a comment, or one that has a comment of its own.
        indent = len(lines[start]) - len(lines[start].lstrip())
        last = end
        count = 1
        while last + 1 < len(lines) and not is_function(lines[start]):
            following = lines[last + 1]
            if (len(following) - len(following.lstrip()) != indent or is_function(following) or
                    trailing_comment(following) is not None or following.lstrip().startswith("#")):
                break
            next_end = declaration_end(lines, last + 1)
            if next_end is None:
                break
            last, count = next_end, count + 1
        if count > 1 and not lines[start].lstrip().startswith("#"):
            out[start] = lines[start][:indent] + GROUP_OPEN + lines[start][indent:]
            tail = out[last].rstrip("\n")
            column = tail.find("///<")
            if column < 0:
                out[last] = tail + GROUP_CLOSE + "\n"
            else:
                out[last] = tail[:column].rstrip() + GROUP_CLOSE + "  " + tail[column:] + "\n"
        i = block_end + 1
    return out


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as header:
        sys.stdout.write("".join(filter_text(header.readlines())))
