// SPDX-License-Identifier: MIT
#pragma once

// The entries of the string table (resources/StringTable.inc) by name, for ShowNotice and
// LoadString: the one place their numbers are written.
namespace soldaon::string_id {

inline constexpr int kNoHanjaFound = 1;  // "찾는 한자가 없습니다."
inline constexpr int kCannotOpenDatabase = 2;  // "데이터베이스를 정상적으로 오픈하지 못했습니다."
inline constexpr int kHangulOnly = 3;        // "정상적인 한글만 입력하세요."
inline constexpr int kEnterReading = 4;      // "찾을 독음을 입력하세요."
inline constexpr int kNoHanjaOfRadical = 5;  // "이 부수에 해당하는 한자가 없습니다."
inline constexpr int kEnterWord = 6;         // "한글 단어를 입력하세요."
inline constexpr int kEnterStrokes = 7;      // "찾을 총획을 입력하세요."
inline constexpr int kNoHanjaOfStrokes = 8;  // "입력한 총획에 해당하는 한자가 없습니다."
inline constexpr int kWordTooShort = 9;  // "최소한 2자 이상의 단어를 입력하세요."
inline constexpr int kNoWordFound = 10;  // "찾는 단어가 사전에 등록되어있지 않습니다."

}  // namespace soldaon::string_id
