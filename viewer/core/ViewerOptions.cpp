/*
 * Turns qzview's arguments into a ViewerOptions with CLI11: most options bind straight into the
 * struct, while --scene, --scenes, --size and --view go through locals that are checked or
 * converted once parsing succeeds. Every refusal, whether CLI11's own or a ValidationError raised
 * after parsing, reaches one catch that sets `exitCode` and returns nothing. NumberedPath names
 * the picture of each scene when a range is rendered.
 */
#include "viewer/core/ViewerOptions.h"

#include "common/RangeText.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <map>

namespace rv::view {
namespace {

// "WxH": two positive integers around the "x".
std::optional<std::pair<int, int>> ParseSize(const std::string& text)
{
    const auto at = text.find('x');
    if (at == std::string::npos)
        return std::nullopt;
    int a = 0, b = 0;
    const char* end = text.data() + text.size();
    // The first number must end exactly at the first 'x' and the second must run to the end, so
    // "800x600" gives (800, 600), while "800x600px", "x600", "800x" and "8x6x1" are refused;
    // "-5x3" parses but fails the a < 1 test.
    const auto first = std::from_chars(text.data(), text.data() + at, a);
    const auto second = std::from_chars(text.data() + at + 1, end, b);
    if (first.ec != std::errc() || first.ptr != text.data() + at || second.ec != std::errc() || second.ptr != end ||
        a < 1 || b < 1)
        return std::nullopt;
    return std::pair{a, b};
}

} // namespace

std::optional<ViewerOptions> ParseViewerOptions(int argc, const char* const* argv, int& exitCode)
{
    ViewerOptions o;
    CLI::App app{"qzview: shows a QZ trajectory file"};
    std::string scenes, size, view;
    int scene = 0;
    app.add_option("file", o.file, "QZ file to show");
    // --scenes excludes this option below, so a run renders either one starting scene or a range.
    auto* sceneOption = app.add_option("--scene", scene, "scene to show first (from 1)")->check(CLI::PositiveNumber);
    auto* renderOption = app.add_option("--render", o.renderPath, "draw to this PNG file (or MP4 movie, by ffmpeg) without a window and exit");
    auto* scenesOption = app.add_option("--scenes", scenes, "with --render: draw scenes A-B to OUT_%04d.png")
                             ->excludes(sceneOption)
                             ->needs(renderOption);
    app.add_option("--fps", o.fps, "with --render OUT.mp4: scenes a second (25)")
        ->check(CLI::PositiveNumber)
        ->needs(renderOption);
    app.add_option("--size", size, "with --render: picture size WxH (800x600)")->needs(renderOption);
    app.add_option("--view", view, "view along x, y, z or iso")
        ->check(CLI::IsMember({"x", "y", "z", "iso"}));
    app.add_flag("--ortho", o.orthographic, "orthographic projection");
    app.add_flag("--light", o.lightBackground, "light background");
    // The leading '!' makes this a negated flag: giving --no-bonds sets showBonds to false, and
    // leaving it out keeps the default true.
    app.add_flag("!--no-bonds", o.showBonds, "hide bonds");
    app.add_flag("!--no-box", o.showBox, "hide the region's box");
    app.add_flag("--wrap", o.wrap, "move atoms into the region by whole region sizes");
    app.add_flag("--images", o.images, "show the 26 neighbouring periodic images, dimmed");
    app.add_option("--scale", o.atomScale, "atom radius = size-table entry x scale (0.5)")
        ->check(CLI::PositiveNumber);
    app.add_option("--palette", o.palette, "palette file of CODE #RRGGBB lines");
    try {
        app.parse(argc, argv);
        // Checks thrown here are ParseErrors too, so they get the same report and exit code as
        // CLI11's own.
        if (!o.renderPath.empty() && o.file.empty())
            throw CLI::ValidationError("--render", "needs a QZ file to draw");
        if (!size.empty()) {
            const auto wh = ParseSize(size);
            if (!wh)
                throw CLI::ValidationError("--size", fmt::format("'{}' is not WxH", size));
            o.width = wh->first;
            o.height = wh->second;
        }
        // The option is true only when it was given on the command line.
        if (*scenesOption) {
            const std::optional<IntRange> range = CountedRange(scenes);
            if (!range)
                throw CLI::ValidationError("--scenes", fmt::format("'{}' is not a range A-B of scenes", scenes));
            o.scenes = std::pair{range->first, range->last};
        }
    } catch (const CLI::ParseError& e) {
        // CLI11 has exit codes of its own; usage errors are 2 here.
        exitCode = app.exit(e) == 0 ? ExitDone : ExitUsage;
        return std::nullopt;
    }
    // Left empty when --scene is absent, so the caller can choose its own default.
    if (*sceneOption)
        o.scene = scene;
    if (!view.empty()) {
        static const std::map<std::string, ViewAxis> axes = {
            {"x", ViewAxis::X}, {"y", ViewAxis::Y}, {"z", ViewAxis::Z}, {"iso", ViewAxis::Iso}};
        // The IsMember check already limited `view` to these four keys, so at() finds one.
        o.view = axes.at(view);
    }
    return o;
}

std::string NumberedPath(const std::string& pattern, int k)
{
    // Only the first "%04d" is replaced: "out_%04d.png" with k = 7 gives "out_0007.png".
    const auto at = pattern.find("%04d");
    if (at != std::string::npos)
        return pattern.substr(0, at) + fmt::format("{:04d}", k) + pattern.substr(at + 4);
    const std::filesystem::path p(pattern);
    // Otherwise the number goes before the extension: "shots/a.png" with k = 7 gives
    // "shots/a_0007.png", and "a.png" gives "a_0007.png".
    return (p.parent_path() / fmt::format("{}_{:04d}{}", p.stem().string(), k, p.extension().string())).string();
}

} // namespace rv::view
