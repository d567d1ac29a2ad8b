#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes data/hanja-variants.tsv from the Unihan database of Debian's unicode-data.

Each row maps a character outside the hanja of code page 949 (a simplified or other variant
form) to the code page 949 hanja that Unihan gives as its traditional, semantic or Z
variants: "VARIANT<TAB>HANJA HANJA ...". The search offers those hanja for a pasted variant.
Japanese new forms (楽 for 樂, 薬 for 藥), which Unihan does not link, come from the variant
fields of KANJIDIC2 (Debian's kanjidic-xml, /usr/share/edict/kanjidic2.xml.gz) when it is
installed: a character's <variant var_type="jis208"> or "ucs" names its other form.

Usage: scripts/make-hanja-variants.py [DATA_DIR]   (default data/ of the source tree)
"""
import os
import bz2
import gzip
import sys
import xml.etree.ElementTree as ElementTree

FIELDS = ("kTraditionalVariant", "kSemanticVariant", "kZVariant", "kSpecializedSemanticVariant")


def in_code_page(ch):
    try:
        encoded = ch.encode("cp949")
    except UnicodeEncodeError:
        return False
    return len(encoded) == 2 and 0xCA <= encoded[0] <= 0xFD


UNICODE = "/usr/share/unicode"
KANJIDIC2 = "/usr/share/edict/kanjidic2.xml.gz"


def kanjidic_variants(targets):
    """Adds KANJIDIC2's variant pairs for characters Unihan gives none for."""
    if not os.path.exists(KANJIDIC2):
        return
    with gzip.open(KANJIDIC2, "rb") as f:
        root = ElementTree.parse(f).getroot()
    by_jis = {}
    pairs = []
    for character in root.iter("character"):
        literal = character.findtext("literal")
        for cp in character.iter("cp_value"):
            if cp.get("cp_type") == "jis208":
                by_jis[cp.text] = literal
        for variant in character.iter("variant"):
            pairs.append((literal, variant.get("var_type"), variant.text))
    for literal, kind, value in pairs:
        if literal in targets or in_code_page(literal):
            continue
        if kind == "jis208":
            other = by_jis.get(value)
        elif kind == "ucs":
            other = chr(int(value, 16))
        else:
            other = None
        if other and other != literal and in_code_page(other):
            targets.setdefault(literal, [])
            if other not in targets[literal]:
                targets[literal].append(other)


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
    kanjidic_variants(targets)
    print("# Variant forms and the code page 949 hanja Unihan gives for them, and KANJIDIC2 "
          "where Unihan gives none (scripts/make-hanja-variants.py; Unicode License and "
          "CC BY-SA 3.0, see data/hanja-variants.LICENSE).",
          file=out)
    for source in sorted(targets):
        print(source + "\t" + " ".join(targets[source]), file=out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    with open(os.path.join(data, "hanja-variants.tsv"), "w", encoding="utf-8") as out:
        write_variants(out)


main()
