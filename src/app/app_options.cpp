/*
 * Turns the command-line arguments into AppOptions, or into an error text that names the option at
 * fault. Parse walks the arguments once from left to right, the helpers check the values, and the
 * first problem ends the walk. Nothing is acted on here: help and version are only flags for the
 * caller, so a bad option after --help is still refused.
 */
#include "app/app_options.h"

#include <fmt/format.h>
#include <charconv>
#include <climits>
#include <cmath>

namespace QuarnHalvane::App {
namespace {

// from_chars takes no leading space or plus sign and reports overflow through ec. It stops at the
// first character it cannot use, so ptr must also reach the end: "3x" reads as 3 but leaves the x,
// and is refused.
bool ParseWhole(const std::string& text, int64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars accepts "nan" and "inf" as numbers. NaN would slip past the caller's test for
  // seconds <= 0, so it has to be refused here.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The system refuses longer paths and names, so the saves inside such a folder could be neither
// read nor written; say so now rather than after a session of play.
std::string DataFolderLengthProblem(const std::string& folder) {
  // Room for "/saves/" and a file name of the longest kind the system allows.
  constexpr size_t Room = 7 + NAME_MAX;
  // PATH_MAX counts the closing null, hence the 1. With the usual Linux values of 4096 and 255
  // this comes to 4096 - 1 - 262 = 3833.
  constexpr size_t Longest = PATH_MAX - 1 - Room;
  if (folder.size() > Longest)
    return fmt::format(
        "--data-dir is {} characters long; a data folder may have at most {}, so that the save files "
        "in it stay within the system's path limit of {} (File name too long)",
        folder.size(), Longest, PATH_MAX - 1);
  size_t start = 0;
  // Measures each name between slashes. A leading or doubled slash gives a length of 0, which
  // passes, and the last name runs to the end of the text.
  while (start < folder.size()) {
    const size_t slash = folder.find('/', start);
    const size_t length = (slash == std::string::npos ? folder.size() : slash) - start;
    if (length > NAME_MAX)
      return fmt::format(
          "--data-dir has a folder name of {} characters; the system allows at most {} (File name too "
          "long)",
          length, NAME_MAX);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return {};
}

}  // namespace

AppOptionsResult AppOptionsParser::Parse(const std::vector<std::string>& arguments) {
  AppOptionsResult result;
  AppOptions& options = result.options;
  // Returns a copy of the result, which still holds the options read before the problem, so ok has
  // to be looked at first.
  auto fail = [&](std::string message) {
    result.ok = false;
    result.error = std::move(message);
    return result;
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // Moves i on, so that the loop does not read the value as an option. The next argument is
    // taken whatever it looks like, even if it starts with dashes.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      int64_t frames = 0;
      // The order matters: value fills text before ParseWhole reads it, and the range is tested
      // only on a number that parsed in full.
      if (!value(text) || !ParseWhole(text, frames) || frames < 1)
        return fail("--frames needs a whole number of frames, 1 or more");
      // Assigned only after the checks. When an option is repeated, the last one wins.
      options.frames = frames;
    } else if (arg == "--seconds") {
      double seconds = 0;
      if (!value(text) || !ParseSeconds(text, seconds) || seconds <= 0)
        return fail("--seconds needs a number of seconds above 0");
      options.seconds = seconds;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir) || options.dataDir.empty()) return fail("--data-dir needs a folder");
      // Checked only once the folder is known not to be empty; the problem text is passed on as
      // the error unchanged.
      if (std::string problem = DataFolderLengthProblem(options.dataDir); !problem.empty()) return fail(problem);
    } else if (arg == "--assets-dir") {
      if (!value(options.assetsDir) || options.assetsDir.empty()) return fail("--assets-dir needs a folder");
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot) || options.screenshot.empty()) return fail("--screenshot needs a file name");
    } else {
      return fail(fmt::format("unknown option '{}' (see --help)", arg));
    }
  }
  // Reached only when every argument was accepted, which includes an empty list.
  result.ok = true;
  return result;
}

std::string AppOptionsParser::HelpText() {
  // This text is kept by hand beside the branches in Parse, so a new option has to be added in
  // both places.
  return "Usage: quarn [options]\n"
         "\n"
         "  --headless          run the game without a window (until --frames, --seconds,\n"
         "                      SIGINT or SIGTERM)\n"
         "  --frames N          stop after N frames\n"
         "  --seconds S         stop after S seconds of real time\n"
         "  --data-dir DIR      folder for saves and settings (default $XDG_DATA_HOME/quarn,\n"
         "                      else ~/.local/share/quarn)\n"
         "  --assets-dir DIR    folder of the authored game data (default: the data/ folder\n"
         "                      of this build)\n"
         "  --screenshot FILE   write the last frame to FILE as PNG\n"
         "  --version           print the version and exit\n"
         "  -h, --help          print this help and exit\n"
         "\n"
         "Exit status: 0 after a clean run; 1 when the game could not run, the screenshot\n"
         "was not written or the last save at quit failed (the log says why); 2 for a\n"
         "command line it does not take.\n";
}

}  // namespace QuarnHalvane::App
