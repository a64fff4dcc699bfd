#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/weather/WeatherText.h"

using namespace globelens;

TEST(WeatherText, WindSectorsIncludeTheirUpperBound) {
    const struct {
        const char* degrees;
        const char* point;
    } cases[] = {
        {"0", "北"},          {"11.25", "北"},  {"11.26", "北东北"}, {"33.75", "北东北"},
        {"33.76", "东北"},    {"90", "东"},     {"180", "南"},       {"270", "西"},
        {"348.75", "北西北"}, {"348.76", "北"}, {"360", "北"},       {"361", "北"},
        {"-5", "北"},         {"nan", "北"},    {"", "北"},          {"abc", "北"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWindDir(c.degrees), c.point) << c.degrees;
}

TEST(WeatherText, WindForceBoundsToForceSeventeen) {
    const struct {
        const char* speed;
        const char* force;
    } cases[] = {
        {"0.5", "0"},  {"1", "1"},   {"5.99", "1"},   {"6", "2"},    {"61.9", "7"}, {"62", "8"},
        {"88.9", "9"}, {"89", "10"}, {"201.9", "16"}, {"202", "17"}, {"220", "17"}, {"220.5", "0"},
        {"-3", "0"},   {"NaN", "0"}, {"x", "0"},      {"1e40", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWindRang(c.speed), c.force) << c.speed;
}

TEST(WeatherText, NumberForms) {
    EXPECT_EQ(wholeDegrees("-3.7"), "-3");
    EXPECT_EQ(wholeDegrees("-0.4"), "0");
    EXPECT_EQ(wholeDegrees("29.9"), "29");
    EXPECT_EQ(wholeDegrees("nan"), "0");
    EXPECT_EQ(percent("0.62"), "62");
    EXPECT_EQ(percent("0.555"), "55.5");
    EXPECT_EQ(percent("1"), "100");
    EXPECT_EQ(generalText(116.40739f), "116.4074");
    EXPECT_EQ(generalText(-33.8688f), "-33.8688");
    EXPECT_EQ(generalText(30.0f), "30");
}

TEST(WeatherText, SkyCodesAndWeekdays) {
    EXPECT_EQ(GetTQ("CLEAR_NIGHT"), "晴");
    EXPECT_EQ(GetTQ("STORM_SNOW"), "暴雪");
    EXPECT_EQ(GetTQ("SAND"), "沙尘");
    EXPECT_EQ(GetTQ("clear_day"), "");
    EXPECT_EQ(GetTQ("THUNDER"), "");
    EXPECT_EQ(changelanguage("Sunday"), "星期日");
    EXPECT_EQ(changelanguage("Saturday"), "星期六");
    EXPECT_EQ(changelanguage("sunday"), "");
}

TEST(WeatherText, TheDateLineIsTheLocalDateAndItsWeekday) {
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 24;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    EXPECT_EQ(dateLine(std::mktime(&day)), "2026-12-24 星期四");
}

TEST(WeatherText, TheForecastAddressPutsLongitudeFirst) {
    EXPECT_EQ(forecastAddress("https://w.example/", "KEY0123456789abc", 104.0665f, 30.5728f),
              "https://w.example/v2.5/KEY0123456789abc/104.0665,30.5728/daily.json");
}
