/*
 * Stores a dataset as two files side by side, an XML list of targets and a DAT file with their
 * feature data, and looks up or adds targets in memory. Loading parses the XML first, then decodes
 * the DAT file and compares the two position by position. The XML serves only as a cross-check
 * there, as the returned targets come wholly from the DAT file. The reading helpers throw
 * FormatError, which load() turns into a log line and an empty result; addTarget() and save() log
 * a refusal or a failed write and return false.
 */
#include "tracker/Dataset.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "ByteStream.h"
#include "DatCodec.h"
#include "Xml.h"
#include "tracker/Log.h"

namespace tracker {
namespace {

// These are 16 MiB and 512 MiB. The shift is done in unsigned int: 512u << 20 is 536,870,912 and
// fits in 32 bits, but 4096u << 20 would wrap to 0.
constexpr std::uintmax_t kMaxXmlBytes = 16u << 20;
constexpr std::uintmax_t kMaxDatBytes = 512u << 20;

// The size is compared with the limit before the buffer is allocated, so an oversized file costs
// no memory. An empty file gives an empty vector, not an error.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path, std::uintmax_t limit) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        throw FormatError("cannot read " + path.string() + ": " + error.message());
    }
    if (size > limit) {
        throw FormatError(path.string() + " is too large");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // read() must deliver exactly the size asked for above; a file that has shrunk since then ends
    // early, sets the fail state and is rejected.
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw FormatError("cannot read " + path.string());
    }
    return bytes;
}

bool writeFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    // Written beside the final name and renamed, so a reader never sees half a file.
    std::filesystem::path temporary = path;
    // The suffix is added to the whole name rather than replacing the extension, so the XML and
    // DAT files of one dataset get different temporary names.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out ||
            !out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size))) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

const std::string& requireAttribute(const XmlElement& e, std::string_view key) {
    const std::string* value = e.attribute(key);
    if (value == nullptr) {
        throw FormatError("<" + e.name + "> has no '" + std::string(key) + "' attribute");
    }
    return *value;
}

// The whole attribute must be a number: "0.2m" stops at the "m" and is refused, as is leading
// space. from_chars ignores the locale, so the decimal sign is a point everywhere. It does accept
// "inf" and "nan", hence the isfinite() test.
double parseNumber(const XmlElement& e, std::string_view key) {
    const std::string& text = requireAttribute(e, key);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw FormatError("<" + e.name + "> attribute '" + std::string(key) + "' is not a number");
    }
    return value;
}

// Same whole-text rule as parseNumber(): "640.0" stops at the point and is refused. A value too
// large for int comes back as an error, not a wrapped number.
int parseInteger(const XmlElement& e, std::string_view key) {
    const std::string& text = requireAttribute(e, key);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw FormatError("<" + e.name + "> attribute '" + std::string(key) +
                          "' is not an integer");
    }
    return value;
}

// The attributes that load() compares with the DAT file. save() also writes a height, which is not
// read back.
struct XmlTarget {
    std::string name;
    double width;
    int pixelWidth;
    int pixelHeight;
};

std::vector<XmlTarget> readXml(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readFile(path, kMaxXmlBytes);
    XmlElement root;
    try {
        root =
            parseXml(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const XmlError& e) {
        // Rethrown as FormatError so that a malformed document and a wrong one reach load() as the
        // same type.
        throw FormatError(e.what());
    }
    if (root.name != "TrackingDataset") {
        throw FormatError("XML root is <" + root.name + ">, expected <TrackingDataset>");
    }
    if (parseInteger(root, "version") != static_cast<int>(kDatVersion)) {
        throw FormatError("XML dataset version is not supported");
    }
    std::vector<XmlTarget> targets;
    for (const XmlElement& child : root.children) {
        // Other elements are skipped, not refused, so extra children of the root do no harm.
        if (child.name != "ImageTarget") {
            continue;
        }
        // Braced initialisers run left to right, so the first bad attribute in this order is the
        // one reported.
        XmlTarget t{requireAttribute(child, "name"), parseNumber(child, "width"),
                    parseInteger(child, "pixelWidth"), parseInteger(child, "pixelHeight")};
        targets.push_back(std::move(t));
    }
    if (targets.empty()) {
        throw FormatError("XML lists no <ImageTarget>");
    }
    return targets;
}

// Without a precision, to_chars writes the shortest text that parses back to the same double, so
// 0.2 is written as "0.2" and a saved width survives parseNumber() unchanged. The buffer is ample
// for that form.
std::string formatNumber(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// A linear search by exact name. The pointer refers to an element of targets_, so a later
// addTarget() can invalidate it when the vector grows.
const TargetData* Dataset::find(std::string_view name) const {
    for (const TargetData& t : targets_) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

std::vector<std::string> Dataset::trackableNames() const {
    std::vector<std::string> names;
    names.reserve(targets_.size());
    for (const TargetData& t : targets_) {
        names.push_back(t.name);
    }
    return names;
}

// Both checks come before the push, so a refused target leaves the dataset as it was. Unique names
// are what let find() stop at its first hit.
bool Dataset::addTarget(TargetData target) {
    if (const std::string problem = checkTarget(target); !problem.empty()) {
        log(LogLevel::Error, "dataset " + name_ + ": " + problem);
        return false;
    }
    if (find(target.name) != nullptr) {
        log(LogLevel::Error, "dataset " + name_ + ": target '" + target.name + "' already exists");
        return false;
    }
    targets_.push_back(std::move(target));
    return true;
}

std::optional<Dataset> Dataset::load(const std::filesystem::path& xmlPath) {
    std::filesystem::path datPath = xmlPath;
    datPath.replace_extension(".dat");
    try {
        // The XML is read before the DAT file, so a fault in the small file shows up before the
        // large one is loaded.
        const std::vector<XmlTarget> described = readXml(xmlPath);
        std::vector<TargetData> stored = decodeDat(readFile(datPath, kMaxDatBytes));
        if (stored.size() != described.size()) {
            throw FormatError("XML lists " + std::to_string(described.size()) +
                              " targets but the DAT file holds " + std::to_string(stored.size()));
        }
        std::set<std::string> names;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const XmlTarget& x = described[i];
            const TargetData& d = stored[i];
            if (x.name != d.name) {
                throw FormatError("target " + std::to_string(i) + " is '" + x.name +
                                  "' in the XML but '" + d.name + "' in the DAT file");
            }
            if (x.pixelWidth != d.pictureWidth || x.pixelHeight != d.pictureHeight) {
                throw FormatError("target '" + x.name +
                                  "' has different picture sizes in XML and DAT");
            }
            // The tolerance is relative to the stored width: at 0.2 m, a difference of up to
            // 0.0000002 m passes.
            if (std::abs(x.width - d.widthMetres) > 1e-6 * d.widthMetres) {
                throw FormatError("target '" + x.name + "' has different widths in XML and DAT");
            }
            // The targets are moved straight into the dataset below, bypassing addTarget(), so its
            // rule of unique names has to be enforced here.
            if (!names.insert(d.name).second) {
                throw FormatError("target '" + d.name + "' appears twice");
            }
        }
        Dataset dataset(xmlPath.stem().string());
        dataset.targets_ = std::move(stored);
        return dataset;
    } catch (const FormatError& e) {
        log(LogLevel::Error, "cannot load dataset " + xmlPath.string() + ": " + e.what());
    } catch (const std::exception& e) {
        // Other standard exceptions, such as std::bad_alloc for a large buffer, end the same way:
        // logged, with no dataset returned.
        log(LogLevel::Error, "cannot load dataset " + xmlPath.string() + ": " + e.what());
    }
    return std::nullopt;
}

bool Dataset::save(const std::filesystem::path& xmlPath) const {
    std::filesystem::path datPath = xmlPath;
    datPath.replace_extension(".dat");
    // The DAT bytes, and the XML text after them, are complete in memory before either file is
    // touched.
    const std::vector<std::uint8_t> dat = encodeDat(targets_);

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Image targets; their feature data is in " << escapeXml(datPath.filename().string())
        << ". Widths are in metres. -->\n"
        << "<TrackingDataset version=\"" << kDatVersion << "\">\n";
    // Elements follow the order of targets_, the same vector given to encodeDat(), because load()
    // pairs the two files by position.
    for (const TargetData& t : targets_) {
        xml << "  <ImageTarget name=\"" << escapeXml(t.name) << "\" width=\""
            << formatNumber(t.widthMetres) << "\" height=\"" << formatNumber(t.heightMetres())
            << "\" pixelWidth=\"" << t.pictureWidth << "\" pixelHeight=\"" << t.pictureHeight
            << "\" />\n";
    }
    xml << "</TrackingDataset>\n";
    const std::string text = xml.str();

    // The DAT file goes first: the XML file is what readers look for.
    if (!writeFile(datPath, dat.data(), dat.size())) {
        log(LogLevel::Error, "cannot write " + datPath.string());
        return false;
    }
    if (!writeFile(xmlPath, text.data(), text.size())) {
        log(LogLevel::Error, "cannot write " + xmlPath.string());
        return false;
    }
    return true;
}

}  // namespace tracker
