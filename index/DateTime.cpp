// SPDX-License-Identifier: MIT
#include "index/DateTime.h"

#include <ctime>

#include "platform/ByteOrder.h"

namespace soldaon {

namespace {

// The decimal value of one group of characters, as a C library string-to-number conversion
// reads it: leading blanks and one sign accepted, ending at the first non-digit; no digits
// give 0. Only the group's own characters are looked at.
template <typename Char>
int GroupValue(const Char* chars, int count) {
    int i = 0;
    auto isBlank = [](Char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < count && isBlank(chars[i])) ++i;
    bool negative = false;
    if (i < count && (chars[i] == '+' || chars[i] == '-')) {
        // The sign takes one of the group's own characters, so a two-character group holding "-5"
        // gives -5 and one holding "- " gives 0.
        negative = chars[i] == '-';
        ++i;
    }
    // With groups of at most four characters the result lies between -999 and 9999, and between -9
    // and 99 for two characters, so the later casts to the narrow fields lose nothing.
    int value = 0;
    // The zero filler of a short text is a non-digit and ends the loop, so "2024" alone parses to
    // year 2024, month 0, day 0.
    while (i < count && chars[i] >= '0' && chars[i] <= '9') {
        value = value * 10 + static_cast<int>(chars[i] - '0');
        ++i;
    }
    return negative ? -value : value;
}

// Copies up to count characters of text starting at start into out, stopping at the text's
// end; the rest of out is zero. Returns nothing; out always has count characters.
template <typename Char, typename Source>
void Group(const Source& text, size_t size, size_t start, int count, Char* out) {
    for (int i = 0; i < count; ++i) {
        size_t at = start + static_cast<size_t>(i);
        out[i] = at < size ? static_cast<Char>(text[at]) : Char(0);
    }
}

// The limit is tested before the byte, so a text without a zero byte is read no further than max
// bytes.
size_t BoundedLength(const char* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n] != 0) ++n;
    return n;
}

// Groups sit at fixed places: start moves on by the full width whatever the group held. "2024 315"
// therefore splits into "2024", " 3" and "15", giving 2024, 3, 15.
template <typename Char, typename Source>
void ParseGroups(const Source& text, size_t size, const int* widths, int groups, int* values) {
    size_t start = 0;
    for (int g = 0; g < groups; ++g) {
        // No width may exceed these four characters, because Group writes as many as the width
        // says.
        Char chars[4] = {};
        Group<Char>(text, size, start, widths[g], chars);
        values[g] = GroupValue(chars, widths[g]);
        start += static_cast<size_t>(widths[g]);
    }
}

constexpr int16_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 2000 and 2024 are leap years, 1900 is not.
bool Leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table directly, so the caller must have made sure it is 1 to 12.
int MonthLength(int month, int year) {
    return kMonthDays[month - 1] + ((month == 2 && Leap(year)) ? 1 : 0);
}

// Orders two dates or times by their parts, the first part that differs deciding.
int OrderParts(const int* a, const int* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// The parts are decoded first because the year is stored low byte first: as raw bytes, year 256
// (00 01) would sort before year 255 (FF 00).
int OrderDates(const void* first, const void* second) {
    Date a = LoadDate(static_cast<const uint8_t*>(first));
    Date b = LoadDate(static_cast<const uint8_t*>(second));
    int pa[3] = {a.year, a.month, a.day};
    int pb[3] = {b.year, b.month, b.day};
    return OrderParts(pa, pb, 3);
}

int OrderTimes(const void* first, const void* second) {
    Time a = LoadTime(static_cast<const uint8_t*>(first));
    Time b = LoadTime(static_cast<const uint8_t*>(second));
    int pa[3] = {a.hour, a.minute, a.second};
    int pb[3] = {b.hour, b.minute, b.second};
    return OrderParts(pa, pb, 3);
}

}  // namespace

// These tests have the signature of a Comparator but answer 1 or 0, so they cannot serve to order
// an index.
int DateEqual(const void* first, const void* second) {
    return OrderDates(first, second) == 0;
}
int DateNotEqual(const void* first, const void* second) {
    return OrderDates(first, second) != 0;
}
int DateAfter(const void* first, const void* second) {
    return OrderDates(first, second) > 0;
}
int DateBefore(const void* first, const void* second) {
    return OrderDates(first, second) < 0;
}
int DateNotBefore(const void* first, const void* second) {
    return !DateBefore(first, second);
}
int DateNotAfter(const void* first, const void* second) {
    return !DateAfter(first, second);
}

int TimeEqual(const void* first, const void* second) {
    return OrderTimes(first, second) == 0;
}
int TimeNotEqual(const void* first, const void* second) {
    return OrderTimes(first, second) != 0;
}
int TimeAfter(const void* first, const void* second) {
    return OrderTimes(first, second) > 0;
}
int TimeBefore(const void* first, const void* second) {
    return OrderTimes(first, second) < 0;
}
int TimeNotBefore(const void* first, const void* second) {
    return !TimeBefore(first, second);
}
int TimeNotAfter(const void* first, const void* second) {
    return !TimeAfter(first, second);
}

// 15 March 2024 is stored as E8 07 03 0F.
void StoreDate(uint8_t* p, const Date& d) {
    StoreU16(p, static_cast<uint16_t>(d.year));
    p[2] = static_cast<uint8_t>(d.month);
    p[3] = static_cast<uint8_t>(d.day);
}

Date LoadDate(const uint8_t* p) {
    Date d;
    d.year = LoadI16(p);
    // The cast restores the sign of a negative part, which the unsigned byte alone would show as
    // 128 or more.
    d.month = static_cast<int8_t>(p[2]);
    d.day = static_cast<int8_t>(p[3]);
    return d;
}

void StoreTime(uint8_t* p, const Time& t) {
    p[0] = static_cast<uint8_t>(t.hour);
    p[1] = static_cast<uint8_t>(t.minute);
    p[2] = static_cast<uint8_t>(t.second);
}

Time LoadTime(const uint8_t* p) {
    Time t;
    t.hour = static_cast<int8_t>(p[0]);
    t.minute = static_cast<int8_t>(p[1]);
    t.second = static_cast<int8_t>(p[2]);
    return t;
}

namespace {
// The widths add up to 8 and 6, the limits the char versions of ParseDate and ParseTime give
// BoundedLength; change them together.
constexpr int kDateWidths[3] = {4, 2, 2};
constexpr int kTimeWidths[3] = {2, 2, 2};

// Parts are stored as parsed, without a calendar check: "20241345" gives month 13 and day 45.
void FillDate(Date& date, const int* v) {
    date.year = static_cast<int16_t>(v[0]);
    date.month = static_cast<int8_t>(v[1]);
    date.day = static_cast<int8_t>(v[2]);
}
void FillTime(Time& time, const int* v) {
    time.hour = static_cast<int8_t>(v[0]);
    time.minute = static_cast<int8_t>(v[1]);
    time.second = static_cast<int8_t>(v[2]);
}
}  // namespace

// A null text gives the all-zero date, which AddDays leaves unchanged.
void ParseDate(Date& date, const char* text) {
    int v[3] = {};
    if (text != nullptr) ParseGroups<char>(text, BoundedLength(text, 8), kDateWidths, 3, v);
    FillDate(date, v);
}

void ParseDate(Date& date, const std::u16string& text) {
    int v[3] = {};
    ParseGroups<char16_t>(text, text.size(), kDateWidths, 3, v);
    FillDate(date, v);
}

void ParseTime(Time& time, const char* text) {
    int v[3] = {};
    if (text != nullptr) ParseGroups<char>(text, BoundedLength(text, 6), kTimeWidths, 3, v);
    FillTime(time, v);
}

void ParseTime(Time& time, const std::u16string& text) {
    int v[3] = {};
    ParseGroups<char16_t>(text, text.size(), kTimeWidths, 3, v);
    FillTime(time, v);
}

int IsLeapYear(const Date& date) {
    return Leap(date.year) ? 1 : 0;
}

void AddDays(Date& date, int32_t days) {
    if (date.year == 0 || date.month == 0 || date.day == 0) return;
    // A negative month passes the zero test above, and MonthLength would index outside its table
    // with it.
    if (date.month < 1 || date.month > 12) return;  // no month length to count with
    int year = date.year;
    int month = date.month;
    int64_t day = date.day;
    // The 64-bit sums cannot overflow, even for the extreme values of days.
    int64_t n = days;
    if (n >= 0) {
        int len = MonthLength(month, year);
        while (day + n > len) {
            // The extra 1 pays for the step onto the first of the next month. 30 January 2024 plus
            // 35: n becomes 33 at 1 February, then 4 at 1 March, ending on 5 March.
            n = day + n - len - 1;
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
            len = MonthLength(month, year);
        }
        day += n;
    } else {
        // Backwards: each step goes to the last day of the month before.
        while (day + n < 1) {
            // Using up the day count lands on the last day of the month before. 5 March 2024 minus
            // 10: n becomes -5 at 29 February, ending on 24 February.
            n += day;
            if (--month < 1) {
                month = 12;
                --year;
            }
            // Month and year must already be stepped back here, so that February gets the length
            // for its own year.
            day = MonthLength(month, year);
        }
        day += n;
    }
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<int8_t>(month);
    date.day = static_cast<int8_t>(day);
}

void GetToday(Date& date) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    date.year = static_cast<int16_t>(local.tm_year + 1900);
    date.month = static_cast<int8_t>(local.tm_mon + 1);
    date.day = static_cast<int8_t>(local.tm_mday);
}

// The clock is read anew here, so a GetToday and a GetNow on either side of midnight describe
// different days.
void GetNow(Time& time) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    time.hour = static_cast<int8_t>(local.tm_hour);
    time.minute = static_cast<int8_t>(local.tm_min);
    time.second = static_cast<int8_t>(local.tm_sec);
}

}  // namespace soldaon
