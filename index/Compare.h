#pragma once

#include <array>
#include <cstdint>
#include <string>

// Comparators, yes/no tests, the fold table and the date and time helpers of the index files.
// A comparator receives the addresses of two values (normally two index entries, or a search
// key laid out like an entry and an entry) and returns a negative number, 0 or a positive
// number that fits in 16 bits.
namespace soldaon {

using Comparator = int (*)(const void* first, const void* second);

// The key length that bounds the comparators while it lives: the length CompareKeyBytes
// compares, and the most bytes of each text the two text comparators read. Find, FindRange and
// SortEntries hold one of their index's K while they compare, so that a key that fills all K
// bytes without a zero byte is never read past. The bound before it is put back when it ends,
// so outside every CompareBound there is none: the text comparators read each text to its zero
// byte, whatever ran before, and CompareKeyBytes compares nothing. Process-wide; one thread.
class CompareBound {
  public:
    explicit CompareBound(int16_t keyLength);
    ~CompareBound();
    CompareBound(const CompareBound&) = delete;
    CompareBound& operator=(const CompareBound&) = delete;

    // The bound in force: the innermost living CompareBound's, or 0.
    static int16_t Current();

  private:
    int16_t saved_;
};

// Both texts (each up to its zero byte, and never past the CompareBound in force) decoded
// from code page 949 to UTF-16 and compared code unit by code unit. Returns -1, 0 or 1. Bytes
// that are not valid code page 949 decode to U+FFFD each.
int CompareWideText(const void* first, const void* second);
// The CompareBound's number of bytes as unsigned bytes (0 without a bound): -1, 0 or 1.
int CompareKeyBytes(const void* first, const void* second);
// Both texts byte by byte as unsigned bytes, bounded like CompareWideText: -1, 0 or 1.
int CompareText(const void* first, const void* second);
// Number comparators: little-endian values at any alignment, -1, 0 or 1.
int CompareInt32(const void* first, const void* second);
int CompareUInt32(const void* first, const void* second);
int CompareInt16(const void* first, const void* second);
int CompareUInt16(const void* first, const void* second);
int CompareInt8(const void* first, const void* second);
int CompareUInt8(const void* first, const void* second);

// Date layout: year int16 LE, month int8, day int8. Time layout: hour, minute, second int8.
int DateEqual(const void* first, const void* second);
int DateNotEqual(const void* first, const void* second);
int DateAfter(const void* first, const void* second);
int DateBefore(const void* first, const void* second);
int DateNotBefore(const void* first, const void* second);
int DateNotAfter(const void* first, const void* second);
int TimeEqual(const void* first, const void* second);
int TimeNotEqual(const void* first, const void* second);
int TimeAfter(const void* first, const void* second);
int TimeBefore(const void* first, const void* second);
int TimeNotBefore(const void* first, const void* second);
int TimeNotAfter(const void* first, const void* second);

struct Date {
    int16_t year = 0;
    int8_t month = 0;
    int8_t day = 0;
};
struct Time {
    int8_t hour = 0;
    int8_t minute = 0;
    int8_t second = 0;
};
// The 4-byte and 3-byte layouts that SetDate/SetTime write and the tests read.
void StoreDate(uint8_t* p, const Date& d);
Date LoadDate(const uint8_t* p);
void StoreTime(uint8_t* p, const Time& t);
Time LoadTime(const uint8_t* p);

// Each part is read from its own characters (year 0-3, month 4-5, day 6-7; hour, minute,
// second two each) as a decimal number; nothing past the text's zero byte or end is read.
void ParseDate(Date& date, const char* text);
void ParseDate(Date& date, const std::u16string& text);
void ParseTime(Time& time, const char* text);
void ParseTime(Time& time, const std::u16string& text);
int IsLeapYear(const Date& date);
// Moves the date by days (backwards when negative). A date whose year, month or day is 0, or
// whose month lies outside 1 to 12, is left unchanged; a day past its month's length carries
// into the following months.
void AddDays(Date& date, int32_t days);
void GetToday(Date& date);
void GetNow(Time& time);

// Process-wide fold table of key type 1.
extern std::array<uint8_t, 256> FoldTable;
// Replaces the start of FoldTable with up to 256 bytes of the file: 1, or 0 (table unchanged)
// when the file cannot be opened.
int LoadFoldTable(const std::string& devicePath);

}  // namespace soldaon
