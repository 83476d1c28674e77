/*
 * Turns the command line into options, then answers a help or version request at once or runs the
 * desktop app, whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/desktop_app.h"
#include "core/build_info.h"

int main(int argc, char** argv) {
  using namespace QuarnHalvane;
  // The program's own name in argv[0] is left out, so the parser sees only real arguments.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  App::AppOptionsResult parsed = App::AppOptionsParser::Parse(arguments);
  if (!parsed.ok) {
    std::fprintf(stderr, "quarn: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(App::AppOptionsParser::HelpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("%s %s\n", Core::BuildInfo::ProductName(), Core::BuildInfo::Version());
    return 0;
  }
  return App::DesktopApp(parsed.options).Run();
}
