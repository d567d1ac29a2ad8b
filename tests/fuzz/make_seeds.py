#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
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

WORDS = [("마음", "馬音@"), ("가방", "家房@가방"), ("하늘", "河訥@" + "하늘 " * 12),
         ("한자", "漢字@"), ("한자", "韓字@"), ("가나", "可那@"), ("다리", "多利@다리"),
         ("나라", "羅喇@")]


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


# --- slices of the installed dictionaries ------------------------------------------------

def read_file(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def live_records(dat, record_size):
    """The live records of a table file, by address."""
    length = len(dat)
    free = set()
    link = struct.unpack_from("<i", dat, 0)[0]
    while link != length and link not in free and 8 <= link < length:
        free.add(link)
        link = struct.unpack_from("<i", dat, link)[0]
    return {a: dat[a:a + record_size] for a in range(8, length - record_size + 1, record_size)
            if a not in free}


def memo_text(mem, address, block=32):
    out = b""
    seen = set()
    while address and address not in seen and 4 <= address < len(mem):
        seen.add(address)
        out += mem[address + 4:address + block].split(b"\0")[0]
        address = struct.unpack_from("<i", mem, address)[0]
    return out


def entries_in_order(idx, key_length):
    size = key_length + 4
    return [struct.unpack_from("<i", idx, at + key_length)[0]
            for at in range(0, len(idx) - size + 1, size)]


def slice_of(dat, mem, idx_names, record_size, memo_offset, keys, addresses, folder):
    """Coherent small files holding the records at addresses: table, memo, and one index per
    (offset, length) in keys."""
    live = live_records(dat, record_size)
    memo = Memo()
    records = []
    for a in addresses:
        r = live[a]
        text = memo_text(mem, struct.unpack_from("<i", r, memo_offset)[0])
        records.append(r[:memo_offset] + i32(memo.add(text)) + r[memo_offset + 4:])
    indexes = [index([(r[off:off + n], 8 + record_size * k) for k, r in enumerate(records)], n)
               for off, n in keys]
    return table(records, record_size), memo.bytes(), indexes


def hanja_slice(folder, first, count):
    dat, mem = read_file(folder, "HanjaDic.dat"), read_file(folder, "HanjaDic.mem")
    order = entries_in_order(read_file(folder, "HanjaDic1.idx"), 3)[first:first + count]
    return slice_of(dat, mem, None, 20, 16, HANJA_KEYS, order, folder)


def word_slice(folder, first, count):
    dat, mem = read_file(folder, "WordDic.dat"), read_file(folder, "WordDic.mem")
    order = entries_in_order(read_file(folder, "WordDic.idx"), 15)[first:first + count]
    tbl, memo, (idx,) = slice_of(dat, mem, None, 19, 15, [(0, 15)], order, folder)
    return tbl, idx, memo


def installed_seeds(folder):
    table_seeds, hanja_seeds, word_seeds, checker_seeds = {}, {}, {}, {}
    h_dat, h_mem, h_idx = hanja_slice(folder, 0, 24)         # 가 to 각
    w_dat, w_idx, w_mem = word_slice(folder, 120000, 24)
    table_seeds["installed-words"] = table_input(
        0, (w_dat, w_idx, w_mem), op_find(w_dat[8:23].split(b"\0")[0]) +
        op_add(cp("한자"), cp("漢字@")) + op_delete(3) + OP_PACK)
    table_seeds["installed-hanja"] = table_input(1, (h_dat, h_idx[0], h_mem), op_find(cp("가")))
    hanja_seeds["installed"] = hanja_input((h_dat, h_mem) + tuple(h_idx), [
        (0, "가", ""), (0, "각", ""), (1, "29", "2"), (2, "5", ""), (2, "10", "")])
    hanja_seeds["installed-no-index"] = hanja_input((h_dat, h_mem, b"", b"", b""),
                                                    [(2, "10", ""), (1, "40", "7")])
    word_seeds["installed"] = word_input((w_dat, w_idx, w_mem), word_ops_sample())
    word_seeds["installed-index-short"] = word_input((w_dat, w_idx[:-19], w_mem), word_ops_sample())
    checker_seeds["installed-hanja"] = checker_input(0, (h_dat, h_mem) + tuple(h_idx))
    checker_seeds["installed-words"] = checker_input(1, (w_dat, w_idx, w_mem))
    readme = read_file(folder, "Readme.txt")[:400]
    checker_seeds["installed-readme"] = checker_input(2, (readme,))
    checker_seeds["installed-readme-odd"] = checker_input(2, (readme[:201],))
    return table_seeds, hanja_seeds, word_seeds, checker_seeds


# --- hanja_dictionary_fuzzer, word_dictionary_fuzzer, dictionary_checker_fuzzer ------------

def utf16_arg(text):
    units = text.encode("utf-16-le")
    return bytes([len(units) // 2]) + units


def hanja_input(files, searches):
    out = b"".join(u16(len(f)) for f in files) + b"".join(files)
    for mode, key, filt in searches:
        out += bytes([mode]) + utf16_arg(key) + utf16_arg(filt)
    return out


def word_input(files, ops):
    return b"".join(u16(len(f)) for f in files) + b"".join(files) + ops


def raw16(text):
    return utf16_arg(text)


def word_ops_sample():
    open_change = bytes([0, 3])
    return (bytes([0, 2]) + bytes([2]) + u16(0) + bytes([3]) + raw16("한자") + bytes([4]) +
            raw16("가") + bytes([5]) + u16(1) + open_change +
            bytes([6, 0, 3, 4]) + raw16("설명") + bytes([3]) +   # a page entry of two syllables
            bytes([7]) + raw16("한") + raw16("漢") + raw16("") + bytes([0]) +
            bytes([8]) + u16(2) + bytes([1]))


def checker_input(which, files):
    return bytes([which]) + b"".join(u16(len(f)) for f in files) + b"".join(files)


def hand_made_stores():
    h = hanja_files(0)
    hanja = (h[0], h[2], hanja_files(0)[1], hanja_files(1)[1], hanja_files(2)[1])
    w_dat, w_idx, w_mem = word_files()
    hanja_seeds = {
        "small": hanja_input(hanja, [(0, "가", ""), (1, "29", "3"), (2, "5", ""), (0, "나", "")]),
        "memo-cut": hanja_input((hanja[0], hanja[1][:50]) + hanja[2:], [(0, "가", "")]),
        "no-files": hanja_input((b"",) * 5, [(0, "가", "")]),
    }
    word_seeds = {
        "small": word_input((w_dat, w_idx, w_mem), word_ops_sample()),
        "holes": word_input(word_files(free=(2, 5)), word_ops_sample()),
        "empty": word_input((table([], 19), b"", Memo().bytes()), word_ops_sample()),
    }
    checker_seeds = {
        "hanja": checker_input(0, hanja),
        "words": checker_input(1, (w_dat, w_idx, w_mem)),
        "words-holes": checker_input(1, word_files(free=(0, 3))),
        "readme": checker_input(2, ("\ufeff읽어 보기\r\n".encode("utf-16-le"),)),
    }
    return hanja_seeds, word_seeds, checker_seeds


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
    hanja, words, checker = hand_made_stores()
    tables = table_seeds()
    if args.install:
        t, h, w, c = installed_seeds(args.install)
        tables.update(t)
        hanja.update(h)
        words.update(w)
        checker.update(c)
    write("table_files_fuzzer", tables)
    write("hanja_dictionary_fuzzer", hanja)
    write("word_dictionary_fuzzer", words)
    write("dictionary_checker_fuzzer", checker)


if __name__ == "__main__":
    main()
