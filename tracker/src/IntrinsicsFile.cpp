#include "tracker/IntrinsicsFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <opencv2/core.hpp>
#include <sstream>
#include <system_error>

namespace tracker {
namespace {

// Far above any camera model; a larger file is not one.
constexpr std::uintmax_t kMaxBytes = 64 * 1024;

struct Invalid {
    std::string message;
};

double number(const cv::FileNode& root, const char* key) {
    const cv::FileNode node = root[key];
    if (node.empty() || node.isNone()) {
        throw Invalid{std::string("\"") + key + "\" is missing"};
    }
    if (!node.isInt() && !node.isReal()) {
        throw Invalid{std::string("\"") + key + "\" must be a number"};
    }
    const double value = node.real();
    if (!std::isfinite(value)) {
        throw Invalid{std::string("\"") + key + "\" must be a number"};
    }
    return value;
}

int pictureSide(const cv::FileNode& root, const char* key) {
    const double value = number(root, key);
    if (value < 1.0 || value > 100000.0 || value != std::floor(value)) {
        throw Invalid{std::string("\"") + key + "\" must be a whole number of pixels above 0"};
    }
    return static_cast<int>(value);
}

Intrinsics read(const cv::FileNode& root) {
    if (!root.isMap()) {
        throw Invalid{"is not a JSON object"};
    }
    Intrinsics k;
    k.width = pictureSide(root, "width");
    k.height = pictureSide(root, "height");
    k.fx = number(root, "fx");
    k.fy = number(root, "fy");
    k.cx = number(root, "cx");
    k.cy = number(root, "cy");
    if (!(k.fx > 0.0) || !(k.fy > 0.0)) {
        throw Invalid{"\"fx\" and \"fy\" must be focal lengths in pixels above 0"};
    }
    if (k.cx < 0.0 || k.cx > k.width || k.cy < 0.0 || k.cy > k.height) {
        throw Invalid{"the principal point (\"cx\", \"cy\") must lie within the picture"};
    }
    const cv::FileNode distortion = root["distortion"];
    if (!distortion.empty() && !distortion.isNone()) {
        const std::size_t n = distortion.isSeq() ? distortion.size() : 0;
        // An empty list is an undistorted lens, as written for one.
        if (!distortion.isSeq() || (n != 0 && n != 4 && n != 5 && n != 8 && n != 12 && n != 14)) {
            throw Invalid{"\"distortion\" must be a list of 4, 5, 8, 12 or 14 numbers"};
        }
        for (const cv::FileNode& c : distortion) {
            if ((!c.isInt() && !c.isReal()) || !std::isfinite(c.real())) {
                throw Invalid{"\"distortion\" must be a list of 4, 5, 8, 12 or 14 numbers"};
            }
            k.distortion.push_back(c.real());
        }
    }
    return k;
}

std::string text(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

}  // namespace

std::optional<Intrinsics> loadIntrinsics(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = name + " does not exist";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) {
        error = name + (ec ? " cannot be read" : " is too large for camera intrinsics");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    if (!in) {
        error = name + " cannot be read";
        return std::nullopt;
    }
    try {
        cv::FileStorage storage(contents.str(), cv::FileStorage::READ | cv::FileStorage::MEMORY |
                                                    cv::FileStorage::FORMAT_JSON);
        return read(storage.root());
    } catch (const cv::Exception&) {
        error = name + " is not valid JSON";
    } catch (const Invalid& invalid) {
        error = name + ": " + invalid.message;
    }
    return std::nullopt;
}

bool saveIntrinsics(const std::filesystem::path& path, const Intrinsics& k, double rms,
                    std::string& error) {
    std::ostringstream out;
    out << "{\n  \"width\": " << k.width << ",\n  \"height\": " << k.height
        << ",\n  \"fx\": " << text(k.fx) << ",\n  \"fy\": " << text(k.fy)
        << ",\n  \"cx\": " << text(k.cx) << ",\n  \"cy\": " << text(k.cy)
        << ",\n  \"distortion\": [";
    for (std::size_t i = 0; i < k.distortion.size(); ++i) {
        out << (i ? ", " : "") << text(k.distortion[i]);
    }
    out << "],\n  \"rms\": " << text(rms) << "\n}\n";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace tracker
