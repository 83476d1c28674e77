#include "engine/io/assets.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <cerrno>
#include <mutex>
#include <optional>

#include "engine/io/file_system.h"

namespace Engine {
namespace {

#ifdef QUARN_DATA_DIR
constexpr const char* BuildDataFolder = QUARN_DATA_DIR;
#else
constexpr const char* BuildDataFolder = "";
#endif

constexpr const char* Extensions[] = {"", ".json", ".txt"};

struct State {
  std::mutex mutex;
  std::optional<std::filesystem::path> root;
};

State& GetState() {
  static State state;
  return state;
}

std::string SegmentProblem(std::string_view segment) {
  if (segment.empty()) return "it has an empty segment";
  if (segment == "." || segment == "..") return fmt::format("it has a '{}' segment", segment);
  return {};
}

// Whether `inner` names `outer` itself or something below it; both already canonical.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto innerPart = inner.begin();
  for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart) {
    // A trailing separator shows up as a last empty element.
    if (outerPart->empty() && std::next(outerPart) == outer.end()) break;
    if (innerPart == inner.end() || *innerPart != *outerPart) return false;
  }
  return true;
}

enum class Resolution { Inside, Unresolvable, Outside };

// Where `candidate` really leads, links followed, and whether that stays in the folder; both
// the asset lookup and the data-file reads refuse alike what leaves it.
Resolution ResolveInside(const std::filesystem::path& canonicalFolder, const std::filesystem::path& candidate,
                         std::filesystem::path& resolved, std::error_code& error) {
  resolved = std::filesystem::weakly_canonical(candidate, error);
  if (error) return Resolution::Unresolvable;
  return IsInside(resolved, canonicalFolder) ? Resolution::Inside : Resolution::Outside;
}

// The folder's real path; as weakly_canonical gives it, without its look at each name first
// when the folder exists.
std::filesystem::path CanonicalFolder(const std::filesystem::path& folder, std::error_code& error) {
  std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  if (!error) return canonical;
  error.clear();
  return std::filesystem::weakly_canonical(folder, error);
}

// ResolveInside for `relativePath` (one CheckPath passed) under a folder whose real path is
// known. Unless one of its own names is a link, it leads to that real path joined with it,
// existing or not, which looking at those names alone shows; only a link, or a name that cannot
// be looked at, has the whole path resolved again, each name of the folder's included.
Resolution ResolveBelow(const std::filesystem::path& canonicalFolder, const std::filesystem::path& folder,
                        std::string_view relativePath, std::filesystem::path& resolved, std::error_code& error) {
  std::string walked = canonicalFolder.native();
  bool plain = canonicalFolder.is_absolute();
  for (size_t start = 0; plain;) {
    const size_t slash = relativePath.find('/', start);
    if (!walked.empty() && walked.back() != '/') walked += '/';
    walked.append(relativePath.substr(start, slash == std::string_view::npos ? slash : slash - start));
    struct stat info {};
    if (::lstat(walked.c_str(), &info) != 0) {
      // Nothing below exists then, and weakly_canonical keeps the rest as it is written.
      plain = errno == ENOENT || errno == ENOTDIR;
      break;
    }
    if (S_ISLNK(info.st_mode)) {
      plain = false;
      break;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (!plain) return ResolveInside(canonicalFolder, folder / std::string(relativePath), resolved, error);
  error.clear();
  resolved = canonicalFolder / std::string(relativePath);
  return Resolution::Inside;
}

}  // namespace

void Assets::SetRoot(const std::filesystem::path& folder) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.root = folder;
}

std::filesystem::path Assets::Root() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  return state.root ? *state.root : std::filesystem::path(BuildDataFolder);
}

std::filesystem::path Assets::BuildRoot() { return std::filesystem::path(BuildDataFolder); }

std::string Assets::CheckPath(std::string_view relativePath) {
  auto refuse = [&](std::string_view reason) {
    // Control characters are shown escaped so the log line stays one readable line.
    std::string shown;
    for (char c : relativePath) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) {
        shown += fmt::format("\\x{:02x}", byte);
      } else {
        shown += c;
      }
    }
    return fmt::format("asset path '{}' is refused: {}", shown, reason);
  };
  if (relativePath.empty()) return refuse("it is empty");
  if (relativePath.front() == '/') return refuse("it starts with '/'");
  for (char c : relativePath) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return refuse("it contains a NUL character");
    if (byte < 0x20 || byte == 0x7F) return refuse("it contains a control character");
    if (c == '\\') return refuse("it contains a backslash");
    if (c == ':') return refuse("it contains a colon");
  }
  size_t start = 0;
  for (;;) {
    size_t slash = relativePath.find('/', start);
    std::string_view segment =
        relativePath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (std::string problem = SegmentProblem(segment); !problem.empty()) return refuse(problem);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

FileReadResult Assets::ReadInside(const std::filesystem::path& folder, std::string_view relativePath) {
  FileReadResult result;
  auto refuse = [&](std::string reason) {
    result.osError = EACCES;
    result.error = std::move(reason);
    return std::move(result);
  };
  if (std::string problem = CheckPath(relativePath); !problem.empty()) return refuse(std::move(problem));
  std::error_code error;
  const std::filesystem::path canonicalFolder = CanonicalFolder(folder, error);
  if (error)
    return refuse(fmt::format("the data folder '{}' cannot be resolved: {}", folder.native(), error.message()));
  const std::filesystem::path candidate = folder / std::string(relativePath);
  std::filesystem::path resolved;
  switch (ResolveBelow(canonicalFolder, folder, relativePath, resolved, error)) {
    case Resolution::Unresolvable:
      return refuse(fmt::format("'{}' cannot be resolved: {}", candidate.native(), error.message()));
    case Resolution::Outside:
      return refuse(
          fmt::format("'{}' is refused: it leads outside the data folder '{}'", candidate.native(), folder.native()));
    case Resolution::Inside:
      break;
  }
  return FileSystem::ReadFile(resolved);
}

AssetResult Assets::LoadText(std::string_view relativePath) {
  AssetResult result;
  if (std::string problem = CheckPath(relativePath); !problem.empty()) {
    result.error = std::move(problem);
    return result;
  }
  std::filesystem::path root = Root();
  if (root.empty()) {
    result.error = fmt::format("asset '{}' cannot be loaded: no assets folder is set", relativePath);
    return result;
  }
  std::error_code error;
  std::filesystem::path canonicalRoot = CanonicalFolder(root, error);
  if (error) {
    result.error = fmt::format("asset '{}' cannot be loaded: the assets folder '{}' cannot be resolved: {}",
                               relativePath, root.native(), error.message());
    return result;
  }
  for (const char* extension : Extensions) {
    const std::string named = std::string(relativePath) + extension;
    const std::filesystem::path candidate = root / named;
    std::filesystem::path resolved;
    switch (ResolveBelow(canonicalRoot, root, named, resolved, error)) {
      case Resolution::Unresolvable:
        result.error = fmt::format("asset '{}' cannot be loaded: '{}' cannot be resolved: {}", relativePath,
                                   candidate.native(), error.message());
        return result;
      case Resolution::Outside:
        result.error = fmt::format("asset path '{}' is refused: '{}' leads outside the assets folder", relativePath,
                                   candidate.native());
        return result;
      case Resolution::Inside:
        break;
    }
    std::filesystem::file_status status = std::filesystem::status(resolved, error);
    if (error || !std::filesystem::is_regular_file(status)) continue;
    FileReadResult read = FileSystem::ReadFile(resolved);
    if (!read.ok) {
      result.error = fmt::format("asset '{}' cannot be loaded: {}", relativePath, read.error);
      return result;
    }
    result.ok = true;
    result.text = std::move(read.bytes);
    result.path = std::move(resolved);
    return result;
  }
  result.error = fmt::format("asset '{}' was not found in '{}' (tried the name as given, with .json and with .txt)",
                             relativePath, root.native());
  return result;
}

}  // namespace Engine
