#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using engine::Key;
using engine::Node;
using engine::Vec2;
using engine::ui::Dropdown;
using engine::ui::InputField;
using engine::ui::Slider;
using engine::ui::SliderDirection;
using engine::ui::Toggle;

namespace {

struct WidgetsTest : UiFixture {};

TEST_F(WidgetsTest, ToggleReportsOnlyRealChanges) {
    Node& n = box("MusicToggle", 0, 0, 100, 100);
    auto& toggle = n.addComponent<Toggle>();
    Node& check = box("Checkmark", n, 10, 10, 80, 80);
    toggle.setGraphic(check.getComponent<engine::ui::Image>());
    std::vector<bool> seen;
    toggle.onValueChanged().add([&](bool on) { seen.push_back(on); });

    EXPECT_FALSE(check.getComponent<engine::ui::Image>()->visible());
    toggle.setIsOn(false);  // already off
    toggle.setIsOnWithoutNotify(true);
    EXPECT_TRUE(check.getComponent<engine::ui::Image>()->visible());
    toggle.setIsOn(true);  // already on
    EXPECT_TRUE(seen.empty());
    toggle.setIsOn(false);
    tap({50, 50});  // through the check mark: the toggle flips on
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle.isOn());

    toggle.setInteractable(false);
    tap({50, 50});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetsTest, AToggleGroupKeepsOneMemberOn) {
    Node& root = box("Options", 0, 0, 300, 100);
    auto& group = root.addComponent<engine::ui::ToggleGroup>();
    std::vector<std::string> seen;
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        Node& n = box("Option" + std::to_string(i), root, 100 * i, 0, 100, 100);
        t[i] = &n.addComponent<Toggle>();
        t[i]->setGroup(&group);
        t[i]->onValueChanged().add(
            [&seen, i](bool on) { seen.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    tap({50, 50});
    tap({150, 50});  // the second switches the first off, which says so first
    EXPECT_EQ(seen, (std::vector<std::string>{"0+", "0-", "1+"}));
    tap({150, 50});  // the one that is on stays on
    EXPECT_TRUE(t[1]->isOn());
    t[2]->setIsOnWithoutNotify(true);  // quietly, as scene data sets it
    EXPECT_FALSE(t[1]->isOn());
    EXPECT_EQ(seen.size(), 3u);
    for (Toggle* each : t)
        each->setIsOn(false);  // code may switch them all off
    EXPECT_FALSE(t[0]->isOn() || t[1]->isOn() || t[2]->isOn());

    group.setAllowSwitchOff(true);
    tap({50, 50});
    tap({50, 50});
    EXPECT_FALSE(t[0]->isOn());
}

TEST_F(WidgetsTest, HandlerListCallsTheListAsItWasWhenTheCallBegan) {
    engine::ui::HandlerList<int> list;
    std::vector<std::string> calls;
    engine::ui::HandlerList<int>::Id first = 0;
    first = list.add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        list.remove(first);
        list.add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    list.add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    list.invoke(1);
    list.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2", "late 2"}));
    EXPECT_FALSE(list.remove(first));
}

TEST_F(WidgetsTest, SliderClampsItsValue) {
    Node& n = box("LoadSlider", 100, 0, 200, 20);
    auto& slider = n.addComponent<Slider>();
    std::vector<float> seen;
    slider.onValueChanged().add([&](float v) { seen.push_back(v); });

    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f}, {0, 1, false, 1.005f, 1}, {0, 1, false, -3, 0},
        {2, 10, true, 4.6f, 5},    {2, 10, true, 11, 10},    {10, 2, false, 0, 2},
        {10, 2, false, 6, 6},      {5, 5, false, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
        slider.setWholeNumbers(false);
        slider.setMinValue(-100);
        slider.setMaxValue(100);
        slider.setMinValue(c.min);
        slider.setMaxValue(c.max);
        slider.setWholeNumbers(c.whole);
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
    }
    // A narrower range clamps the value and says so.
    slider.setMinValue(0);
    slider.setMaxValue(1);
    slider.setValue(0.8f);
    seen.clear();
    slider.setMaxValue(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f}));
    slider.setValue(0.5f);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(WidgetsTest, SliderFollowsTheFingerAndShowsItsFill) {
    Node& n = box("Slider", 100, 0, 200, 20);
    auto& slider = n.addComponent<Slider>();
    Node& fill = box("Fill", n, 0, 0, 0, 0, false);
    auto* fillRect = fill.getComponent<engine::ui::RectTransform>();
    slider.setFillRect(fillRect);

    press({150, 10});  // a quarter along: no threshold for sliders
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    moveTo({152, 10});
    EXPECT_FLOAT_EQ(slider.value(), 0.26f);
    moveTo({900, 10});  // far past the end
    EXPECT_FLOAT_EQ(slider.value(), 1);
    release({900, 10});
    slider.setValue(0.4f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(fillRect->anchorMin().x, 0);
    slider.setDirection(SliderDirection::TopToBottom);
    EXPECT_FLOAT_EQ(fillRect->anchorMin().y, 0.6f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax().y, 1);
}

TEST_F(WidgetsTest, DropdownOpensSelectsAndCloses) {
    Node& n = box("LanguageDropdown", 100, 300, 200, 40);
    auto& list = n.addComponent<Dropdown>();
    Node& label = box("Label", n, 0, 0, 200, 40, false);
    auto& caption = label.addComponent<engine::ui::Text>();
    list.setCaptionText(&caption);
    list.setOptions({"中文", "English"});
    EXPECT_EQ(caption.text(), "中文");
    std::vector<int> seen;
    list.onValueChanged().add([&](int v) { seen.push_back(v); });

    list.setValue(7);  // clamped to the last option
    list.setValue(1);  // unchanged
    list.setValue(-2);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    seen.clear();

    tap({150, 320});
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(ui->openList(), &list);
    // Option rows below the widget: 0 at 260..300, 1 at 220..260.
    EXPECT_EQ(list.optionAt({150, 230}), 1);
    tap({150, 230});
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(caption.text(), "English");

    tap({150, 320});
    tap({600, 50});  // outside the rows: closes without a change
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(seen.size(), 1u);

    list.open();
    list.select(0);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST_F(WidgetsTest, InputFieldTakesFocusTypesAndSubmits) {
    Node& n = box("TQCityInput", 0, 0, 300, 40);
    auto& input = n.addComponent<InputField>();
    Node& view = box("Text", n, 0, 0, 300, 40, false);
    auto& shown = view.addComponent<engine::ui::Text>();
    input.setTextComponent(&shown);
    input.setCharacterLimit(4);
    std::vector<std::string> changed, submitted, ended;
    input.onValueChanged().add([&](const std::string& t) { changed.push_back(t); });
    input.onSubmit().add([&](const std::string& t) { submitted.push_back(t); });
    input.onEndEdit().add([&](const std::string& t) { ended.push_back(t); });

    eng.input().queueText("ignored");  // not focused yet
    eng.step();
    tap({10, 10});
    ASSERT_TRUE(input.isFocused());
    EXPECT_EQ(ui->focusedInput(), &input);
    eng.input().queueText("北京市");
    eng.step();
    eng.input().queueText("区县");  // only one more character fits
    eng.step();
    EXPECT_EQ(input.text(), "北京市区");
    EXPECT_EQ(shown.text(), "北京市区");
    eng.input().queueKey(Key::Backspace);
    eng.step();
    EXPECT_EQ(input.text(), "北京市");
    eng.input().queueKey(Key::Enter);
    eng.step();
    EXPECT_FALSE(input.isFocused());
    EXPECT_EQ(changed, (std::vector<std::string>{"北京市", "北京市区", "北京市"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"北京市"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"北京市"}));

    // Pressing elsewhere ends the edit without a submit.
    tap({10, 10});
    press({500, 500});
    EXPECT_FALSE(input.isFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u);
    release({500, 500});
}

}  // namespace
