#include "SyntheticView.h"

#include "tracker/SyntheticCamera.h"

namespace globelens {

SyntheticView::SyntheticView(std::shared_ptr<const tracker::SyntheticCamera> camera,
                             engine::Vec2 pictureSize, std::vector<Shown> targets)
    : camera_(std::move(camera)), pictureSize_(pictureSize), targets_(std::move(targets)) {}

const SyntheticView::Shown* SyntheticView::find(std::string_view name) const {
    for (const Shown& t : targets_)
        if (t.name == name)
            return &t;
    return nullptr;
}

std::optional<engine::Vec2> SyntheticView::pictureAt(std::string_view name, double x,
                                                     double y) const {
    const Shown* target = find(name);
    const std::uint64_t next = camera_->nextFrameIndex();
    if (!target || next == 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(target - targets_.data());
    const auto p = camera_->project(index, next - 1, x, y);
    if (!p)
        return std::nullopt;
    return engine::Vec2{static_cast<float>((*p)[0]), static_cast<float>((*p)[1])};
}

}  // namespace globelens
