#!/usr/bin/env python3
"""Writes a copy of a UTF-8 C++ source whose string and character literals hold
code page 932 bytes, as octal escapes: the program's texts are then the same
bytes whatever the compiler's execution character set.

  cp932_source.py SOURCE OUTPUT

Only plain literals ("..." and '...') are rewritten; comments and the rest of
the code are copied as they are. A character that code page 932 lacks stops it.
"""
import os
import sys


def escaped(character, where):
    try:
        data = character.encode("cp932")
    except UnicodeEncodeError:
        sys.exit("%s: %r has no code page 932 form" % (where, character))
    # Three octal digits always: the next character can never extend the escape.
    return "".join("\\%03o" % byte for byte in data)


def rewrite(text, where):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(text[i:end])
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(text[i:end])
            i = end
        elif c in "\"'":
            prefix_start = i
            while prefix_start > 0 and (text[prefix_start - 1].isalnum() or
                                        text[prefix_start - 1] == "_"):
                prefix_start -= 1
            prefix = text[prefix_start:i]
            if prefix.endswith("R") or prefix in ("u8", "u", "U", "L"):
                sys.exit("%s: a %s literal: only plain literals are written as code page 932"
                         % (where, prefix))
            j = i + 1
            literal = [c]
            while j < n and text[j] != c:
                if text[j] == "\\":
                    literal.append(text[j:j + 2])
                    j += 2
                    continue
                if text[j] == "\n":
                    sys.exit("%s: a literal runs past its line" % where)
                literal.append(text[j] if ord(text[j]) < 0x80 else escaped(text[j], where))
                j += 1
            literal.append(c)
            out.append("".join(literal))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    source, output = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    result = rewrite(text, source)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    partial = output + ".partial"
    with open(partial, "w", encoding="utf-8", newline="") as f:
        f.write(result)
    os.replace(partial, output)


if __name__ == "__main__":
    main()
