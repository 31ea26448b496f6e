// bundler --content <content dir> --out <out dir>
//
// Packs the content sources into the game's bundles. Faults of the sources are printed as "file:line: message"
// and stop the build (exit code 1); nothing is written then.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/bundler/content_pack.h"

int main(int argc, char** argv) {
    std::string content, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--content") == 0)
            content = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
    }
    if (content.empty() || out.empty() || argc != 5) {
        std::fprintf(stderr, "usage: bundler --content <content dir> --out <out dir>\n");
        return 2;
    }
    try {
        bundler::Issues issues;
        bundler::PackOptions options;
        options.content = content;
        auto files = bundler::buildPack(options, issues);
        if (!issues.empty()) {
            for (const bundler::Issue& issue : issues.list())
                std::fprintf(stderr, "%s\n", issue.text().c_str());
            std::fprintf(stderr, "bundler: %zu fault(s) in the content; nothing was written\n", issues.list().size());
            return 1;
        }
        bundler::writePack(out, files);
        std::printf("bundler: %zu files in %s\n", files.size(), out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bundler: %s\n", e.what());
        return 2;
    }
    return 0;
}
