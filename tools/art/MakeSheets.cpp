// Writes a review sheet per ordinary topic: all its picture cards in a grid, each with its
// English name and key, so that a person can check at a glance that every card shows its own
// object. Reads the committed cards and tables; writes <OUT_FOLDER>/<CODE>.png (docs/cards).
//
//   globelens_make_sheets ASSETS OUT_FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtCanvas.h"
#include "TopicTables.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/media/FontLibrary.h"
#include "engine/media/PictureCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kColumns = 6;
// The 160 x 200 card keeps the shape of the 320 x 400 cards that make-art writes, at half their
// size. The cell leaves 30 pixels either side of it and 90 below for the two lines of text, so
// these numbers must change together with the text offsets in main.
constexpr int kCellW = 220, kCellH = 290, kCardW = 160, kCardH = 200, kTitleH = 70;

Rgbaf grey(float v) {
    return {v, v, v, 1};
}

// Tries one size smaller at a time until the line fits the width, but stops at 10 so that a very
// long name can't shrink away. The result is drawn unscaled with its top left corner at (x, y);
// centring comes from the width handed to render.
void text(ArtCanvas& c, engine::FontLibrary& fonts, const std::string& s, int size, float x,
          float y, int width, engine::Color colour) {
    while (size > 10 && fonts.font(size).lineWidth(s) > width)
        --size;
    const engine::Picture p = fonts.font(size).render(s, width, engine::TextAlign::Center, colour);
    c.draw(p, x, y, static_cast<float>(p.width()), static_cast<float>(p.height()));
}

struct Card {
    std::string key, english;
    engine::Picture picture;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1], out = argv[2];
    try {
        const engine::Resources resources(assets);
        const TopicTables tables(resources);
        engine::FontLibrary fonts(engine::FontSource{kFont, -1});
        fs::create_directories(out);
        // An exception thrown in this callback ends the whole run, but sheets already saved for
        // earlier topics stay on disk.
        tables.forEachContentTopic([&](const ContentTopic& topic) {
            const std::string& code = topic.code;
            const std::string title(
                topic.topic.require("title").asObject().require("en").asString());
            std::vector<Card> cards;
            for (const TopicEntry& entry : topic.entries) {
                Card card{
                    entry.key, std::string(entry.object.require("EnglishName").asString()), {}};
                // The same folder, code and key that make-art builds its card paths from, so the
                // cards must be drawn before the sheets and both paths must stay alike.
                const fs::path file = assets / "UI/Art/Cards" / code / (card.key + ".png");
                auto picture = engine::loadPictureFile(file.string());
                if (!picture)
                    throw std::runtime_error("no card " + file.string());
                card.picture = std::move(*picture);
                cards.push_back(std::move(card));
            }
            // Rounds up so that a part-filled last row gets its space: 13 cards give (13 + 5) / 6
            // = 3 rows. An empty table gives 0 rows, leaving just the title strip.
            const int rows = (static_cast<int>(cards.size()) + kColumns - 1) / kColumns;
            ArtCanvas c(kColumns * kCellW, kTitleH + rows * kCellH);
            c.roundedRect(0, 0, static_cast<float>(c.width()), static_cast<float>(c.height()), 0,
                          grey(0.93f), grey(0.88f));
            text(c, fonts, code + "  " + title + "  (" + std::to_string(cards.size()) + ")", 34, 0,
                 14, c.width(), {30, 40, 56, 255});
            for (std::size_t i = 0; i < cards.size(); ++i) {
                // Cells fill left to right, then down: card 8 is in column 2 and row 1, so x = 440
                // and y = 70 + 290 = 360. The division has to stay in integers to pick a whole
                // row.
                const float x = static_cast<float>(static_cast<int>(i) % kColumns * kCellW);
                const float y =
                    static_cast<float>(kTitleH + static_cast<int>(i) / kColumns * kCellH);
                c.draw(cards[i].picture, x + (kCellW - kCardW) / 2.0f, y, kCardW, kCardH);
                text(c, fonts, cards[i].english, 20, x + 6, y + kCardH + 8, kCellW - 12,
                     {30, 40, 56, 255});
                // Starts 240 pixels down the 290 pixel cell, 32 below the English name.
                text(c, fonts, cards[i].key, 16, x + 6, y + kCardH + 40, kCellW - 12,
                     {110, 120, 136, 255});
            }
            const fs::path file = out / (code + ".png");
            engine::savePng(c.toPicture(), file.string());
            std::printf("wrote %s\n", file.string().c_str());
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sheets: %s\n", e.what());
        return 1;
    }
    return 0;
}
