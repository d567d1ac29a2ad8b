// SPDX-License-Identifier: MIT
#pragma once

// The Korean set's form of a hanja a recogniser wrote in a Chinese (or Japanese) form: the
// rows of data/ocr-forms.tsv first, then the variants of data/hanja-variants.tsv
// (VariantsOf). A character of the Korean set, and any other, is returned as it is. The
// table is compiled in and static for the whole program.
namespace soldaon {

char32_t KoreanForm(char32_t c);

}  // namespace soldaon
