// The content server of the cross-promotion for players and developers: makes the promotion config and the
// packages of our sample games, enciphered with the content key, writes them to a folder and/or serves them over
// HTTPS on the loopback (127.0.0.1) under /promlet/.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/promlet/promlet_content.h"

#ifndef DUDIRUZ_PROMLET_KEY
// Only a fallback: a definition given by the build wins over it, and --key overrides either at run
// time.
#define DUDIRUZ_PROMLET_KEY "dudiruzpromo1"
#endif

namespace {

void usage() {
    std::puts(
        "usage: promletserver [--out DIR] [--serve PORT --cert FILE --private-key FILE] [--key TEXT]\n"
        "  --out DIR            write DIR/promlet/config.json and the packages\n"
        "  --serve PORT         serve them over HTTPS on 127.0.0.1:PORT until stopped\n"
        "  --cert FILE          the server certificate (PEM) for 127.0.0.1\n"
        "  --private-key FILE   its private key (PEM)\n"
        "  --key TEXT           the content key (default: the game's build setting)\n");
}

}  // namespace

// Makes all content in memory first, then writes it, then serves that same content, so folder and
// server agree within one run. Exit code 2 stands for wrong options, 1 for work that failed.
int main(int argc, char** argv) {
    std::string out, cert, privateKey, key = DUDIRUZ_PROMLET_KEY;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps `i` past the value it returns, so the loop does not read that value as an option.
        // It ends the program when the command line stops after the option name.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "promletserver: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") out = value();
        else if (a == "--serve") port = std::atoi(value().c_str());
        else if (a == "--cert") cert = value();
        else if (a == "--private-key") privateKey = value();
        else if (a == "--key") key = value();
        else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "promletserver: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    // Port 0 means that no serving was asked for; without a folder either there is nothing to do.
    if (out.empty() && port == 0) {
        usage();
        return 2;
    }
    std::map<std::string, promletcontent::Bytes> files;
    try {
        const auto games = promletcontent::SampleGames();
        files = promletcontent::ServerFiles(promletcontent::SampleConfig(games), games, key);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "promletserver: %s\n", e.what());
        return 1;
    }
    if (!out.empty()) {
        const std::filesystem::path dir = std::filesystem::path(out) / "promlet";
        std::filesystem::create_directories(dir);
        // Files of the same name are overwritten, while others already in the folder stay there.
        for (const auto& [name, bytes] : files) {
            std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!f) {
                std::fprintf(stderr, "promletserver: cannot write %s\n", (dir / name).c_str());
                return 1;
            }
        }
        std::printf("promletserver: wrote %zu files to %s\n", files.size(), dir.c_str());
    }
    if (port == 0) return 0;
    // Checked after the writing step, so a run with --out keeps its files even if the serving
    // options are refused.
    if (port < 1 || port > 65535 || cert.empty() || privateKey.empty()) {
        std::fprintf(stderr, "promletserver: --serve needs a port, --cert and --private-key\n");
        return 2;
    }
    // The constructor loads the certificate and the private key; is_valid() is the only place
    // where a failure to do so shows.
    httplib::SSLServer server(cert.c_str(), privateKey.c_str());
    if (!server.is_valid()) {
        std::fprintf(stderr, "promletserver: the certificate or key cannot be used\n");
        return 1;
    }
    // The pattern takes a single path segment, and the segment is only looked up in the map, never
    // on disk. A package name with a character outside this set could not be fetched. The handler
    // borrows `files`, which outlives it because listen() below blocks until the server stops, and
    // it only reads the map, as requests may run on several threads.
    server.Get(R"(/promlet/([A-Za-z0-9_.\-]+))", [&files](const httplib::Request& req, httplib::Response& res) {
        auto it = files.find(req.matches[1].str());
        if (it == files.end()) {
            res.status = 404;
            return;
        }
        res.set_content(std::string(it->second.begin(), it->second.end()), "application/octet-stream");
    });
    std::printf("promletserver: serving https://127.0.0.1:%d/promlet/ (run the game with --promlet-host 127.0.0.1:%d)\n",
                port, port);
    // listen() does not return while serving, so without the flush a redirected message could stay
    // in the buffer.
    std::fflush(stdout);
    return server.listen("127.0.0.1", port) ? 0 : 1;
}
