/*
 * Joins the file name to a folder fixed at build time, creating missing parents too.
 */
#include "testing/artifacts.h"

namespace QuarnHalvane::Testing {

std::filesystem::path ArtifactPath(std::string_view fileName) {
  const std::filesystem::path folder(QUARN_ARTIFACTS_DIR);
  std::filesystem::create_directories(folder);
  return folder / fileName;
}

}  // namespace QuarnHalvane::Testing
