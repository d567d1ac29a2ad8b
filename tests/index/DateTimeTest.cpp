// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "IndexFixture.h"
#include "index/Compare.h"
#include "index/DateTime.h"

namespace soldaon {
namespace {

using test::Bytes;

// Tests dates and times stored as packed bytes: the yes/no comparators, the byte layout, text
// parsing, leap years, day arithmetic and the clock readers. Most tests run a table of cases
// through one loop. The comparators take raw byte pointers, so each operand goes through StoreDate
// or StoreTime into a local buffer first. No state passes from one test to another.
struct DateCase {
    Comparator test;
    Date first;
    Date second;
    // A truth value, 1 or 0, not the -1/0/1 order that sorting comparators return.
    int expected;
};

TEST(DateAndTimeTests, AnswerByTheFirstPartThatDiffers) {
    // The last date has a later month and day than 27 April but an earlier year, so DateAfter
    // gives 1 only if the year decides first. Likewise 1 May has the smaller day but the later
    // month.
    const Date d0427{2003, 4, 27}, d0426{2003, 4, 26}, d0501{2003, 5, 1}, earlier{2002, 12, 31};
    const DateCase cases[] = {
        {DateAfter, d0427, d0426, 1},
        {DateNotAfter, d0427, d0426, 0},
        {DateBefore, d0427, d0426, 0},
        {DateNotBefore, d0427, d0426, 1},
        {DateEqual, d0427, d0427, 1},
        {DateNotEqual, d0427, d0427, 0},
        {DateEqual, d0427, d0426, 0},
        {DateNotEqual, d0427, d0426, 1},
        {DateBefore, d0427, d0501, 1},
        {DateAfter, d0427, earlier, 1},
        {DateNotAfter, d0427, d0427, 1},
        {DateNotBefore, d0427, d0427, 1},
        {DateBefore, Date{-1, 1, 1}, Date{1, 1, 1}, 1},  // parts are signed
    };
    for (const DateCase& c : cases) {
        uint8_t a[4], b[4];
        StoreDate(a, c.first);
        StoreDate(b, c.second);
        // The casts make the one-byte parts print as numbers instead of characters.
        EXPECT_EQ(c.test(a, b), c.expected)
            << c.first.year << "-" << int(c.first.month) << "-" << int(c.first.day);
    }

    struct TimeCase {
        Comparator test;
        Time first;
        Time second;
        int expected;
    };
    // 11:59:59 has the larger minute and second but the smaller hour, so it must still count as
    // before 12:30:15.
    const Time t1{12, 30, 15}, t2{12, 30, 16}, t3{11, 59, 59};
    const TimeCase times[] = {
        {TimeEqual, t1, t1, 1},     {TimeNotEqual, t1, t2, 1},
        {TimeBefore, t1, t2, 1},    {TimeAfter, t1, t3, 1},
        {TimeNotAfter, t1, t2, 1},  {TimeNotBefore, t1, t2, 0},
        {TimeAfter, t1, t2, 0},     {TimeNotAfter, t1, t3, 0},
        {TimeNotBefore, t1, t1, 1}, {TimeBefore, Time{-1, 0, 0}, Time{0, 0, 0}, 1},
    };
    for (const TimeCase& c : times) {
        uint8_t a[3], b[3];
        StoreTime(a, c.first);
        StoreTime(b, c.second);
        EXPECT_EQ(c.test(a, b), c.expected) << int(c.first.hour) << ":" << int(c.first.minute);
    }
}

TEST(DateLayout, IsYearLittleEndianThenMonthThenDay) {
    uint8_t b[4];
    StoreDate(b, Date{2003, 4, 27});
    // 2003 is 0x07D3, stored low byte first as D3 07.
    EXPECT_EQ(Bytes(b, b + 4), (Bytes{0xD3, 0x07, 4, 27}));
    Date d = LoadDate(b);
    EXPECT_EQ(d.year, 2003);
    EXPECT_EQ(d.month, 4);
    EXPECT_EQ(d.day, 27);
}

TEST(ParseDate, ReadsEachGroupOnItsOwn) {
    struct Case {
        const char* text;
        int year, month, day;
    };
    // The groups are four, two and two characters wide. In "2003x427" the month group is "x4": the
    // x stops the number before the 4, giving 0, and the day is still read from "27".
    const Case cases[] = {
        {"20030427", 2003, 4, 27},
        {" 2030427", 203, 4, 27},   // a blank before a group's digits
        {"-0010101", -1, 1, 1},     // a sign inside the group
        {"2003x427", 2003, 0, 27},  // a group without digits gives 0
        {"200304", 2003, 4, 0},     // a short text ends at its zero byte
        {"", 0, 0, 0},
        {"2003042799", 2003, 4, 27},
    };
    for (const Case& c : cases) {
        // Starts with nonzero parts, so an expected 0 proves that the parser wrote it.
        Date d{1, 1, 1};
        ParseDate(d, c.text);
        EXPECT_EQ(d.year, c.year) << c.text;
        EXPECT_EQ(d.month, c.month) << c.text;
        EXPECT_EQ(d.day, c.day) << c.text;
    }
    Date wide;
    ParseDate(wide, std::u16string(u"20030427"));
    EXPECT_EQ(wide.year, 2003);
    EXPECT_EQ(wide.month, 4);
    EXPECT_EQ(wide.day, 27);
    // Reuses the date parsed above: its month 4 must be overwritten with 0, not kept.
    ParseDate(wide, std::u16string(u"1999"));
    EXPECT_EQ(wide.year, 1999);
    EXPECT_EQ(wide.month, 0);
}

TEST(ParseTime, ReadsHourMinuteSecond) {
    Time t;
    ParseTime(t, "235907");
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 7);
    // The second was 7 after the first parse, so the missing group must reset it to 0.
    ParseTime(t, std::u16string(u"0102"));
    EXPECT_EQ(t.hour, 1);
    EXPECT_EQ(t.minute, 2);
    EXPECT_EQ(t.second, 0);
}

TEST(IsLeapYear, FollowsTheGregorianRule) {
    // 1900 and 2100 divide by 100 but not by 400, so they are common years; 2000 divides by 400
    // and is leap.
    const std::pair<int, int> cases[] = {{1900, 0}, {2003, 0}, {2000, 1}, {2004, 1}, {2100, 0}};
    for (auto [year, leap] : cases) {
        EXPECT_EQ(IsLeapYear(Date{static_cast<int16_t>(year), 1, 1}), leap) << year;
    }
}

TEST(AddDays, CarriesIntoLaterMonthsAndYears) {
    struct Case {
        Date from;
        int32_t days;
        Date to;
    };
    // With 40 April, the 30 days of April are taken off, leaving 10 May. From 27 February, three
    // days reach 2 March in 2003 but 1 March in 2000, which has a 29th.
    const Case cases[] = {
        {{2003, 2, 27}, 3, {2003, 3, 2}},
        {{2000, 2, 27}, 3, {2000, 3, 1}},
        {{2003, 12, 31}, 1, {2004, 1, 1}},
        {{2003, 1, 31}, 0, {2003, 1, 31}},
        {{2003, 1, 1}, 365, {2004, 1, 1}},
        {{2003, 4, 40}, 0, {2003, 5, 10}},  // a day past its month carries even with n = 0
        {{2003, 0, 5}, 3, {2003, 0, 5}},    // month 0: unchanged
        {{0, 3, 5}, 3, {0, 3, 5}},          // year 0: unchanged
        {{2003, 13, 5}, 3, {2003, 13, 5}},  // no such month: unchanged
        {{2003, 3, 1}, -1, {2003, 2, 28}},  // backwards
        {{2004, 1, 1}, -365, {2003, 1, 1}},
        {{2004, 1, 1}, -366, {2002, 12, 31}},
    };
    for (const Case& c : cases) {
        // AddDays changes its argument in place; the copy keeps the starting date for the failure
        // messages.
        Date d = c.from;
        AddDays(d, c.days);
        EXPECT_EQ(d.year, c.to.year) << c.from.year << "-" << int(c.from.month) << " +" << c.days;
        EXPECT_EQ(d.month, c.to.month) << c.from.year << "-" << int(c.from.month);
        EXPECT_EQ(d.day, c.to.day) << c.from.year << "-" << int(c.from.month);
    }
}

// The clock's values can't be fixed in advance, so only ranges are checked.
TEST(GetTodayAndNow, GiveLocalDateAndTimeInRange) {
    Date d;
    GetToday(d);
    // Fails on a machine whose clock is set before 2024.
    EXPECT_GE(d.year, 2024);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, 31);
    Time t;
    GetNow(t);
    EXPECT_GE(t.hour, 0);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    // 60 allows for a leap second.
    EXPECT_LE(t.second, 60);
}

}  // namespace
}  // namespace soldaon
