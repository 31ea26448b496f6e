#pragma once

#include <string>
#include <vector>

namespace bundler {

// One fault in the content sources, reported as "file:line: message" (line 0 when the fault is not on a line).
struct Issue {
    std::string file;
    int line = 0;
    std::string message;

    std::string text() const;
};

// Collects every fault of one run so that a bad pack reports all of them at once.
class Issues {
public:
    void add(std::string file, int line, std::string message);
    bool empty() const { return list_.empty(); }
    const std::vector<Issue>& list() const { return list_; }

private:
    std::vector<Issue> list_;
};

// 1-based line number of a byte offset in a text.
int lineAt(const std::string& text, size_t offset);

// Line of the first occurrence of needle in text, or 0.
int lineOf(const std::string& text, const std::string& needle);

}  // namespace bundler
