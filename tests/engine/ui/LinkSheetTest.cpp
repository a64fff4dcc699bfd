#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/Clipboard.h"
#include "engine/LinkOpener.h"
#include "engine/Log.h"
#include "engine/media/QrCode.h"
#include "engine/ui/LinkSheet.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ShownLinkOpener.h"
#include "engine/ui/Text.h"

namespace {

TEST(QrCode, DrawsModulesInsideAWhiteQuietZone) {
    // Version 1 holds this link: 21 modules and four of quiet zone each side.
    const engine::Picture code = engine::qrCodePicture("https://x.org", 3);
    ASSERT_EQ(code.width(), (21 + 8) * 3);
    ASSERT_EQ(code.height(), code.width());
    const engine::Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(code.at(0, 0), white);
    EXPECT_EQ(code.at(code.width() - 1, code.height() - 1), white);
    // The finder pattern's dark corner, top-left of the symbol.
    EXPECT_EQ(code.at(4 * 3, 4 * 3), black);
    EXPECT_EQ(code.at(4 * 3 + 1, 4 * 3 + 1), black);
}

using LinkSheetTest = UiFixture;

TEST_F(LinkSheetTest, ALinkNoOpenerCanRunIsShownWithItsCodeUntilTapped) {
    engine::ui::ShownLinkOpener opener(
        std::make_shared<engine::SystemLinkOpener>("/nonexistent/link-opener"));
    eng.step();
    opener.open("https://example.org/a");
    eng.step();
    engine::Node* sheet = eng.find("LinkSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getComponent<engine::ui::LinkSheet>()->url(), "https://example.org/a");
    EXPECT_EQ(eng.find("LinkSheetUrl")->getComponent<engine::ui::Text>()->text(),
              "https://example.org/a");
    EXPECT_TRUE(eng.find("LinkSheetCode")->getComponent<engine::ui::RawImage>()->texture());

    // The dimmed screen takes the touch: what is below gets nothing, and the sheet closes.
    struct Counter : engine::Component, engine::ui::PointerClickHandler {
        int clicks = 0;
        void onPointerClick(const engine::ui::PointerEvent&) override { ++clicks; }
    };
    auto& below = box("Below", 0, 0, 800, 600).addComponent<Counter>();
    tap({20, 20});
    EXPECT_EQ(below.clicks, 0);
    EXPECT_EQ(eng.find("LinkSheet"), nullptr);
}

TEST_F(LinkSheetTest, TheShownAddressCanBeSelectedAndCopied) {
    auto clipboard = std::make_shared<engine::MemoryClipboard>();
    eng.provide<engine::Clipboard>(clipboard);
    engine::ui::ShownLinkOpener opener(
        std::make_shared<engine::SystemLinkOpener>("/nonexistent/link-opener"));
    eng.step();
    const std::string url = "https://example.org/wiki/Jiuzhaigou";
    opener.open(url);
    eng.step();
    auto centre = [&](const char* name) {
        return eng.find(name)->getComponent<engine::ui::RectTransform>()->screenRect().center();
    };
    auto copyCaption = [&] {
        return eng.find("LinkSheetCopyText")->getComponent<engine::ui::Text>()->text();
    };
    auto* sheet = eng.find("LinkSheet")->getComponent<engine::ui::LinkSheet>();
    EXPECT_EQ(copyCaption(), "复制链接 · Copy link");

    // The copy button puts the address on the clipboard and says so; the sheet stays.
    tap(centre("LinkSheetCopy"));
    EXPECT_EQ(clipboard->text(), url);
    EXPECT_EQ(copyCaption(), "已复制 · Copied");
    ASSERT_NE(eng.find("LinkSheet"), nullptr);

    // A tap on the address selects it, and the copy shortcut copies it.
    clipboard->setText("something else");
    EXPECT_FALSE(sheet->addressSelected());
    eng.input().queueKey(engine::Key::Copy);
    eng.step();
    EXPECT_EQ(clipboard->text(), "something else") << "nothing selected, nothing copied";
    tap(centre("LinkSheetUrl"));
    EXPECT_TRUE(sheet->addressSelected());
    EXPECT_TRUE(eng.find("LinkSheetSelection")->activeInHierarchy());
    eng.input().queueKey(engine::Key::Copy);
    eng.step();
    EXPECT_EQ(clipboard->text(), url);

    // Elsewhere, a tap closes it.
    tap({20, 20});
    EXPECT_EQ(eng.find("LinkSheet"), nullptr);
}

TEST_F(LinkSheetTest, WithoutAClipboardTheButtonSaysItCannotCopy) {
    engine::ScopedLogCapture log;
    engine::ui::LinkSheet::show(eng, "https://example.org/b");
    eng.step();
    tap(eng.find("LinkSheetCopy")
            ->getComponent<engine::ui::RectTransform>()
            ->screenRect()
            .center());
    EXPECT_EQ(eng.find("LinkSheetCopyText")->getComponent<engine::ui::Text>()->text(),
              "无法复制 · Cannot copy");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "link: cannot copy: no clipboard here"));
    EXPECT_NE(eng.find("LinkSheet"), nullptr);
}

TEST_F(LinkSheetTest, ABadLinkIsRefusedAndNothingIsShown) {
    engine::ui::ShownLinkOpener opener(
        std::make_shared<engine::SystemLinkOpener>("/nonexistent/link-opener"));
    EXPECT_THROW(opener.open("--help"), std::invalid_argument);
    EXPECT_EQ(eng.find("LinkSheet"), nullptr);
}

}  // namespace
