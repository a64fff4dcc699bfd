#include "CalibrateVerb.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "Chessboard.h"
#include "ToolArgs.h"
#include "tracker/ImageIo.h"
#include "tracker/IntrinsicsFile.h"

namespace tracker {
namespace {

namespace fs = std::filesystem;

// Fewer views leave the focal length poorly held by the fit.
constexpr std::size_t kMinViews = 5;
// Above this the pictures or the board (blurred, bent, wrong size given) are suspect.
constexpr double kHighRms = 1.0;

struct Board {
    int columns = 0;
    int rows = 0;
};

// --board COLSxROWS; a bad one is said on `err`.
std::optional<Board> parseBoard(const std::string& text, std::ostream& err) {
    if (const auto x = text.find_first_of("xX"); x != std::string::npos) {
        const auto columns = parseWholeNumber(text.substr(0, x));
        const auto rows = parseWholeNumber(text.substr(x + 1));
        if (columns && rows && *columns >= 2 && *rows >= 2 && *columns <= 40 && *rows <= 40) {
            return Board{*columns, *rows};
        }
    }
    err << "globelens-dataset: --board is the inner corners across and down, such as 9x6 "
           "(2 to 40 each), not '"
        << text << "'\n";
    return std::nullopt;
}

// --square METRES; a bad one is said on `err`.
std::optional<double> parseSquare(const std::string& text, std::ostream& err) {
    const auto square = parseNumber(text);
    if (!square || *square <= 0.0 || *square > 1.0) {
        err << "globelens-dataset: --square is the side of a square in metres (0 < side <= 1), "
               "not '"
            << text << "'\n";
        return std::nullopt;
    }
    return square;
}

// The board's inner corners found in a grey picture, refined to sub-pixel positions.
std::optional<std::vector<cv::Point2f>> findBoard(const cv::Mat& grey, const Board& board) {
    std::vector<cv::Point2f> corners;
    const cv::Size pattern(board.columns, board.rows);
    if (!cv::findChessboardCorners(grey, pattern, corners,
                                   cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE |
                                       cv::CALIB_CB_FAST_CHECK)) {
        return std::nullopt;
    }
    // The refining window must stay inside one square.
    double spacing = 1e9;
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c + 1 < board.columns; ++c) {
            const auto i = static_cast<std::size_t>(r * board.columns + c);
            spacing = std::min(spacing, cv::norm(corners[i + 1] - corners[i]));
        }
    }
    const int half = std::clamp(static_cast<int>(0.4 * spacing), 2, 11);
    cv::cornerSubPix(grey, corners, cv::Size(half, half), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 40, 0.001));
    return corners;
}

int printBoard(const ToolArgs& o, std::ostream& out, std::ostream& err) {
    const std::string file = *o.value("--print-board");
    if (fs::path(file).extension() != ".pdf") {
        err << "globelens-dataset: --print-board must name a .pdf file, not '" << file << "'\n";
        return kUsageError;
    }
    if (!o.positional.empty() || o.has("--output")) {
        err << "globelens-dataset: --print-board takes no pictures and no --output\n";
        return kUsageError;
    }
    Board board{9, 6};
    if (const auto text = o.value("--board")) {
        const auto given = parseBoard(*text, err);
        if (!given) {
            return kUsageError;
        }
        board = *given;
    }
    double square = 0.025;
    if (const auto text = o.value("--square")) {
        const auto given = parseSquare(*text, err);
        if (!given) {
            return kUsageError;
        }
        square = *given;
    }
    const auto paper = paperSize(o.value("--paper").value_or("a4"));
    if (!paper) {
        err << "globelens-dataset: --paper must be a4 or letter\n";
        return kUsageError;
    }
    std::string error;
    if (!writeChessboardPdf(file, board.columns, board.rows, square, *paper, error)) {
        err << "globelens-dataset: " << error << "\n";
        return kFailure;
    }
    out << "wrote " << file << "\n";
    return 0;
}

int calibrate(const ToolArgs& o, std::ostream& out, std::ostream& err) {
    const auto boardText = o.value("--board");
    const auto squareText = o.value("--square");
    const auto output = o.value("--output");
    if (!boardText || !squareText || !output) {
        err << "globelens-dataset: calibrate needs --board COLSxROWS, --square METRES and "
               "--output FILE.json\n";
        return kUsageError;
    }
    const auto board = parseBoard(*boardText, err);
    if (!board) {
        return kUsageError;
    }
    const auto square = parseSquare(*squareText, err);
    if (!square) {
        return kUsageError;
    }
    if (fs::path(*output).extension() != ".json") {
        err << "globelens-dataset: --output must name a .json file, not '" << *output << "'\n";
        return kUsageError;
    }
    if (o.positional.empty()) {
        err << "globelens-dataset: no pictures of the board given\n";
        return kUsageError;
    }
    for (const std::string& picture : o.positional) {
        std::error_code ec;
        if (!fs::is_regular_file(picture, ec)) {
            err << "globelens-dataset: picture " << picture << " does not exist\n";
            return kUsageError;
        }
    }

    std::vector<cv::Point3f> boardPoints;
    for (int r = 0; r < board->rows; ++r) {
        for (int c = 0; c < board->columns; ++c) {
            boardPoints.emplace_back(static_cast<float>(c * *square),
                                     static_cast<float>(r * *square), 0.0f);
        }
    }
    std::vector<std::vector<cv::Point3f>> objectPoints;
    std::vector<std::vector<cv::Point2f>> imagePoints;
    cv::Size size;
    for (const std::string& picture : o.positional) {
        const std::optional<Image> image = loadImage(picture, PixelFormat::Gray8);
        if (!image) {
            err << "skipped " << picture << ": not a picture\n";
            continue;
        }
        const cv::Size pictureSize(image->width(), image->height());
        if (!size.empty() && pictureSize != size) {
            err << "skipped " << picture << ": " << pictureSize.width << "x" << pictureSize.height
                << ", the pictures before it are " << size.width << "x" << size.height << "\n";
            continue;
        }
        const cv::Mat grey(image->height(), image->width(), CV_8UC1,
                           const_cast<std::uint8_t*>(image->data()),
                           static_cast<std::size_t>(image->stride()));
        const auto corners = findBoard(grey, *board);
        if (!corners) {
            err << "skipped " << picture << ": no " << board->columns << "x" << board->rows
                << " board found\n";
            continue;
        }
        size = pictureSize;
        objectPoints.push_back(boardPoints);
        imagePoints.push_back(*corners);
    }
    out << "board found in " << imagePoints.size() << " of " << o.positional.size()
        << " pictures\n";
    if (imagePoints.size() < kMinViews) {
        err << "globelens-dataset: calibration needs the board in at least " << kMinViews
            << " pictures, found in " << imagePoints.size() << "\n";
        return kFailure;
    }

    cv::Mat camera, distortion;
    std::vector<cv::Mat> rotations, translations;
    // A third radial term is poorly held by a few views and bends the edges of the picture.
    const double rms = cv::calibrateCamera(objectPoints, imagePoints, size, camera, distortion,
                                           rotations, translations, cv::CALIB_FIX_K3);
    Intrinsics k;
    k.fx = camera.at<double>(0, 0);
    k.fy = camera.at<double>(1, 1);
    k.cx = camera.at<double>(0, 2);
    k.cy = camera.at<double>(1, 2);
    k.width = size.width;
    k.height = size.height;
    k.distortion.assign(distortion.begin<double>(), distortion.end<double>());
    if (!std::isfinite(rms) || !k.valid() || k.cx < 0 || k.cx > k.width || k.cy < 0 ||
        k.cy > k.height) {
        err << "globelens-dataset: the calibration did not converge; take pictures with the "
               "board at several angles and places\n";
        return kFailure;
    }
    std::string error;
    if (!saveIntrinsics(*output, k, rms, error)) {
        err << "globelens-dataset: " << error << "\n";
        return kFailure;
    }
    out << std::fixed << std::setprecision(3) << "rms reprojection error " << rms << " px\n"
        << std::setprecision(1) << "fx " << k.fx << "  fy " << k.fy << "  cx " << k.cx << "  cy "
        << k.cy << " (" << k.width << "x" << k.height << ")\n"
        << "horizontal field of view " << k.horizontalFieldOfViewDegrees() << " degrees\n"
        << "wrote " << *output << "\n";
    if (rms > kHighRms) {
        err << "warning: the reprojection error is high; use sharp pictures of a flat board and "
               "check --board and --square\n";
    }
    return 0;
}

}  // namespace

int calibrateVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto o = parseToolArgs(
        args, 1, {"--board", "--square", "--output", "--print-board", "--paper"}, err);
    if (!o) {
        return kUsageError;
    }
    return o->has("--print-board") ? printBoard(*o, out, err) : calibrate(*o, out, err);
}

}  // namespace tracker
