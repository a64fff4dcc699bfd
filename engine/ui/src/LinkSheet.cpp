#include "engine/ui/LinkSheet.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/media/QrCode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

RectTransform& place(Node& node, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = node.addComponent<RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.setAnchoredPosition(position);
    rt.setSizeDelta(size);
    return rt;
}

Text& label(Node& parent, const std::string& name, std::string text, float y, int size,
            Color color) {
    Node& node = parent.createChild(name);
    place(node, {0.5f, 0.5f}, {0, y}, {520, 60});
    auto& t = node.addComponent<Text>();
    t.setText(std::move(text));
    t.setFontSize(size);
    t.setAlignment(TextAlign::Center);
    t.setVerticalAlignment(VerticalAlign::Middle);
    t.setColor(color);
    t.setRaycastTarget(false);
    return t;
}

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
    place(panel, {0.5f, 0.5f}, {0, 0}, {600, 600});
    panel.addComponent<Image>().setColor({250, 251, 253, 255});

    Node& code = panel.createChild("LinkSheetCode");
    place(code, {0.5f, 0.5f}, {0, 70}, {380, 380});
    auto& picture = code.addComponent<RawImage>();
    try {
        picture.setTexture(std::make_shared<Picture>(qrCodePicture(url)));
    } catch (const std::exception& e) {
        Log::warning(std::string("link: ") + e.what());
        code.setActive(false);
    }
    const Color ink{30, 36, 48, 255};
    label(panel, "LinkSheetUrl", url, -175, 22, ink);
    label(panel, "LinkSheetHint", "用手机扫码打开 · Scan with a phone to open", -235, 20,
          {90, 98, 112, 255});

    auto& sheet = root.addComponent<LinkSheet>();
    sheet.url_ = std::move(url);
    return sheet;
}

void LinkSheet::onPointerClick(const PointerEvent&) {
    engine().destroy(node());
}

}  // namespace engine::ui
