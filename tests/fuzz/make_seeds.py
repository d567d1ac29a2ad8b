#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets under tests/fuzz/corpus/.

The seeds are small dictionary files written here byte by byte after the file formats
(tables of fixed records with a free-slot chain, flat sorted index files, memo files of
32-byte blocks), followed by operation scripts in each target's input layout. With
--install DIR, slices of the installed dictionaries in DIR are added as well.

Run it from the repository's top folder; the seeds it writes are kept in the repository.
"""
import argparse
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def cp(text):
    return text.encode("cp949")


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def i32(v):
    return struct.pack("<i", v)


# --- file formats ---------------------------------------------------------------------------

def table(records, record_size, free=()):
    """A table file: records (bytes, padded) in slot order; free: slot numbers on the chain,
    in chain order."""
    slots = [r.ljust(record_size, b"\0")[:record_size] for r in records]
    length = 8 + record_size * len(slots)
    addr = [8 + k * record_size for k in range(len(slots))]
    free = list(free)
    for n, k in enumerate(free):
        nxt = addr[free[n + 1]] if n + 1 < len(free) else length
        slots[k] = i32(nxt) + slots[k][4:]
    head = addr[free[0]] if free else length
    return i32(head) + i32(len(slots) - len(free)) + b"".join(slots)


def sort_key(key):
    return key.split(b"\0")[0].decode("cp949", errors="replace")


def index(entries, key_length):
    """An index file of (key bytes, record address), sorted as the dictionaries sort."""
    out = sorted(entries, key=lambda e: sort_key(e[0]))
    return b"".join(k.ljust(key_length, b"\0")[:key_length] + i32(a) for k, a in out)


class Memo:
    """A memo file of 32-byte blocks built text by text."""

    def __init__(self, block=32):
        self.block = block
        self.blocks = []

    def add(self, text):
        pay = self.block - 4
        pieces = [text[i:i + pay] for i in range(0, len(text), pay)] or [b""]
        first = 4 + len(self.blocks) * self.block
        for n, piece in enumerate(pieces):
            here = 4 + len(self.blocks) * self.block
            link = here + self.block if n + 1 < len(pieces) else 0
            self.blocks.append(i32(link) + piece.ljust(pay, b"\0"))
        return first

    def bytes(self):
        return i32(4 + len(self.blocks) * self.block) + b"".join(self.blocks)


# --- the two dictionaries -------------------------------------------------------------------

WORDS = [("마음", "心@"), ("가방", "家房@가방"), ("하늘", "天@" + "하늘 " * 12), ("한자", "漢字@"),
         ("한자", "韓字@"), ("가나", "可那@"), ("다리", "橋@다리"), ("나라", "國@")]


def word_files(words=WORDS, free=()):
    memo = Memo()
    records = []
    for w, t in words:
        records.append(cp(w).ljust(15, b"\0") + i32(memo.add(cp(t))))
    live = [k for k in range(len(records)) if k not in free]
    entries = [(records[k][:15], 8 + 19 * k) for k in live]
    return table(records, 19, free), index(entries, 15), memo.bytes()


HANJA = [("가", "家", "40", "7", "10", "집 가@house"), ("가", "加", "18", "3", "5", "더할 가@add"),
         ("가", "可", "29", "2", "5", "옳을 가@"), ("각", "各", "29", "3", "6", "각각 각@each"),
         ("나", "那", "181", "4", "7", "어찌 나@"), ("인", "人", "9", "0", "2", "사람 인@person")]
HANJA_KEYS = [(0, 3), (6, 4), (13, 3)]  # (offset, length) of the three indexes' fields


def hanja_files(which=0):
    memo = Memo()
    records = []
    for reading, h, rad, rest, total, meaning in HANJA:
        rec = (cp(reading).ljust(3, b"\0") + cp(h).ljust(3, b"\0") + cp(rad).ljust(4, b"\0") +
               cp(rest).ljust(3, b"\0") + cp(total).ljust(3, b"\0") + i32(memo.add(cp(meaning))))
        records.append(rec)
    off, length = HANJA_KEYS[which]
    entries = [(r[off:off + length], 8 + 20 * k) for k, r in enumerate(records)]
    return table(records, 20), index(entries, length), memo.bytes()


# --- table_files_fuzzer ---------------------------------------------------------------------

def text_arg(data, wide=False):
    return (u16(len(data)) if wide else bytes([len(data)])) + data


def table_input(flags, files, ops):
    dat, idx, mem = files
    return bytes([flags]) + u16(len(dat)) + u16(len(idx)) + u16(len(mem)) + dat + idx + mem + ops


def op_find(key):
    return bytes([0]) + text_arg(key)


def op_add(word, text):
    return bytes([2]) + text_arg(word) + text_arg(text, wide=True)


def op_delete(p):
    return bytes([3]) + u16(p)


OP_SORT, OP_PACK, OP_REINDEX, OP_REOPEN = bytes([4]), bytes([5]), bytes([6]), bytes([9])


def table_seeds():
    seeds = {}
    words = word_files()
    holes = word_files(free=(1, 4))
    seeds["word-lookups"] = table_input(0, words, op_find(cp("한자")) + op_find(cp("가나")) +
                                        op_find(cp("없음")) + bytes([1]) + cp("나라").ljust(19, b"\0") + b"\0")
    seeds["word-add-delete"] = table_input(
        0, words, op_add(cp("나비"), cp("蝶@나비")) + op_delete(2) + OP_REOPEN +
        op_add(cp("가게"), cp("家@" + "x" * 90)) + op_find(cp("가게")) + op_delete(0))
    seeds["word-holes-pack"] = table_input(0, holes, op_add(cp("바다"), cp("海@")) + OP_PACK +
                                           op_find(cp("바다")) + OP_SORT + OP_REINDEX)
    dat, idx, mem = words
    seeds["word-stale-index"] = table_input(0, (dat, idx[:-19 * 3], mem), op_find(cp("마음")))
    seeds["word-no-index"] = table_input(0, (dat, b"", mem), op_find(cp("하늘")) + op_delete(1))
    seeds["word-cut-files"] = table_input(0, (dat[:-7], idx[:-5], mem[:-9]),
                                          op_find(cp("한자")) + op_add(cp("다리"), cp("橋@")))
    seeds["word-folded-key"] = table_input(2, words, op_find(cp("한자")) + op_add(b"abc", b"x@y"))
    seeds["word-empty"] = table_input(0, (b"", b"", b""), op_add(cp("가나"), cp("可那@")) +
                                      op_find(cp("가나")) + op_delete(0))
    seeds["word-merge-sort"] = table_input(0x84, words, OP_SORT + op_find(cp("한자")))
    seeds["word-counted-memo"] = table_input(0x40 | 0x08, words, op_find(cp("가방")) +
                                             op_add(cp("가가"), b"\0\1\2\3" * 5))
    for which, name in enumerate(["reading", "radical", "strokes"]):
        key = [cp("가"), b"29", b"5"][which]
        seeds["hanja-" + name] = table_input(1 | (which << 4), hanja_files(which),
                                             op_find(key) + op_find(b"1"))
    seeds["numbers"] = table_input(3, (table([i32(5) + i32(0), i32(-3) + i32(0)], 26),
                                       b"", Memo().bytes()), OP_SORT + bytes([1]) + i32(5) * 2)
    return seeds


def write(target, seeds):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--install", help="folder of installed dictionaries to take slices of")
    args = parser.parse_args()
    write("table_files_fuzzer", table_seeds())


if __name__ == "__main__":
    main()
