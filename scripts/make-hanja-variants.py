#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes data/hanja-variants.tsv from the Unihan database of Debian's unicode-data.

Each row maps a character outside the hanja of code page 949 (a simplified or other variant
form) to the code page 949 hanja that Unihan gives as its traditional, semantic or Z
variants: "VARIANT<TAB>HANJA HANJA ...". The search offers those hanja for a pasted variant.

Usage: scripts/make-hanja-variants.py [DATA_DIR]   (default data/ of the source tree)
"""
import os
import bz2
import sys

FIELDS = ("kTraditionalVariant", "kSemanticVariant", "kZVariant", "kSpecializedSemanticVariant")


def in_code_page(ch):
    try:
        encoded = ch.encode("cp949")
    except UnicodeEncodeError:
        return False
    return len(encoded) == 2 and 0xCA <= encoded[0] <= 0xFD


UNICODE = "/usr/share/unicode"


def write_variants(out):
    path = os.path.join(UNICODE, "Unihan_Variants.txt.bz2")
    targets = {}
    with bz2.open(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t")
            if field not in FIELDS:
                continue
            source = chr(int(code[2:], 16))
            if in_code_page(source):
                continue
            for item in value.split():
                target = chr(int(item.split("<")[0][2:], 16))
                if target != source and in_code_page(target):
                    targets.setdefault(source, [])
                    if target not in targets[source]:
                        targets[source].append(target)
    print("# Variant forms and the code page 949 hanja Unihan gives for them "
          "(scripts/make-hanja-variants.py; Unicode License, see data/hanja-variants.LICENSE).",
          file=out)
    for source in sorted(targets):
        print(source + "\t" + " ".join(targets[source]), file=out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    with open(os.path.join(data, "hanja-variants.tsv"), "w", encoding="utf-8") as out:
        write_variants(out)


main()
