#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: lanmo COMMAND [ARGS]\n"
    "\n"
    "The headless door to the document component.\n"
    "\n"
    "commands:\n"
    "  --version          print the version and exit\n"
    "  --help             print this text and exit\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("lanmo %s\n", LANMO_VERSION);
        return 0;
    }
    std::fprintf(stderr, "lanmo: unknown command '%s' (see lanmo --help)\n", argv[1]);
    return 2;
}
