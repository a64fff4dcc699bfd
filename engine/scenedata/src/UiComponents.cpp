/*
 * Tells a ComponentFactory which UI component types a scene file may name and which of their
 * fields it may set. Each field pairs the key written in the file with a setter, and enum fields
 * add a table of accepted words. The loader finds a type by its name and sets its fields in the
 * type's order, not the file's, so the order of the calls matters where one field depends on
 * another. Two templates add the fields that several types share.
 */
#include "engine/scenedata/UiComponents.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PortraitRect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::scenedata {

namespace {

using namespace engine::ui;

// The setters are members of Graphic, so T has to derive from it. Returning the registration lets
// the caller chain the type's own fields, which then come after the shared ones.
template <typename T>
ComponentFactory::Registration<T>& graphicFields(ComponentFactory::Registration<T>& r) {
    return r.field("color", &Graphic::setColor)
        .field("visible", &Graphic::setVisible)
        .field("raycastTarget", &Graphic::setRaycastTarget);
}

// Does the same for types that derive from Selectable.
template <typename T>
ComponentFactory::Registration<T>& selectableFields(ComponentFactory::Registration<T>& r) {
    return r.field("interactable", &Selectable::setInteractable);
}

}  // namespace

// The strings here are part of the file format: after renaming one, the code still compiles, but
// files that use the old word fail to load.
void registerUiComponents(ComponentFactory& factory) {
    factory.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::setAnchorMin)
        .field("anchorMax", &RectTransform::setAnchorMax)
        .field("pivot", &RectTransform::setPivot)
        .field("anchoredPosition", &RectTransform::setAnchoredPosition)
        .field("sizeDelta", &RectTransform::setSizeDelta);

    // Takes the same five keys as RectTransform. A node's "rect" member works on a RectTransform,
    // so this type has to be listed under "components".
    factory.add<PortraitRect>("PortraitRect")
        .field("anchorMin", &PortraitRect::setAnchorMin)
        .field("anchorMax", &PortraitRect::setAnchorMax)
        .field("pivot", &PortraitRect::setPivot)
        .field("anchoredPosition", &PortraitRect::setAnchoredPosition)
        .field("sizeDelta", &PortraitRect::setSizeDelta);

    factory.add<Canvas>("Canvas")
        .field("scaleMode", &Canvas::setScaleMode,
               {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}})
        .field("referenceResolution", &Canvas::setReferenceResolution)
        .field("matchWidthOrHeight", &Canvas::setMatchWidthOrHeight)
        .field("constantScale", &Canvas::setConstantScale)
        .field("sortOrder", &Canvas::setSortOrder);

    // With no fields, it accepts only "type", "enabled" and // notes.
    factory.add<RectMask>("RectMask");

    // Kept in a variable because graphicFields takes the registration by non-const reference; the
    // types below that share fields do the same.
    auto text = factory.add<Text>("Text");
    // The word "Overflow" stands in both overflow tables with a different enum in each, as a table
    // belongs to its one field.
    graphicFields(text)
        .field("text", &Text::setText)
        .field("fontSize", &Text::setFontSize)
        .field("minFontSize", &Text::setMinFontSize)
        .field(
            "alignment", &Text::setAlignment,
            {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}})
        .field("verticalAlignment", &Text::setVerticalAlignment,
               {{"Top", VerticalAlign::Top},
                {"Middle", VerticalAlign::Middle},
                {"Bottom", VerticalAlign::Bottom}})
        .field("horizontalOverflow", &Text::setHorizontalOverflow,
               {{"Wrap", HorizontalOverflow::Wrap}, {"Overflow", HorizontalOverflow::Overflow}})
        .field(
            "verticalOverflow", &Text::setVerticalOverflow,
            {{"Truncate", VerticalOverflow::Truncate}, {"Overflow", VerticalOverflow::Overflow}});

    auto image = factory.add<Image>("Image");
    graphicFields(image)
        .field("picture", &Image::setPicture)
        .field("preserveAspect", &Image::setPreserveAspect)
        .field("sliceBorder", &Image::setSliceBorder);

    auto raw = factory.add<RawImage>("RawImage");
    graphicFields(raw).field("picture", &RawImage::setPicture);

    factory.add<ToggleGroup>("ToggleGroup")
        .field("allowSwitchOff", &ToggleGroup::setAllowSwitchOff);

    auto toggle = factory.add<Toggle>("Toggle");
    // isOn comes before group, so the toggle has its state before it is given its group.
    selectableFields(toggle)
        .field("isOn", &Toggle::setIsOnWithoutNotify)
        .field("graphic", &Toggle::setGraphic)
        .field("group", &Toggle::setGroup);

    auto dropdown = factory.add<Dropdown>("Dropdown");
    // options comes before value, so that the list is there when an entry is chosen.
    selectableFields(dropdown)
        .field("options", &Dropdown::setOptions)
        .field("value", &Dropdown::setValueWithoutNotify)
        .field("itemHeight", &Dropdown::setItemHeight)
        .field("captionText", &Dropdown::setCaptionText);

    auto slider = factory.add<Slider>("Slider");
    // The range and wholeNumbers come before value. A file that writes "value": 7 ahead of
    // "maxValue": 10 still has the maximum set to 10 first, and only then the 7.
    selectableFields(slider)
        .field("minValue", &Slider::setMinValue)
        .field("maxValue", &Slider::setMaxValue)
        .field("wholeNumbers", &Slider::setWholeNumbers)
        .field("direction", &Slider::setDirection,
               {{"LeftToRight", SliderDirection::LeftToRight},
                {"RightToLeft", SliderDirection::RightToLeft},
                {"BottomToTop", SliderDirection::BottomToTop},
                {"TopToBottom", SliderDirection::TopToBottom}})
        .field("value", &Slider::setValueWithoutNotify)
        .field("fillRect", &Slider::setFillRect);

    auto input = factory.add<InputField>("InputField");
    // characterLimit comes before text, so the limit is already in place when the text is set.
    selectableFields(input)
        .field("characterLimit", &InputField::setCharacterLimit)
        .field("text", &InputField::setTextWithoutNotify)
        .field("placeholder", &InputField::setPlaceholder)
        .field("textComponent", &InputField::setTextComponent);

    auto scroll = factory.add<ScrollView>("ScrollView");
    selectableFields(scroll)
        .field("content", &ScrollView::setContent)
        .field("viewport", &ScrollView::setViewport)
        .field("horizontal", &ScrollView::setHorizontal)
        .field("vertical", &ScrollView::setVertical)
        .field("showsIndicator", &ScrollView::setShowsIndicator)
        .field(
            "movement", &ScrollView::setMovement,
            {{"Unrestricted", ScrollMovement::Unrestricted}, {"Clamped", ScrollMovement::Clamped}});
}

}  // namespace engine::scenedata
