// The settings server for players and developers: answers the game's content sync over plain HTTP on the
// loopback (127.0.0.1) from a built content pack, so that new content days arrive as they fall due; and, when
// asked, network time (this machine's clock in a Date header) over HTTPS on another loopback port.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <memory>
#include <thread>

#include "tools/settingsserver/settings_content.h"

#ifndef DUDIRUZ_CONTENT_DIR
// Used when the build names no folder; --content replaces it at run time.
#define DUDIRUZ_CONTENT_DIR "content"
#endif

namespace {

void usage() {
    std::puts(
        "usage: settingsserver [--port PORT] [--content DIR] [--version N] [--changed DAY,DAY,...]\n"
        "                      [--time-port PORT --cert FILE --private-key FILE]\n"
        "  --port PORT       serve on 127.0.0.1:PORT (default 8088, the port the game asks)\n"
        "  --content DIR     the built content pack (default: the build's)\n"
        "  --version N       the content version to announce (default: the pack's)\n"
        "  --changed DAYS    the days the newest version's changed-day list names (default: none)\n"
        "  --time-port PORT  also serve network time over HTTPS on 127.0.0.1:PORT (the game's --time-server)\n"
        "  --cert FILE       the time server's certificate (PEM) for 127.0.0.1\n"
        "  --private-key FILE  its private key (PEM)\n");
}

// This machine's clock as a Date header value.
std::string HttpDate() {
    // Epoch second 0 gives "Thu, 01 Jan 1970 00:00:00 GMT", 29 characters, so 40 bytes are enough.
    // The English names are spelled out because strftime would follow the locale. tm_wday counts
    // from Sunday as 0 and tm_mon from January as 0, which fixes the order of the two tables.
    // gmtime_r fills a local struct, so requests handled at the same time do not share one.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace

// Parses the options, builds all answers, starts the time server if asked for, and then blocks in
// the settings server. Exit code 2 stands for wrong options, 1 for a pack, certificate or port
// that cannot be used.
int main(int argc, char** argv) {
    std::string content = DUDIRUZ_CONTENT_DIR, cert, privateKey;
    settingscontent::Options options;
    int port = 8088, timePort = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` on to the value so that the loop skips it as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "settingsserver: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&](const std::string& text, int lo, int hi) {
            char* end = nullptr;
            const long n = std::strtol(text.c_str(), &end, 10);
            // The number must fill the whole text: "12x" stops at 'x' and is refused. A value too
            // large for long comes back as the largest long and fails the upper limit, so the cast
            // to int below stays in range.
            if (text.empty() || *end || n < lo || n > hi) {
                std::fprintf(stderr, "settingsserver: %s takes a whole number from %d to %d\n", a.c_str(), lo, hi);
                std::exit(2);
            }
            return static_cast<int>(n);
        };
        if (a == "--port") port = number(value(), 1, 65535);
        else if (a == "--content") content = value();
        else if (a == "--time-port") timePort = number(value(), 1, 65535);
        else if (a == "--cert") cert = value();
        else if (a == "--private-key") privateKey = value();
        else if (a == "--version") options.version = number(value(), 1, 1000000);
        else if (a == "--changed") {
            const std::string days = value();
            std::size_t start = 0;
            // For "3,14" the pieces start at 0 and 2; the second finds no comma, takes the end of
            // the text, and start becomes 5, past the length of 4. Because of the <=, a trailing
            // comma yields one more, empty piece, which number() refuses.
            while (start <= days.size()) {
                const std::size_t comma = std::min(days.find(',', start), days.size());
                options.changed.push_back(number(days.substr(start, comma - start), 1, 100000));
                start = comma + 1;
            }
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "settingsserver: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    // The day lists carry this address, so it must name the port that the settings server listens
    // on at the end. The final slash is needed because picture paths are appended directly.
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::string error;
    // The pack is read in full before a port is opened, so a broken pack ends the program with a
    // message instead of failing on a later request.
    const auto answers = settingscontent::Answers(content, base, options, &error);
    if (!answers) {
        std::fprintf(stderr, "settingsserver: %s (content pack %s)\n", error.c_str(), content.c_str());
        return 1;
    }
    httplib::Server server;
    settingscontent::Route(server, *answers);
    std::unique_ptr<httplib::SSLServer> timeServer;
    std::thread timeThread;
    // Port 0 can only mean that the option was absent, as number() accepts 1 as the lowest value.
    // The certificate and key are required only in this branch.
    if (timePort != 0) {
        if (cert.empty() || privateKey.empty()) {
            std::fprintf(stderr, "settingsserver: --time-port needs --cert and --private-key\n");
            return 2;
        }
        timeServer = std::make_unique<httplib::SSLServer>(cert.c_str(), privateKey.c_str());
        if (!timeServer->is_valid()) {
            std::fprintf(stderr, "settingsserver: the certificate or key cannot be used\n");
            return 1;
        }
        // The time travels in the Date header, computed anew for each request; the body is just a
        // filler text.
        timeServer->Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", HttpDate());
            res.set_content("time", "text/plain");
        });
        // Binding happens here on the main thread so that a port in use is reported and ends the
        // program before anything is announced.
        if (!timeServer->bind_to_port("127.0.0.1", timePort)) {
            std::fprintf(stderr, "settingsserver: cannot listen on 127.0.0.1:%d\n", timePort);
            return 1;
        }
        // listen_after_bind() blocks while serving, and the main thread is needed for the settings
        // server.
        timeThread = std::thread([&timeServer] { timeServer->listen_after_bind(); });
        // A std::thread that is still joinable when destroyed terminates the program, and nothing
        // here joins this one.
        timeThread.detach();
        std::printf("settingsserver: network time at https://127.0.0.1:%d/ (--time-server, with --ca-file %s)\n",
                    timePort, cert.c_str());
    }
    std::printf("settingsserver: serving %s (run the game with --settings-host 127.0.0.1%s)\n", base.c_str(),
                port == 8088 ? "" : "; the game asks port 8088");
    // Pushes the messages out before the blocking call, which matters when stdout goes to a pipe
    // or a file.
    std::fflush(stdout);
    return server.listen("127.0.0.1", port) ? 0 : 1;
}
