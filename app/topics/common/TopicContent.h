#pragma once

#include <map>
#include <string>
#include <string_view>

namespace globelens {

// A topic's content table "File/Json/<code>": for every object key its Chinese name, English
// name and introduction. The key is the entry's "index", a string or a number in its decimal
// form. A missing or malformed table, or a repeated index, is an error.
struct TopicContent {
    std::map<std::string, std::string, std::less<>> ChineseNames;
    std::map<std::string, std::string, std::less<>> EnglishNames;
    std::map<std::string, std::string, std::less<>> Introduces;

    void load(std::string_view code);
};

// The value under `key`, or "" when the table lacks it.
const std::string& lookup(const std::map<std::string, std::string, std::less<>>& table,
                          std::string_view key);

}  // namespace globelens
