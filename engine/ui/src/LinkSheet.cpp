#include "engine/ui/LinkSheet.h"

#include <algorithm>
#include <memory>

#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/media/QrCode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace engine::ui {

namespace {

constexpr float kTextWidth = 540;
constexpr int kAddressSize = 20;

RectTransform& place(Node& node, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = node.addComponent<RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.setAnchoredPosition(position);
    rt.setSizeDelta(size);
    return rt;
}

Text& label(Node& parent, const std::string& name, std::string text, float y, Vec2 size,
            int fontSize, Color color, int minFontSize = 14) {
    Node& node = parent.createChild(name);
    place(node, {0.5f, 0.5f}, {0, y}, size);
    auto& t = node.addComponent<Text>();
    t.setText(std::move(text));
    t.setFontSize(fontSize);
    t.setMinFontSize(minFontSize);
    t.setAlignment(TextAlign::Center);
    t.setVerticalAlignment(VerticalAlign::Middle);
    t.setColor(color);
    t.setRaycastTarget(false);
    return t;
}

bool contains(const Node* node, Vec2 screen) {
    const auto* rt = node ? node->getComponent<RectTransform>() : nullptr;
    return rt && node->activeInHierarchy() && rt->screenRect().contains(screen);
}

const char* const kCopy = "复制链接 · Copy link";

}  // namespace

LinkSheet& LinkSheet::show(Engine& engine, std::string url) {
    Node& root = engine.createNode("LinkSheet");
    auto& canvas = root.addComponent<Canvas>();
    canvas.setReferenceResolution({1280, 720});
    canvas.setMatchWidthOrHeight(0.5f);
    canvas.setSortOrder(kSortOrder);

    Node& dim = root.createChild("LinkSheetDim");
    auto& full = dim.addComponent<RectTransform>();
    full.setAnchors({0, 0}, {1, 1});
    full.setSizeDelta({0, 0});
    dim.addComponent<Image>().setColor({0, 0, 0, 170});

    Node& panel = root.createChild("LinkSheetPanel");
    place(panel, {0.5f, 0.5f}, {0, 0}, {620, 640});
    panel.addComponent<Image>().setColor({250, 251, 253, 255});

    Node& code = panel.createChild("LinkSheetCode");
    place(code, {0.5f, 0.5f}, {0, 100}, {360, 360});
    auto& picture = code.addComponent<RawImage>();
    try {
        picture.setTexture(std::make_shared<Picture>(qrCodePicture(url)));
    } catch (const std::exception& e) {
        Log::warning(std::string("link: ") + e.what());
        code.setActive(false);
    }

    // The highlight of the selected address, behind it: one line as wide as the address, or
    // both lines of a long one (broken between characters, as addresses have no spaces).
    Node& selection = panel.createChild("LinkSheetSelection");
    Vec2 selectionSize{kTextWidth + 16, 64};
    if (const auto* measurer = engine.findService<TextMeasurer>())
        if (const float w = measurer->preferredWidth(url, kAddressSize); w <= kTextWidth)
            selectionSize = {w + 16, 36};
    place(selection, {0.5f, 0.5f}, {0, -118}, selectionSize);
    selection.addComponent<Image>().setColor({178, 212, 255, 255});
    selection.setActive(false);

    const Color ink{30, 36, 48, 255};
    Text& address = label(panel, "LinkSheetUrl", url, -118, {kTextWidth, 64}, kAddressSize, ink, 0);
    address.setRaycastTarget(true);  // the address takes the tap that selects it

    Node& button = panel.createChild("LinkSheetCopy");
    place(button, {0.5f, 0.5f}, {0, -190}, {280, 54});
    button.addComponent<Image>().setColor({29, 78, 137, 255});
    Text& copyLabel =
        label(button, "LinkSheetCopyText", kCopy, 0, {260, 50}, 22, {255, 255, 255, 255});

    label(panel, "LinkSheetHint", "用手机扫码打开 · Scan with a phone to open", -265,
          {kTextWidth, 40}, 20, {90, 98, 112, 255});

    auto& sheet = root.addComponent<LinkSheet>();
    sheet.url_ = std::move(url);
    sheet.address_ = &address.node();
    sheet.selection_ = &selection;
    sheet.copyButton_ = &button;
    sheet.copyLabel_ = &copyLabel;
    return sheet;
}

void LinkSheet::copy() {
    auto* clipboard = engine().findService<Clipboard>();
    try {
        if (!clipboard)
            throw std::runtime_error("no clipboard here");
        clipboard->setText(url_);
        copyLabel_->setText("已复制 · Copied");
        Log::info("link: copied to the clipboard");
    } catch (const std::runtime_error& e) {
        copyLabel_->setText("无法复制 · Cannot copy");
        Log::warning(std::string("link: cannot copy: ") + e.what());
    }
}

void LinkSheet::select(bool on) {
    selected_ = on;
    selection_->setActive(on);
}

void LinkSheet::onPointerClick(const PointerEvent& event) {
    if (contains(copyButton_, event.position)) {
        copy();
        return;
    }
    if (contains(address_, event.position)) {
        select(true);
        return;
    }
    engine().destroy(node());
}

void LinkSheet::onUpdate() {
    if (selected_ && engine().input().keyDown(Key::Copy))
        copy();
}

}  // namespace engine::ui
