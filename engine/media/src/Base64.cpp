#include "engine/media/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kPad = -2;
constexpr std::int8_t kSpace = -3;
constexpr std::int8_t kBad = -1;

constexpr std::array<std::int8_t, 256> makeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kBad);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    table['='] = kPad;
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        table[c] = kSpace;
    return table;
}

constexpr auto kTable = makeTable();

std::string describe(unsigned char c) {
    if (c >= 0x21 && c < 0x7f)
        return std::string("'") + static_cast<char>(c) + "'";
    constexpr char hex[] = "0123456789abcdef";
    return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
}

}  // namespace

std::vector<std::uint8_t> base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int inGroup = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::int8_t v = kTable[c];
        if (v == kSpace)
            continue;
        if (v == kBad)
            throw Base64Error("base64: invalid character " + describe(c) + " at offset " +
                              std::to_string(i));
        ++symbols;
        if (v == kPad) {
            // Padding only fills the last one or two places of a group.
            if (inGroup < 2 || ++padding > 2 || inGroup + padding > 4)
                throw Base64Error("base64: misplaced padding at offset " + std::to_string(i));
            continue;
        }
        if (padding > 0)
            throw Base64Error("base64: data after padding at offset " + std::to_string(i));
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++inGroup == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            inGroup = 0;
        }
    }
    if (symbols % 4 != 0)
        throw Base64Error("base64: length " + std::to_string(symbols) +
                          " is not a multiple of four");
    if (padding > 0) {
        // inGroup + padding == 4 here: two symbols carry one byte, three carry two.
        group <<= 6 * padding;
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (inGroup == 3)
            out.push_back(static_cast<std::uint8_t>(group >> 8));
    }
    return out;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t g = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += kAlphabet[(g >> 6) & 63];
        out += kAlphabet[g & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t g = bytes[i] << 16;
        if (rest == 2)
            g |= bytes[i + 1] << 8;
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += rest == 2 ? kAlphabet[(g >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace engine
