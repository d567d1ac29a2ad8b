// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// Dates and times as the table fields and the index keys lay them out, their yes/no tests,
// their parsing from text, calendar arithmetic and the local clock.
namespace soldaon {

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

// Yes/no tests on two dates or two times in those layouts (1 or 0), the first part that
// differs deciding.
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

}  // namespace soldaon
